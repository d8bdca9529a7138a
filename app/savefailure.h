#pragma once

#include "saves/wholefilewrite.h"

#include <QFileDevice>
#include <QString>
#include <string>

namespace pulograd {

// What the player is told when a game could not be saved: the file's name and, in Bulgarian,
// what stood in the way, as far as the folder and the kind of failure tell.
std::string SaveFailureMessage(const std::string& path, QFileDevice::FileError error);

// The file error a write that did not end as Written amounts to.
QFileDevice::FileError FileErrorOf(WholeFileWrite outcome);

// What stood in the way of writing `path`, in Bulgarian, without the file's name.
QString SaveFailureReason(const QString& path, QFileDevice::FileError error);

} // namespace pulograd

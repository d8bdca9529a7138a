#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

namespace pulograd {

// Writes the bytes to a new file beside `path`, which replaces it only once complete; what
// stopped it, or NoError. A failed write leaves the file that was there as it was.
QFileDevice::FileError WriteWholeFile(const QString& path, QByteArrayView bytes);

} // namespace pulograd

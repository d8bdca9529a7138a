#pragma once

#include "game/colours.h"

#include <QPixmap>
#include <QString>

namespace pulograd {

// A round mark in the colour's own shade, shown beside its name, drawn for the screen's density.
QPixmap ColourMark(PlayerColour colour, qreal density);

// The colour's name as the player reads it: "Червен", "Жълт", "Зелен", "Син".
QString ColourNameText(PlayerColour colour);

} // namespace pulograd

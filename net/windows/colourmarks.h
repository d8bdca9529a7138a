#pragma once

#include "game/colours.h"

#include <QIcon>
#include <QImage>

namespace pulograd {

// The marks of the user list and the colour popup: 16 by 16 pictures, a small pawn in the seat's
// colour for red, yellow, green and blue, and a blank one for an onlooker.
inline constexpr int ColourMarkSize = 16;

QImage ColourMark(PlayerColour colour);
QIcon ColourMarkIcon(PlayerColour colour);

} // namespace pulograd

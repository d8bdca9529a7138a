#pragma once

#include "game/networkposition.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace pulograd {

// "POSITION+S1+Q1+...+S16+Q16+T1+T2+T3+T4+D+O;": the position of a running game, which the host
// sends a guest that sits down in the middle of it. The sixteen pawns come in PawnTable order,
// each as its state and its square (a track square counted from green's start square as 1); then
// the four colours' standings, the die's face and the colour it was thrown for.

inline constexpr int PositionFieldCount = 16 * 2 + 4 + 2;

// The message, ";" included.
QByteArray WritePosition(const NetworkPosition& position);

// The fields after "POSITION+", without the ";": exactly PositionFieldCount decimal numbers parted
// by "+", each within what a running game can hold, or nothing.
std::optional<NetworkPosition> ReadPosition(QByteArrayView fields);

// Whether a position holds only what a running game of four colours can: a pawn in its yard on
// its own slot (its number), on track squares 1-56, on home-row squares 1-5 or in home slots 1-4;
// standings 0 to 3 (the game ends at the third place); a die face 1-6 thrown for a colour, or no
// face (0) and no colour before the first throw.
bool IsTablePosition(const NetworkPosition& position);

} // namespace pulograd

#pragma once

#include "game/tools.h"

#include <cstdint>

namespace pulograd {

// The rules of a move played out on a copy of the tables, without pictures or turns, for the
// players that look ahead.

// How far a pawn has come: 0 in the yard, 1 to 56 on the track counted from its start square,
// 57 to 61 in its home row, 62 in home slot 1 and 63 in slots 2 to 4.
std::int32_t PawnProgress(const Tools& tools, const PawnRecord& pawn);

// Moves the colour's pawn by the die as the game does, sending the other colours' pawns it may hit
// on its landing square to their yards. The pawn must be able to move.
void SimulateMove(Tools& tools, PlayerColour colour, std::int32_t number, std::int32_t die);

// Whether the colour has all four pawns home, one in each slot.
bool HasFinished(const Tools& tools, PlayerColour colour);

} // namespace pulograd

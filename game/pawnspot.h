#pragma once

#include "game/boardgeometry.h"
#include "game/tools.h"

#include <optional>

namespace pulograd {

// Where a pawn's sprite goes for its record: its yard place, or its square, home-row square or
// home slot moved up and left by the number of pawns stacked there when there are two or more.
// Reads the pawn table, so the record must already hold the new place. No place for a state or
// square the board does not have.
std::optional<BoardPoint> PawnSpot(const Tools& tools, const PawnRecord& pawn);

} // namespace pulograd

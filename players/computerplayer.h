#pragma once

#include "game/tools.h"

#include <cstdint>

namespace pulograd {

// The computer's pick for a colour that has thrown `die`: the number of the pawn to move, or 0
// when no rule yields one. A plain function of the position, so every caller, local or networked,
// plays exactly alike.
std::int32_t ChooseComputerPawn(const Tools& tools, PlayerColour colour, std::int32_t die);

} // namespace pulograd

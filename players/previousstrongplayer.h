#pragma once

#include "game/tools.h"

#include <cstdint>

namespace pulograd {

// The strong level as it first played, kept for the self-play tool to measure the strong level
// against: the pick whose position is worth most once every opponent has answered it with each
// face of the die as the normal computer would. A plain function of the position.
std::int32_t ChoosePreviousStrongPawn(const Tools& tools, PlayerColour colour, std::int32_t die);

} // namespace pulograd

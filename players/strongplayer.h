#pragma once

#include "game/tools.h"

#include <cstdint>

namespace pulograd {

// "Силен": the pick whose position is worth most once every opponent has answered it with each
// face of the die as the normal computer would. A plain function of the position.
std::int32_t ChooseStrongPawn(const Tools& tools, PlayerColour colour, std::int32_t die);

} // namespace pulograd

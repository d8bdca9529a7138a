#pragma once

#include "game/tools.h"

#include <cstdint>

namespace pulograd {

// "Силен": the pick with the best expected chance of finishing before every other colour still
// playing, looking three throws ahead over every face of the die, with the opponents answering as
// the normal computer does and the positions reached valued by a tuned estimate of that chance.
// A plain function of the position; the hint points at its pick.
std::int32_t ChooseStrongPawn(const Tools& tools, PlayerColour colour, std::int32_t die);

} // namespace pulograd

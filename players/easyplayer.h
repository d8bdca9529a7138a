#pragma once

#include "game/tools.h"

#include <cstdint>

namespace pulograd {

// "Лесен": a beginner's pick, always a pawn that can move. A plain function of the position, so
// the same position and throw give the same pick.
std::int32_t ChooseEasyPawn(const Tools& tools, PlayerColour colour, std::int32_t die);

} // namespace pulograd

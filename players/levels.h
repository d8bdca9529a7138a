#pragma once

#include "game/computerlevel.h"
#include "game/tools.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace pulograd {

// One level of the computer's play: the key the settings, the record and the tools know it by,
// the name the player reads, the menu item that chooses it, and its pick (the number of the pawn
// the colour moves with the die, 0 for none).
struct LevelRow {
    ComputerLevel level;
    std::string_view key;
    std::string_view name;
    std::string_view menuItem;
    std::int32_t (*choose)(const Tools& tools, PlayerColour colour, std::int32_t die);
};

// Every level, easiest first, in the order of ComputerLevel: a new level is one more row.
const std::array<LevelRow, ComputerLevelCount>& Levels();
const LevelRow& LevelOf(ComputerLevel level);

} // namespace pulograd

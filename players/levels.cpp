/*
 * Keeps the one table that ties each level to its names and its pick function, and finds a row by
 * level.
 */
#include "players/levels.h"

#include "players/computerplayer.h"
#include "players/easyplayer.h"
#include "players/strongplayer.h"

namespace pulograd {

const std::array<LevelRow, ComputerLevelCount>& Levels() {
    // LevelOf uses the level's value as the index, so rows must stay in enum order; raising the
    // count without adding a row leaves a null choose.
    static constexpr std::array<LevelRow, ComputerLevelCount> rows{{
        {ComputerLevel::Easy, "easy", "Лесен", "miEasy", &ChooseEasyPawn},
        {ComputerLevel::Normal, "normal", "Нормален", "miNormal", &ChooseComputerPawn},
        {ComputerLevel::Strong, "strong", "Силен", "miStrong", &ChooseStrongPawn},
    }};
    return rows;
}

const LevelRow& LevelOf(ComputerLevel level) {
    const auto index = static_cast<std::size_t>(level);
    return index < Levels().size() ? Levels()[index]
                                   : Levels()[static_cast<std::size_t>(ComputerLevel::Normal)];
}

} // namespace pulograd

/*
 * Turns a level's name or value into a player through the table in Levels(): ComputerLevelNamed
 * finds the value, and MakeComputerPlayer wraps that row's pick function in a LevelPlayer.
 */
#include "players/computerlevel.h"

#include "players/levels.h"
#include "players/pawnchooser.h"

namespace pulograd {

namespace {

using ChooseFunction = std::int32_t (*)(const Tools&, PlayerColour, std::int32_t);

// A level's pick, a plain function of the position, as the game's chooser.
class LevelPlayer : public PawnChooser {
  public:
    explicit LevelPlayer(ChooseFunction choose) : choose_(choose) {}

    std::int32_t ChoosePawn(const Tools& tools, PlayerColour colour,
                            std::int32_t die) const override {
        return choose_(tools, colour, die);
    }

  private:
    ChooseFunction choose_;
};

} // namespace

// The key must match exactly, so "Easy" or an empty name finds no level.
std::optional<ComputerLevel> ComputerLevelNamed(std::string_view name) {
    for (const LevelRow& row : Levels()) {
        if (row.key == name) {
            return row.level;
        }
    }
    return std::nullopt;
}

// A value outside the table gives the normal player, because LevelOf falls back to that row.
std::unique_ptr<PawnChooser> MakeComputerPlayer(ComputerLevel level) {
    return std::make_unique<LevelPlayer>(LevelOf(level).choose);
}

} // namespace pulograd

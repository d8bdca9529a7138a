/*
 * Turns a word into a level and a level into the chooser that plays it. The levels are plain
 * functions of one signature, so a single adapter holding a function pointer serves them all and
 * keeps nothing between picks.
 */
#include "players/computerlevel.h"

#include "players/computerplayer.h"
#include "players/easyplayer.h"
#include "players/pawnchooser.h"
#include "players/strongplayer.h"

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

// The match is exact, capitals included: "Easy" gives no level.
std::optional<ComputerLevel> ComputerLevelNamed(std::string_view name) {
    if (name == "easy") {
        return ComputerLevel::Easy;
    }
    if (name == "normal") {
        return ComputerLevel::Normal;
    }
    if (name == "strong") {
        return ComputerLevel::Strong;
    }
    return std::nullopt;
}

std::unique_ptr<PawnChooser> MakeComputerPlayer(ComputerLevel level) {
    switch (level) {
    case ComputerLevel::Easy:
        return std::make_unique<LevelPlayer>(&ChooseEasyPawn);
    case ComputerLevel::Strong:
        return std::make_unique<LevelPlayer>(&ChooseStrongPawn);
    // Normal shares the return below with any value outside the enum, so the caller gets a chooser
    // in every case.
    case ComputerLevel::Normal:
        break;
    }
    return std::make_unique<LevelPlayer>(&ChooseComputerPawn);
}

} // namespace pulograd

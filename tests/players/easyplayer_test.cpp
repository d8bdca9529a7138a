/*
 * Plays random games under the movement rules and asks both pawn choosers for a pick in every
 * position reached. Walk calls the check before it moves a pawn, so the check sees the fixture's
 * shared tools exactly as the choosers must judge them. A separate test requires the easy chooser
 * to repeat its pick for an unchanged position.
 */
#include "game/moverules.h"
#include "players/easyplayer.h"
#include "players/movesimulation.h"
#include "players/strongplayer.h"
#include "tests/support/tablefixture.h"

#include <random>
#include <vector>

namespace pulograd::testing {
namespace {

// Positions reached by playing random games of four colours with the rules of movement.
class PositionWalkTest : public TableFixture {
  protected:
    // Calls `check(die)` for every colour to move and throw over `moves` moves.
    template <typename Check>
    void Walk(std::int64_t moves, Check check) {
        // The fixed seed repeats the same games from run to run, so a failing position can be
        // reached again.
        std::mt19937 random(2024);
        std::uniform_int_distribution<std::int32_t> face(1, 6);
        const Tools fresh = tools;
        PlayerColour colour = Red;
        for (std::int64_t move = 0; move < moves; ++move) {
            const std::int32_t die = face(random);
            check(colour, die);
            std::vector<std::int32_t> movable;
            for (std::int32_t number = 1; number <= 4; ++number) {
                if (CanMove(tools, tools.Pawn(colour, number), die)) {
                    movable.push_back(number);
                }
            }
            // The guard also keeps the modulo below from dividing by zero; a colour without a
            // movable pawn just passes.
            if (!movable.empty()) {
                const auto index = static_cast<std::size_t>(random() % movable.size());
                SimulateMove(tools, colour, movable[index], die);
            }
            if (HasFinished(tools, colour)) {
                tools = fresh;
            }
            // Colours cycle through 1 to 4: 3 gives 4, and 4 gives 1.
            colour = colour % 4 + 1;
        }
    }
};

TEST_F(PositionWalkTest, EveryLevelPicksOnlyAPawnThatCanMove) {
    std::int64_t choices = 0;
    Walk(20000, [&](PlayerColour colour, std::int32_t die) {
        bool any = false;
        for (std::int32_t number = 1; number <= 4; ++number) {
            any = any || CanMove(tools, tools.Pawn(colour, number), die);
        }
        for (const auto choose : {&ChooseEasyPawn, &ChooseStrongPawn}) {
            const std::int32_t pick = choose(tools, colour, die);
            if (!any) {
                // A failed assertion returns from this lambda only; the walk itself goes on.
                ASSERT_EQ(pick, 0);
                continue;
            }
            ASSERT_GE(pick, 1);
            ASSERT_LE(pick, 4);
            ASSERT_TRUE(CanMove(tools, tools.Pawn(colour, pick), die))
                << "colour " << colour << " die " << die << " pawn " << pick;
            ++choices;
        }
    });
    // A position with a movable pawn adds 2, one per chooser, so this needs over 10000 such
    // positions and the test cannot pass on empty ones.
    EXPECT_GT(choices, 20000);
}

class EasyChoiceTest : public TableFixture {};

TEST_F(EasyChoiceTest, TheSamePositionGivesTheSamePick) {
    Put(Red, 1, Track, 30);
    Put(Red, 2, Track, 40);
    Put(Red, 3, HomeRow, 1);
    for (std::int32_t die = 1; die <= 6; ++die) {
        EXPECT_EQ(ChooseEasyPawn(tools, Red, die), ChooseEasyPawn(tools, Red, die));
    }
}

} // namespace
} // namespace pulograd::testing

/*
 * Checks the simulated move on its own: where a pawn ends up, whom its landing sends back to the
 * yard, and when a colour counts as finished. Each step changes the fixture's tools in place, so
 * later expectations build on earlier moves.
 */
#include "players/movesimulation.h"
#include "tests/support/tablefixture.h"

namespace pulograd::testing {
namespace {

// Red enters on 29 and turns in after 28.
class MoveSimulationTest : public TableFixture {};

TEST_F(MoveSimulationTest, WalksAsTheGameDoes) {
    struct Case {
        PawnState state;
        std::int32_t square;
        std::int32_t die;
        PawnState endState;
        std::int32_t endSquare;
        std::int32_t endProgress;
    };
    // Progress counts from the entry square: 29 is 1 and 28 is 56, so home row square 2 is 58 and
    // home slot 1 is 62. From 55, a 3 passes 56 and 1 to reach 2; from 26, a 4 uses two steps to
    // reach 28 and two in the home row.
    const Case cases[] = {
        {Yard, 1, 6, Track, 29, 1},     {Track, 29, 5, Track, 34, 6}, {Track, 55, 3, Track, 2, 30},
        {Track, 26, 4, HomeRow, 2, 58}, {Track, 28, 6, Home, 1, 62},  {HomeRow, 3, 3, Home, 1, 62},
        {HomeRow, 3, 4, Home, 2, 63},   {Home, 1, 1, Home, 2, 63},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message()
                     << test.state << ':' << test.square << " by " << test.die);
        Put(Red, 1, test.state, test.square);
        SimulateMove(tools, Red, 1, test.die);
        const PawnRecord& pawn = tools.Pawn(Red, 1);
        EXPECT_EQ(pawn.state, test.endState);
        EXPECT_EQ(pawn.square, test.endSquare);
        EXPECT_EQ(PawnProgress(tools, pawn), test.endProgress);
    }
}

TEST_F(MoveSimulationTest, ALandingSendsOtherColoursHomeButNotOwnPawns) {
    Put(Red, 1, Track, 30);
    Put(Red, 2, Track, 33);
    Put(Blue, 1, Track, 33);
    Put(Yellow, 3, Track, 33);
    Put(Green, 1, Track, 32);
    // Red 1 goes from 30 to 33 and passes green on 32, which stays because only the landing square
    // counts.
    SimulateMove(tools, Red, 1, 3);
    EXPECT_EQ(tools.Pawn(Red, 2).state, Track);
    EXPECT_EQ(tools.Pawn(Blue, 1).state, Yard);
    EXPECT_EQ(tools.Pawn(Blue, 1).square, 1);
    EXPECT_EQ(tools.Pawn(Yellow, 3).state, Yard);
    EXPECT_EQ(tools.Pawn(Yellow, 3).square, 3);
    EXPECT_EQ(tools.Pawn(Green, 1).state, Track);
}

TEST_F(MoveSimulationTest, FinishedOnlyWithEverySlotHeld) {
    Put(Red, 1, Home, 1);
    Put(Red, 2, Home, 2);
    Put(Red, 3, Home, 3);
    Put(Red, 4, HomeRow, 5);
    EXPECT_FALSE(HasFinished(tools, Red));
    // All four pawns are home after this step, but pawn 4 has joined pawn 1 on slot 1.
    SimulateMove(tools, Red, 4, 1);
    EXPECT_FALSE(HasFinished(tools, Red)) << "two pawns share slot 1";
    SimulateMove(tools, Red, 4, 1);
    EXPECT_TRUE(HasFinished(tools, Red));
}

} // namespace
} // namespace pulograd::testing

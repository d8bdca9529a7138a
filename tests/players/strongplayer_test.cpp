#include "players/computerplayer.h"
#include "players/previousstrongplayer.h"
#include "players/strongplayer.h"
#include "tests/support/tablefixture.h"

namespace pulograd::testing {
namespace {

// "Силен" plays red: red enters on 29 and turns in after 28, yellow after 42, blue after 14, green
// after 56.
class StrongChoiceTest : public TableFixture {
  protected:
    std::int32_t Choose(std::int32_t die) { return ChooseStrongPawn(tools, Red, die); }
};

TEST_F(StrongChoiceTest, HitsThePawnThatWouldOtherwiseWin) {
    // Yellow has three pawns home and its last one nine squares short of its home row; red could
    // instead bring its own leading pawn on towards its home row.
    for (std::int32_t number = 1; number <= 3; ++number) {
        Put(Yellow, number, Home, number);
    }
    Put(Yellow, 4, Track, 33);
    Put(Red, 1, Track, 30);
    Put(Red, 2, Track, 20);
    EXPECT_EQ(Choose(3), 1);
}

TEST_F(StrongChoiceTest, StopsTheLastOpponentInATwoColourEnding) {
    // Red against yellow alone, each with three pawns home. Yellow's last pawn is two squares
    // short of its home row; red hits it rather than walk its own home-row pawn on.
    tools.Status(Green) = -1;
    tools.Status(Blue) = -1;
    for (std::int32_t number = 2; number <= 4; ++number) {
        Put(Yellow, number, Home, number);
    }
    Put(Yellow, 1, Track, 40);
    Put(Red, 1, Track, 37);
    Put(Red, 2, HomeRow, 1);
    Put(Red, 3, Home, 2);
    Put(Red, 4, Home, 3);
    EXPECT_EQ(Choose(3), 1);
}

TEST_F(StrongChoiceTest, KeepsAPawnOutOfReachWhenASafeMoveExists) {
    // Moving red 1 four squares would put it two squares ahead of a blue pawn, where a throw of 2
    // hits it; red 2 can move four in safety. The normal computer moves red 1, nearest its home
    // row.
    Put(Blue, 1, Track, 20);
    Put(Red, 1, Track, 18);
    Put(Red, 2, Track, 48);
    EXPECT_EQ(ChooseComputerPawn(tools, Red, 4), 1);
    EXPECT_EQ(Choose(4), 2);
}

TEST_F(StrongChoiceTest, TakesAPawnInDangerOutOfReach) {
    // Red 1 stands two squares ahead of blue; a six carries it eight ahead, out of a single
    // throw's reach, while red 2 is safe where it is.
    Put(Blue, 1, Track, 20);
    Put(Red, 1, Track, 22);
    Put(Red, 2, Track, 48);
    EXPECT_EQ(Choose(6), 1);
}

TEST_F(StrongChoiceTest, PrefersTheSafetyOfTheHomeRow) {
    // Red 1, three squares ahead of a blue pawn, can turn into its home row with a 4; red 2, far
    // from anyone, would move on the open track.
    Put(Blue, 1, Track, 22);
    Put(Red, 1, Track, 25);
    Put(Red, 2, Track, 40);
    EXPECT_EQ(Choose(4), 1);
}

TEST_F(StrongChoiceTest, BringsANewPawnInWithASixAgainstOneOpponent) {
    // Red against green alone, one red pawn well on its way and nobody near it. The strong level
    // as it first played walked it on six squares and left the other three waiting.
    tools.Status(Yellow) = -1;
    tools.Status(Blue) = -1;
    Put(Red, 1, Track, 45);
    Put(Green, 1, Track, 5);
    Put(Green, 2, Track, 20);
    EXPECT_EQ(ChoosePreviousStrongPawn(tools, Red, 6), 1);
    EXPECT_EQ(Choose(6), 2);
}

TEST_F(StrongChoiceTest, HurriesTheLeaderHomeRatherThanSpreadTheRearPawns) {
    // Red's leader is nineteen squares short of its home row, with green's start square behind it
    // and blue's ahead: every pawn they bring in may come up behind it. Its rear pawn has just
    // entered and nobody is near either. The strong level as it first played moved the rear pawn.
    Put(Red, 1, Track, 9);
    Put(Red, 2, Track, 33);
    Put(Green, 1, Track, 50);
    EXPECT_EQ(ChoosePreviousStrongPawn(tools, Red, 4), 2);
    EXPECT_EQ(Choose(4), 1);
}

TEST_F(StrongChoiceTest, PicksNothingWhenNothingCanMove) {
    Put(Red, 1, HomeRow, 4);
    EXPECT_EQ(Choose(5), 0);
    EXPECT_EQ(ChooseStrongPawn(tools, NoColour, 3), 0);
}

} // namespace
} // namespace pulograd::testing

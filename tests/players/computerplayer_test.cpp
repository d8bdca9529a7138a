#include "players/computerplayer.h"
#include "tests/support/gamefixture.h"
#include "tests/support/tablefixture.h"

namespace pulograd::testing {
namespace {

// The computer plays red; with the human on green, red enters on 29 and turns in after 28,
// yellow after 42, blue after 14.
class ComputerChoiceTest : public TableFixture {
  protected:
    std::int32_t Choose(std::int32_t die) { return ChooseComputerPawn(tools, Red, die); }
};

TEST_F(ComputerChoiceTest, ACaptureComesFirst) {
    Put(Red, 1, Track, 30);
    Put(Blue, 1, Track, 33);
    Put(Red, 2, HomeRow, 2);
    EXPECT_EQ(Choose(3), 1);
}

TEST_F(ComputerChoiceTest, TwoPawnsAimingAtOneSquareAreOneCandidate) {
    Put(Red, 2, Track, 30);
    Put(Red, 3, Track, 30);
    Put(Blue, 1, Track, 34);
    EXPECT_EQ(Choose(4), 2);
}

TEST_F(ComputerChoiceTest, TheBiggerStackIsHit) {
    Put(Red, 1, Track, 30);
    Put(Blue, 1, Track, 33);
    Put(Red, 2, Track, 40);
    for (std::int32_t number = 1; number <= 3; ++number) {
        Put(Yellow, number, Track, 43);
    }
    EXPECT_EQ(Choose(3), 2);

    // Two against four: the four.
    Put(Blue, 2, Track, 33);
    Put(Blue, 3, Track, 43);
    EXPECT_EQ(Choose(3), 2);
    // Three against two, the three listed first.
    Put(Blue, 3, Track, 33);
    Put(Yellow, 3, Yard, 3);
    EXPECT_EQ(Choose(3), 1);
}

TEST_F(ComputerChoiceTest, SinglesAreHitByTheVictimsProgress) {
    Put(Red, 1, Track, 30);
    Put(Blue, 1, Track, 33);
    Put(Red, 2, Track, 40);
    Put(Yellow, 1, Track, 43);
    // Nobody home and no leading pawn short of its last square: the first candidate.
    EXPECT_EQ(Choose(3), 1);
    // Yellow has two pawns home, blue one, but no yellow pawn is short of its last square: the
    // first entry of the whole list still wins.
    Put(Yellow, 2, HomeRow, 1);
    Put(Yellow, 3, Home, 1);
    Put(Blue, 2, HomeRow, 4);
    EXPECT_EQ(Choose(3), 1);
    // With a yellow pawn 7 short of 42, yellow is hit.
    Put(Yellow, 4, Track, 35);
    EXPECT_EQ(Choose(3), 2);
    // Equal counts: the colour whose leading pawn is nearer its home row.
    Put(Blue, 3, Home, 2);
    Put(Blue, 4, Track, 10); // 4 short of 14
    EXPECT_EQ(Choose(3), 1);
    Put(Yellow, 4, Track, 40); // 2 short
    EXPECT_EQ(Choose(3), 2);
    // Victims of equal counts whose leads are all 56: the first entry.
    Put(Blue, 4, Yard, 4);
    Put(Yellow, 4, Yard, 4);
    EXPECT_EQ(Choose(3), 1);
}

TEST_F(ComputerChoiceTest, ASixHoldsBackWhenAnOpponentIsJustAheadOfTheStart) {
    Put(Red, 1, Track, 29);
    Put(Red, 2, Track, 10);
    Put(Blue, 1, Track, 32);
    // Held back: nothing enters, and the pawn nearest its home row moves.
    EXPECT_EQ(Choose(6), 2);
    // With the opponent eight squares ahead the start pawn moves six.
    Put(Blue, 1, Track, 37);
    EXPECT_EQ(Choose(6), 1);
}

TEST_F(ComputerChoiceTest, ASixBringsInTheLowestYardPawn) {
    Put(Red, 1, Track, 10);
    EXPECT_EQ(Choose(6), 2);
}

TEST_F(ComputerChoiceTest, AStackMovesBeforeAnythingEnters) {
    Put(Red, 2, Track, 10);
    Put(Red, 3, Track, 10);
    EXPECT_EQ(Choose(6), 2);
    Put(Red, 2, Track, 29);
    Put(Red, 3, Track, 29);
    EXPECT_EQ(Choose(6), 2);
}

TEST_F(ComputerChoiceTest, MovesUpBehindAnOpponentOutOfReach) {
    Put(Red, 1, Track, 10);
    Put(Blue, 1, Track, 11);
    Put(Red, 2, Track, 20);
    Put(Blue, 2, Track, 24);
    EXPECT_EQ(Choose(2), 2);
    // The look ahead wraps from 56 to 1.
    Put(Red, 2, Yard, 2);
    Put(Red, 3, Track, 54);
    Put(Blue, 2, Track, 2);
    EXPECT_EQ(Choose(2), 3);
}

TEST_F(ComputerChoiceTest, ThePawnNearestItsHomeRowGoesNext) {
    Put(Red, 1, Track, 19); // 9 short of 28
    Put(Red, 2, Track, 23); // 5 short
    EXPECT_EQ(Choose(1), 2);
    // A pawn not yet past the wrap from 56 to 1 is not counted.
    Put(Red, 1, Track, 40);
    Put(Red, 2, HomeRow, 1);
    EXPECT_EQ(Choose(1), 1);
}

TEST_F(ComputerChoiceTest, HomeRowAndHomeMovesCome) {
    Put(Red, 1, HomeRow, 2);
    Put(Red, 2, Home, 1);
    EXPECT_EQ(Choose(2), 1);
    EXPECT_EQ(Choose(1), 1);
    Put(Red, 1, HomeRow, 5);
    EXPECT_EQ(Choose(4), 0);
    EXPECT_EQ(Choose(3), 0);
    Put(Red, 1, Home, 1);
    EXPECT_EQ(Choose(1), 1);
    EXPECT_EQ(Choose(5), 0);
}

using ComputerTurnTest = GameFixture;

TEST_F(ComputerTurnTest, GuardsKeepTheComputerOffTheHumansTurnAndAfterTheGame) {
    PickColour(Green);
    Put(Green, 1, Track, 10);
    SetMove(Green, 3);
    view.log.clear();
    game.ComputerTurn();
    EXPECT_TRUE(view.log.empty());
    SetMove(Red, 3);
    Put(Red, 1, Track, 40);
    game.PutGameOver(true);
    game.ComputerTurn();
    EXPECT_TRUE(view.log.empty());
    game.PutGameOver(false);
    game.PutPhase(0);
    game.ComputerTurn();
    ASSERT_FALSE(probe.events.empty());
    EXPECT_EQ(probe.events.front().substr(0, 7), "throw 1");
}

TEST_F(ComputerTurnTest, APausedComputerWaitsBeforeItPicks) {
    PickColour(Green);
    Put(Red, 1, Track, 40);
    SetMove(Red, 3);
    game.miPauseClick();
    int waits = 0;
    window.onEvents = [&] {
        if (++waits == 5) {
            EXPECT_TRUE(probe.events.empty());
            game.miPauseClick();
        }
    };
    game.ComputerTurn();
    EXPECT_GE(waits, 5);
    ASSERT_FALSE(probe.events.empty());
    EXPECT_EQ(probe.events.front(), "move 1 1");
}

} // namespace
} // namespace pulograd::testing

#include "tests/support/gamefixture.h"

#include <functional>

namespace pulograd::testing {
namespace {

class HumanInputTest : public GameFixture {
  protected:
    HumanInputTest() { PickColour(Green); }
};

TEST_F(HumanInputTest, PawnPressesOnlyMoveTheHumansMovablePawnsWhenAMoveIsDue) {
    // Before the throw a press moves nothing.
    game.PawnMouseDown(1, true);
    EXPECT_FALSE(probe.settled);
    // A yard pawn after a throw other than six stays.
    Put(Green, 2, Track, 10);
    SetMove(Green, 3);
    game.PawnMouseDown(1, true);
    EXPECT_FALSE(probe.settled);
    // A press that missed the picture's opaque pixels, or on a number no pawn has, does nothing.
    game.PawnMouseDown(2, false);
    game.PawnMouseDown(5, true);
    EXPECT_FALSE(probe.settled);
    game.PutPaused(true);
    game.PawnMouseDown(2, true);
    game.PutPaused(false);
    game.PutDieValue(0);
    game.PawnMouseDown(2, true);
    EXPECT_FALSE(probe.settled);
    game.PutDieValue(3);
    game.PawnMouseDown(2, true);
    ASSERT_TRUE(probe.settled);
    EXPECT_EQ(probe.settled->Pawn(Green, 2).square, 13);
    EXPECT_FALSE(game.HumanBusy);
}

TEST_F(HumanInputTest, ASixEntersAYardPawn) {
    SetMove(Green, 6);
    game.PawnMouseDown(3, true);
    ASSERT_TRUE(probe.settled);
    EXPECT_EQ(probe.settled->Pawn(Green, 3).state, Track);
}

TEST_F(HumanInputTest, ASecondPressWhileAPawnWalksIsIgnored) {
    Put(Green, 1, Track, 10);
    Put(Green, 2, Track, 20);
    SetMove(Green, 4);
    int presses = 0;
    window.onEvents = [&] {
        if (!probe.settled && game.HumanBusy) {
            ++presses;
            game.PawnMouseDown(2, true);
            game.SpacePressed();
            game.miNewGameClick();
        }
    };
    game.PawnMouseDown(1, true);
    EXPECT_GT(presses, 0);
    ASSERT_TRUE(probe.settled);
    EXPECT_EQ(probe.settled->Pawn(Green, 2).square, 20);
    EXPECT_EQ(probe.events[0], "move 3 1");
    EXPECT_TRUE(view.Lines("ResetBoardView").empty());
}

TEST_F(HumanInputTest, SpaceMovesTheOnlyMovablePawnOrEntersPawnOne) {
    SetMove(Green, 6);
    game.SpacePressed();
    ASSERT_TRUE(probe.settled);
    EXPECT_EQ(probe.settled->Pawn(Green, 1).state, Track);

    // Two movable pawns: Space does nothing.
    game.ResetGame(false);
    PickColour(Green);
    probe.settled.reset();
    Put(Green, 1, Track, 10);
    Put(Green, 2, Track, 20);
    SetMove(Green, 3);
    game.SpacePressed();
    EXPECT_FALSE(probe.settled);
    // One movable pawn: it moves.
    Put(Green, 2, Yard, 2);
    game.SpacePressed();
    ASSERT_TRUE(probe.settled);
    EXPECT_EQ(probe.settled->Pawn(Green, 1).square, 13);
}

TEST_F(HumanInputTest, SpaceAndClicksDoNothingOffTheHumansTurn) {
    game.ResetGame(false);
    game.SpacePressed();
    game.ImageClick();
    EXPECT_TRUE(view.Lines("NewDieSprite").empty());
    PickColour(Green);
    game.PutColourToMove(Red);
    game.PutPhase(0);
    game.SpacePressed();
    game.ImageClick();
    EXPECT_TRUE(view.Lines("NewDieSprite").empty());
}

TEST_F(HumanInputTest, AClickDuringAPauseEndsItAndThrows) {
    game.miPauseClick();
    game.ImageClick();
    EXPECT_FALSE(game.Paused);
    EXPECT_FALSE(window.pauseChecked);
    ASSERT_FALSE(probe.events.empty());
    EXPECT_EQ(probe.events.front().substr(0, 7), "throw 3");

    // With a move due, the click only ends the pause.
    SetMove(Green, 3);
    Put(Green, 1, Track, 10);
    game.miPauseClick();
    const std::size_t throws = view.Lines("NewDieSprite").size();
    game.PawnMouseDown(1, true);
    game.ImageClick();
    EXPECT_FALSE(game.Paused);
    EXPECT_EQ(view.Lines("NewDieSprite").size(), throws);
    EXPECT_EQ(game.TurnPhase, 1);
}

TEST_F(HumanInputTest, OnceTheTurnIsBackTheHumanIsNotBusyAndSpaceThrows) {
    const struct {
        const char* what;
        std::function<void()> throwDie;
    } starts[] = {{"Space", [&] { game.SpacePressed(); }}, {"a click", [&] { game.ImageClick(); }}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.what);
        game.ResetGame(false);
        PickColour(Green);
        probe.events.clear();
        // Green throws a useless 3; blue enters with a six and walks with a 2; red and yellow
        // cannot move; back on green's turn Space throws a six.
        RigThrows({3, 6, 2, 2, 2, 6});
        std::vector<bool> busyWhileBack;
        window.onEvents = [&] {
            if (game.ColourToMove != Green || game.TurnPhase != 0) {
                return;
            }
            busyWhileBack.push_back(game.HumanBusy);
            if (busyWhileBack.size() == 1) {
                game.SpacePressed();
            }
        };
        start.throwDie();
        window.onEvents = nullptr;
        // The chain of computer turns unwinds through rounds of events with the turn already
        // the human's.
        ASSERT_FALSE(busyWhileBack.empty());
        EXPECT_EQ(busyWhileBack, std::vector<bool>(busyWhileBack.size(), false));
        EXPECT_EQ(probe.events.back(), "throw 3 6");
        EXPECT_EQ(game.TurnPhase, 1);
        EXPECT_FALSE(game.HumanBusy);
    }
}

} // namespace
} // namespace pulograd::testing

/*
 * Plays the game through the calls a window would make (clicks, pawn presses, mouse moves, timer
 * ticks) and checks the state of the game together with what window, view and probe recorded.
 * PickColour takes a test from the colour choice, with colour 0 and phase -1, to the human's throw
 * in phase 0. The computers' turns run inside the call that hands them the turn, so their results
 * can be checked as soon as it returns. Where a test has to act in the middle of a turn, it hangs
 * a function on window.onEvents.
 */
#include "tests/support/gamefixture.h"

#include <algorithm>

namespace pulograd::testing {
namespace {

using TurnControllerTest = GameFixture;

TEST_F(TurnControllerTest, StartsAtTheColourChoice) {
    EXPECT_EQ(window.status, "Избери си цвят!");
    EXPECT_EQ(game.ColourToMove, 0);
    EXPECT_EQ(game.TurnPhase, -1);
    EXPECT_TRUE(game.ResizeAllowed);
    EXPECT_TRUE(game.CurrentSnapshot.Empty());
    EXPECT_TRUE(game.UndoSnapshot.Empty());
    EXPECT_TRUE(window.colourLabelVisible);
    EXPECT_EQ(window.colourLabel, "");
    // The entry has to be the first in the log, so no other view call may come before the board is
    // set up.
    EXPECT_EQ(view.log.front(), "InitBoardView");
}

TEST_F(TurnControllerTest, CornersNameTheirColourWhileNoneIsChosen) {
    struct Case {
        std::int32_t x;
        std::int32_t y;
        const char* name;
        std::uint32_t rgb;
    };
    // The dividing lines are tested at their edges. y 274 is still the upper half and 275 the
    // lower. At x 275 the halves differ: above it belongs to the left corner, yellow, and below to
    // the right one, blue.
    const Case cases[] = {
        {275, 275, "Син", 0x0000FF},    {275, 100, "Жълт", 0xFFFF00}, {100, 275, "Зелен", 0x008000},
        {276, 274, "Червен", 0xFF0000}, {500, 500, "Син", 0x0000FF},  {0, 0, "Жълт", 0xFFFF00},
    };
    for (const Case& c : cases) {
        // Cleared by hand so that the label seen afterwards was shown by this very move and not by
        // an earlier one.
        window.colourLabelVisible = false;
        game.ImageMouseMove(c.x, c.y);
        EXPECT_EQ(window.colourLabel, c.name) << c.x << "," << c.y;
        EXPECT_EQ(window.colourLabelRgb, c.rgb);
        EXPECT_TRUE(window.colourLabelVisible);
    }
    PickColour(Green);
    game.ImageMouseMove(500, 500);
    // The text is left over from the last case, (0, 0). The point (500, 500) would name blue if
    // the corners still answered.
    EXPECT_EQ(window.colourLabel, "Жълт");
    EXPECT_FALSE(window.colourLabelVisible);
}

// Green's corner is already bottom left, so its turn is 0; red lies diagonally across and needs
// 180.
TEST_F(TurnControllerTest, BoardTurnsToBringTheHumanBottomLeft) {
    const struct {
        PlayerColour colour;
        const char* turn;
    } cases[] = {{Red, "AnimateBoardTurn 180"},
                 {Yellow, "AnimateBoardTurn 90"},
                 {Green, "AnimateBoardTurn 0"},
                 {Blue, "AnimateBoardTurn 270"}};
    for (const auto& c : cases) {
        game.ResetGame(false);
        // Emptied after the reset, so that the comparison below sees only the turn made by this
        // choice, and exactly one of it.
        view.log.clear();
        PickColour(c.colour);
        EXPECT_EQ(view.Lines("AnimateBoardTurn"), std::vector<std::string>{c.turn});
        // Squares are counted from the human's own start, so it is square 1 whichever colour was
        // picked.
        EXPECT_EQ(game.tools.StartSquare(c.colour), 1);
        EXPECT_EQ(game.ColourToMove, c.colour);
        EXPECT_EQ(game.TurnPhase, 0);
        EXPECT_EQ(window.status, "Хвърляй!");
        EXPECT_FALSE(window.playersMenuEnabled);
        EXPECT_FALSE(game.CurrentSnapshot.Empty());
        EXPECT_TRUE(window.reminderRunning);
    }
}

TEST_F(TurnControllerTest, PressesAfterTheChoiceOrWhilePausedChooseNothing) {
    PickColour(Yellow);
    // The point lies in blue's corner and would choose blue if the choice were still open.
    game.ImageMouseDown(false, 400, 400);
    EXPECT_EQ(game.HumanColour, Yellow);
    game.miPauseClick();
    game.ImageMouseDown(false, 400, 400);
    EXPECT_EQ(game.HumanColour, Yellow);
    EXPECT_EQ(window.bossKeys, 0);
    game.ImageMouseDown(true, 400, 400);
    EXPECT_EQ(window.bossKeys, 1);
}

TEST_F(TurnControllerTest, RightButtonIsTheBossKeyAlsoBeforeAGame) {
    // A left press here would choose yellow; the right button must leave the choice open.
    game.ImageMouseDown(true, 100, 100);
    EXPECT_EQ(window.bossKeys, 1);
    EXPECT_EQ(game.ColourToMove, 0);
}

TEST_F(TurnControllerTest, PlayerCountDecidesWhoPlays) {
    struct Case {
        std::int32_t players;
        PlayerColour human;
        std::vector<PlayerColour> order;
    };
    // The order starts with the human and follows the colours round. A game of two seats the
    // colour opposite, a game of three the two colours after the human: for blue, red and yellow,
    // with green left out.
    const Case cases[] = {
        {2, Yellow, {Yellow, Blue}},
        {3, Blue, {Blue, Red, Yellow}},
        {4, Green, {Green, Blue, Red, Yellow}},
    };
    for (const Case& c : cases) {
        game.ResetGame(false);
        view.log.clear();
        probe.events.clear();
        PickColour(c.human, c.players);
        EXPECT_EQ(game.PlayerCount, c.players);
        for (PlayerColour colour = Red; colour <= Blue; ++colour) {
            const bool plays = std::find(c.order.begin(), c.order.end(), colour) != c.order.end();
            EXPECT_EQ(game.tools.Status(colour), plays ? 0 : -1) << "colour " << colour;
            // Pawn 1 stands for its colour. An absent colour gets its sprite too, only hidden, and
            // none but the human's can be pressed.
            const std::string sprite = "CreatePawnSprite " + std::to_string(colour) + "/1";
            const std::vector<std::string> created = view.Lines(sprite);
            ASSERT_EQ(created.size(), 1u);
            EXPECT_EQ(created[0].find("hidden") != std::string::npos, !plays);
            EXPECT_EQ(created[0].find("pressable") != std::string::npos, colour == c.human);
        }
        // Throws that move nothing pass the turn round the colours in play, back to the human.
        RigThrows(std::vector<std::int32_t>(c.order.size(), 2));
        // With every pawn in the yard a 2 moves nothing, so this single click runs a whole round:
        // one rigged throw for each colour in play.
        game.ImageClick();
        std::vector<PlayerColour> throwers;
        for (const std::string& event : probe.events) {
            // An event reads "throw 4 2", so the character at index 6 is the digit of the colour
            // that threw.
            throwers.push_back(event[6] - '0');
        }
        EXPECT_EQ(throwers, c.order);
        EXPECT_EQ(game.ColourToMove, c.human);
    }
}

TEST_F(TurnControllerTest, FinishedAndAbsentColoursArePassedOver) {
    PickColour(Green, 3); // green, blue, red play; yellow does not
    // A status above 0 is a finishing place; blue has come first.
    game.PutStanding(Blue, 1);
    RigThrows({2});
    game.PutPhase(0);
    game.GiveTurn(Blue);
    // Blue has finished, so red throws; its two moves nothing, and yellow, which does not play,
    // is passed over on the way back to the human.
    EXPECT_EQ(probe.events, std::vector<std::string>{"throw 1 2"});
    EXPECT_EQ(game.ColourToMove, Green);
    EXPECT_EQ(game.TurnPhase, 0);
}

TEST_F(TurnControllerTest, ReminderSoundsAfterFourSecondsThenAtGrowingIntervals) {
    PickColour(Green);
    std::vector<std::int64_t> cueTimes;
    const std::int64_t start = window.clock;
    // 700 ticks of 100 ms cover 70 seconds, enough for three reminders.
    for (int tick = 0; tick < 700; ++tick) {
        window.clock += 100;
        // Counting the cues on both sides of the tick tells which tick sounded one.
        const std::size_t before = view.Lines("PlayCue 4").size();
        game.tDelayTimer();
        EXPECT_TRUE(window.reminderRunning);
        if (view.Lines("PlayCue 4").size() > before) {
            cueTimes.push_back(window.clock - start);
        }
    }
    EXPECT_EQ(view.Lines("PlayCue 4").front(), "PlayCue 4 wait");
    // The gaps are 4100, 14100 and 24100 ms. The wait has to be exceeded, not just reached, so
    // each cue comes one tick after the full 4, 14 or 24 seconds.
    EXPECT_EQ(cueTimes, (std::vector<std::int64_t>{4100, 18200, 42300}));
}

TEST_F(TurnControllerTest, NoReminderOffTheHumansTurnOrDuringAPause) {
    PickColour(Green);
    game.miPauseClick();
    EXPECT_FALSE(window.reminderRunning);
    // Ten seconds pass, well beyond the first reminder's four, so silence here is due to the
    // pause.
    for (int tick = 0; tick < 100; ++tick) {
        window.clock += 100;
        game.tDelayTimer();
    }
    EXPECT_TRUE(view.Lines("PlayCue 4").empty());
    game.miPauseClick();
    EXPECT_TRUE(window.reminderRunning);
    game.PutColourToMove(Red);
    window.clock += 10000;
    // The tick itself finds that the turn is no longer the human's: it stops the reminder without
    // a sound, though the wait is long over.
    game.tDelayTimer();
    EXPECT_FALSE(window.reminderRunning);
    EXPECT_TRUE(view.Lines("PlayCue 4").empty());
}

TEST_F(TurnControllerTest, NewGameDuringAComputerTurnOnlyDeletesTheAutosave) {
    PickColour(Green);
    bool tried = false;
    window.onEvents = [&] {
        if (!tried && game.ColourToMove != Green && game.ColourToMove > 0) {
            // Set before the click, so that the hook acts once even if events are handled again
            // inside it.
            tried = true;
            const PlayerColour moving = game.ColourToMove;
            game.miNewGameClick();
            EXPECT_EQ(game.ColourToMove, moving);
        }
    };
    // The human's throws hand the turn on within a few rounds; the bound only stops a game that
    // never does.
    for (int round = 0; round < 1000 && !tried; ++round) {
        game.ImageClick();
        if (game.TurnPhase == 1) {
            game.PawnMouseDown(1, true);
        }
    }
    ASSERT_TRUE(tried);
    EXPECT_EQ(window.autosaveDeletes, 1);
    // The click was refused as a reset: the board stays and the computer's turn goes on.
    EXPECT_TRUE(view.Lines("ResetBoardView").empty());
}

TEST_F(TurnControllerTest, ResetReturnsToTheColourChoice) {
    PickColour(Red, 2);
    game.miPauseClick();
    // Zeroed here so that the count below belongs to the reset alone.
    window.clientAreaResets = 0;
    game.ResetGame(true);
    EXPECT_FALSE(game.Paused);
    EXPECT_FALSE(window.pauseChecked);
    // The first entry comes from the pause above, the second from the reset, which has to lift the
    // pause itself.
    EXPECT_EQ(view.Lines("ApplyPause"),
              (std::vector<std::string>{"ApplyPause on", "ApplyPause off"}));
    EXPECT_EQ(game.ColourToMove, 0);
    EXPECT_EQ(game.TurnPhase, -1);
    EXPECT_EQ(window.status, "Избери си цвят!");
    EXPECT_TRUE(window.playersMenuEnabled);
    EXPECT_TRUE(window.colourLabelVisible);
    EXPECT_EQ(window.clientAreaResets, 1);
    EXPECT_EQ(view.Lines("ResetBoardView").size(), 1u);
    for (const PawnRecord& pawn : game.tools.Pawns) {
        EXPECT_EQ(pawn.sprite, NoSprite);
    }
    EXPECT_TRUE(game.CurrentSnapshot.Empty());
    // The human's colour and the standings stay until the next choice.
    EXPECT_EQ(game.HumanColour, Red);
    // Red's game of two seated red and green, so yellow is still marked as not playing.
    EXPECT_EQ(game.tools.Status(Yellow), -1);
}

// The argument true makes the reset conditional: it does nothing while another colour is to move
// or the human is busy. With false, as the loops above use it, the reset is made between cases.
TEST_F(TurnControllerTest, GuardedResetWaitsForTheHumansTurn) {
    PickColour(Green);
    game.PutColourToMove(Blue);
    game.ResetGame(true);
    EXPECT_EQ(game.ColourToMove, Blue);
    game.PutColourToMove(Green);
    game.PutHumanBusy(true);
    game.ResetGame(true);
    EXPECT_EQ(game.ColourToMove, Green);
}

TEST_F(TurnControllerTest, ResetCannotPullTheGameFromUnderTheHumansTumblingDie) {
    PickColour(Green);
    bool tried = false;
    window.onEvents = [&] {
        // Phase -1 with the human's colour to move is the time between the click and the settled
        // throw. The colour choice has phase -1 too, but there the colour to move is 0.
        if (!tried && game.ColourToMove == Green && game.TurnPhase == -1) {
            tried = true;
            game.miNewGameClick();
        }
    };
    game.ImageClick();
    EXPECT_TRUE(tried);
    EXPECT_NE(game.ColourToMove, 0);
    EXPECT_TRUE(view.Lines("ResetBoardView").empty());
}

TEST_F(TurnControllerTest, PauseOnlyWhileAGameRunsAndKeepsTheStatus) {
    // No colour has been chosen yet, so there is no game to pause and the menu item must stay
    // unchecked.
    game.miPauseClick();
    EXPECT_FALSE(game.Paused);
    EXPECT_FALSE(window.pauseChecked);
    PickColour(Green);
    game.miPauseClick();
    EXPECT_TRUE(game.Paused);
    EXPECT_TRUE(window.pauseChecked);
    EXPECT_EQ(window.status, "Пауза!");
    game.miPauseClick();
    EXPECT_EQ(window.status, "Хвърляй!");
}

} // namespace
} // namespace pulograd::testing

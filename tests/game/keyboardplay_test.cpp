#include "tests/support/gamefixture.h"

#include <algorithm>

namespace pulograd::testing {
namespace {

class ColourHighlightTest : public GameFixture {};

TEST_F(ColourHighlightTest, ArrowsWalkTheCornersAndSpacePicksTheLitOne) {
    // Space before any corner is lit picks nothing.
    game.SpacePressed();
    EXPECT_EQ(game.ColourToMove, NoColour);
    const struct {
        std::int32_t columns;
        std::int32_t rows;
        PlayerColour lit;
    } presses[] = {
        {1, 0, Yellow},              // the first press lights the top-left corner
        {1, 0, Red},    {1, 0, Red}, // the edge holds
        {0, 1, Blue},   {-1, 0, Green}, {0, -1, Yellow}, {0, 1, Green},
    };
    for (const auto& press : presses) {
        game.MoveColourHighlight(press.columns, press.rows);
        EXPECT_EQ(game.HighlightedColour(), press.lit);
        // The same highlight the pointer gives: the colour's name, and its corner lit.
        EXPECT_EQ(window.colourLabel, ColourName[static_cast<std::size_t>(press.lit)]);
        EXPECT_EQ(view.Lines("ShowTurn").back(), "ShowTurn " + std::to_string(press.lit));
    }
    game.SpacePressed();
    EXPECT_EQ(game.HumanColour, Green);
    EXPECT_EQ(game.ColourToMove, Green);
    EXPECT_EQ(window.status, "Хвърляй!");
    // Once a colour plays the arrows light no corner.
    game.MoveColourHighlight(1, 0);
    EXPECT_EQ(game.HighlightedColour(), NoColour);
}

TEST_F(ColourHighlightTest, ThePointerLightsTheCornerItIsOver) {
    game.ImageMouseMove(400, 400);
    EXPECT_EQ(game.HighlightedColour(), Blue);
    EXPECT_EQ(view.Lines("ShowTurn").back(), "ShowTurn 4");
    // The keys go on from where the pointer left the light.
    game.MoveColourHighlight(0, -1);
    EXPECT_EQ(game.HighlightedColour(), Red);
}

class MoveSelectionTest : public GameFixture {
  protected:
    MoveSelectionTest() { PickColour(Green); }

    // Green 1 on square 10 and 3 on square 20 can move a 4; green 2 waits in the yard and
    // green 4 stands on the last square of its home row, where a 4 takes it nowhere.
    void TwoCanMove() {
        Put(Green, 1, Track, 10);
        Put(Green, 3, Track, 20);
        Put(Green, 4, HomeRow, 5);
        SetMove(Green, 4);
        game.RefreshMoveMarks();
    }
};

TEST_F(MoveSelectionTest, TheSelectionStepsOverTheMovablePawnsOnly) {
    TwoCanMove();
    EXPECT_EQ(view.marks.colour, Green);
    EXPECT_EQ(view.marks.movable, (std::array<bool, 5>{false, true, false, true, false}));
    EXPECT_EQ(game.SelectedPawn(), 1);
    // Forwards and back, round the ends, never onto pawn 2 or 4.
    for (const auto& [direction, selected] :
         {std::pair{1, 3}, std::pair{1, 1}, std::pair{-1, 3}, std::pair{-1, 1}}) {
        game.SelectNextPawn(direction);
        EXPECT_EQ(game.SelectedPawn(), selected);
        EXPECT_EQ(view.marks.selected, selected);
    }
    // The pointer resting on a pawn that cannot move leaves the selection where it is.
    game.HoverPawn(2);
    EXPECT_EQ(game.SelectedPawn(), 1);
    game.HoverPawn(3);
    EXPECT_EQ(game.SelectedPawn(), 3);
    // Space moves the selected pawn, not the first.
    game.SpacePressed();
    ASSERT_TRUE(probe.settled);
    EXPECT_EQ(probe.settled->Pawn(Green, 3).square, 24);
    EXPECT_EQ(probe.settled->Pawn(Green, 1).square, 10);
}

TEST_F(MoveSelectionTest, NumberKeysMoveThatPawnWhenItCanMoveAndCueWhenItCannot) {
    TwoCanMove();
    game.NumberPressed(2);
    game.NumberPressed(4);
    EXPECT_FALSE(probe.settled);
    EXPECT_EQ(view.Lines("ShowRefusedPress"),
              (std::vector<std::string>{"ShowRefusedPress 3/2", "ShowRefusedPress 3/4"}));
    EXPECT_TRUE(window.messages.empty());
    game.NumberPressed(3);
    ASSERT_TRUE(probe.settled);
    EXPECT_EQ(probe.settled->Pawn(Green, 3).square, 24);
}

TEST_F(MoveSelectionTest, APressOnAPawnThatCannotMoveGivesACueAndNoMessage) {
    TwoCanMove();
    game.PawnMouseDown(2, true);
    EXPECT_EQ(view.Lines("ShowRefusedPress"), std::vector<std::string>{"ShowRefusedPress 3/2"});
    EXPECT_FALSE(probe.settled);
    EXPECT_TRUE(window.messages.empty());
    // A press that missed the pawn's picture, or any press while no move is due, is no refusal.
    view.log.clear();
    game.PawnMouseDown(2, false);
    game.TurnPhase = 0;
    game.PawnMouseDown(2, true);
    EXPECT_TRUE(view.Lines("ShowRefusedPress").empty());
}

TEST_F(MoveSelectionTest, TheMarksGoAsThePawnSetsOffAndComeBackWithTheNextChoice) {
    TwoCanMove();
    std::vector<std::string> marksDuringWalk;
    window.onEvents = [&] {
        if (game.HumanBusy && !probe.settled) {
            // Keys and the pointer during the walk change nothing.
            game.SelectNextPawn(1);
            game.HoverPawn(3);
            marksDuringWalk.push_back(view.marks.colour == NoColour ? "none" : "marked");
        }
    };
    game.NumberPressed(1);
    window.onEvents = nullptr;
    ASSERT_FALSE(marksDuringWalk.empty());
    EXPECT_TRUE(std::all_of(marksDuringWalk.begin(), marksDuringWalk.end(),
                            [](const std::string& marks) { return marks == "none"; }));
    EXPECT_EQ(game.SelectedPawn(), 0);
}

TEST_F(MoveSelectionTest, TheSelectedPawnShowsWhereItWouldLandAndWhetherThatHits) {
    const struct {
        const char* what;
        PawnState state;
        std::int32_t square;
        std::int32_t die;
        PawnState lands;
        std::int32_t on;
        bool opponentThere;
    } cases[] = {
        {"along the track", Track, 10, 4, Track, 14, false},
        {"onto an opponent", Track, 10, 4, Track, 14, true},
        {"out of the yard", Yard, 1, 6, Track, 1, false},
        {"out of the yard onto an opponent", Yard, 1, 6, Track, 1, true},
        {"into the home row", Track, 54, 5, HomeRow, 3, false},
        {"home exactly", HomeRow, 3, 3, Home, 1, false},
        {"home with steps to spare", HomeRow, 4, 3, Home, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::int32_t number = 1; number <= 4; ++number) {
            Put(Green, number, Yard, number);
            Put(Red, number, Yard, number);
        }
        Put(Green, 1, c.state, c.square);
        if (c.opponentThere) {
            Put(Red, 2, Track, c.on);
        }
        SetMove(Green, c.die);
        game.RefreshMoveMarks();
        ASSERT_EQ(game.SelectedPawn(), 1);
        ASSERT_TRUE(view.marks.landing);
        EXPECT_EQ(view.marks.landing->state, c.lands);
        EXPECT_EQ(view.marks.landing->square, c.on);
        EXPECT_EQ(view.marks.landingCaptures, c.opponentThere);
        // The table itself is untouched by the look ahead.
        EXPECT_EQ(game.tools.Pawn(Green, 1).state, c.state);
        EXPECT_EQ(game.tools.Pawn(Green, 1).square, c.square);
    }
}

class TurnMarkTest : public GameFixture {};

TEST_F(TurnMarkTest, EveryColourToMoveIsLitInTurnTheComputersToo) {
    PickColour(Green);
    RigThrows({3, 2, 4, 5});
    view.log.clear();
    // Green's useless throw hands the turn round the computers and back to green.
    game.SpacePressed();
    EXPECT_EQ(view.Lines("ShowTurn"),
              (std::vector<std::string>{"ShowTurn 4", "ShowTurn 1", "ShowTurn 2", "ShowTurn 3"}));
    EXPECT_EQ(game.ColourToMove, Green);
}

TEST_F(TurnMarkTest, TheCornerLitBeforeThePickIsLitAgainOnceTheBoardHasTurned) {
    // Blue lit on the unturned board, then picked: the board turns, and blue's light must move
    // to blue's corner as the turned board shows it.
    game.MoveColourHighlight(1, 1);
    game.MoveColourHighlight(1, 1);
    ASSERT_EQ(game.HighlightedColour(), Blue);
    view.log.clear();
    game.SpacePressed();
    const std::vector<std::string> turns = view.Lines("ShowTurn");
    ASSERT_FALSE(turns.empty());
    EXPECT_EQ(turns.front(), "ShowTurn 4");
    const auto turned = std::find(view.log.begin(), view.log.end(), "AnimateBoardTurn 270");
    const auto lit = std::find(view.log.begin(), view.log.end(), "ShowTurn 4");
    EXPECT_LT(turned, lit);
}

TEST_F(TurnMarkTest, ANewGameLightsNoCorner) {
    PickColour(Green);
    game.miNewGameClick();
    EXPECT_EQ(view.Lines("ShowTurn").back(), "ShowTurn 0");
    EXPECT_EQ(view.marks.colour, NoColour);
}

// The time a whole round of the three computers takes at a pace, in the window's clock, from the
// same throws.
std::int64_t ComputersRound(Pace pace) {
    RecordingView view;
    HeadlessWindow window;
    RiggedDieKeys keys;
    Game game(view, window, MakeComputerPlayer);
    game.SetDieKeys(keys);
    game.FormShow(12345);
    game.SetPace(pace);
    game.ImageMouseDown(false, 100, 400);
    keys.seed = SeedForThrows({3, 6, 6, 4, 6, 2, 1});
    game.Dice.StartGame(keys.seed);
    game.SpacePressed();
    EXPECT_EQ(game.ColourToMove, Green);
    return window.clock;
}

TEST(PaceTest, EachPaceGivesTheWalkThePauseAndTheTumbleTheirTimes) {
    const struct {
        Pace pace;
        std::int32_t walkStep;
        std::int32_t settle;
        std::int32_t dieFrame;
    } cases[] = {
        {Pace::Slow, 40, 2000, 40}, {Pace::Normal, 20, 1000, 40}, {Pace::Fast, 10, 450, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pace));
        RecordingView view;
        HeadlessWindow window;
        RiggedDieKeys keys;
        Game game(view, window, MakeComputerPlayer);
        game.SetDieKeys(keys);
        game.FormShow(12345);
        game.SetPace(c.pace);
        game.ImageMouseDown(false, 100, 400);
        std::vector<std::int32_t> waits;
        window.onWait = [&waits](std::int32_t milliseconds, bool) {
            waits.push_back(milliseconds);
        };
        // A computer's throw: its tumbles, then the look at the die. Red alone plays beside the
        // human, so that its useless throw hands the turn straight back.
        game.tools.Status(Yellow) = -1;
        game.tools.Status(Blue) = -1;
        keys.seed = SeedForThrows({1});
        game.Dice.StartGame(keys.seed);
        game.ColourToMove = Red;
        game.TurnPhase = 0;
        game.ThrowDie();
        const auto tumbles = static_cast<std::ptrdiff_t>(view.Lines("DrawDie").size());
        ASSERT_EQ(waits.size(), static_cast<std::size_t>(tumbles) + 1);
        ASSERT_EQ(game.ColourToMove, Green);
        EXPECT_TRUE(std::all_of(waits.begin(), waits.begin() + tumbles,
                                [&c](std::int32_t wait) { return wait == c.dieFrame; }));
        EXPECT_EQ(waits[static_cast<std::size_t>(tumbles)], c.settle);
        // A walk of four squares: a step each.
        game.tools.Pawn(Green, 1).state = Track;
        game.tools.Pawn(Green, 1).square = 10;
        game.ColourToMove = Green;
        game.TurnPhase = 1;
        game.DieValue = 4;
        game.DieFace = 4;
        const std::int64_t before = window.clock;
        waits.clear();
        game.NumberPressed(1);
        ASSERT_GE(waits.size(), 4u);
        EXPECT_EQ(std::vector<std::int32_t>(waits.begin(), waits.begin() + 4),
                  std::vector<std::int32_t>(4, c.walkStep));
        EXPECT_GE(window.clock - before, 4 * c.walkStep);
    }
}

TEST(PaceTest, FastTakesTheComputersRoundInUnderHalfTheTimeAndSlowInMore) {
    const std::int64_t normal = ComputersRound(Pace::Normal);
    EXPECT_LT(ComputersRound(Pace::Fast) * 2, normal);
    EXPECT_GT(ComputersRound(Pace::Slow), normal * 3 / 2);
}

TEST(PaceTest, AFrameWaitsOnlyForWhatIsLeftOfItsTime) {
    HeadlessWindow window;
    FramePacer frames(window, 40);
    std::vector<std::int32_t> waits;
    window.onWait = [&waits](std::int32_t milliseconds, bool) { waits.push_back(milliseconds); };
    // Drawing frame 1 took 15 ms, frame 2 took 50 ms (past its deadline), frame 3 nothing.
    window.clock += 15;
    frames.SleepUntilFrameEnds(1);
    window.clock += 50;
    frames.ProcessEventsUntilFrameEnds(2);
    frames.ProcessEventsUntilFrameEnds(3);
    EXPECT_EQ(waits, (std::vector<std::int32_t>{25, 0, 30}));
    EXPECT_EQ(window.clock, 120);
}

} // namespace
} // namespace pulograd::testing

#include "tests/support/gamefixture.h"

namespace pulograd::testing {
namespace {

class MoveExecutionTest : public GameFixture {
  protected:
    // The human plays green: green enters on 1 and turns in after 56; blue after 14, red after
    // 28, yellow after 42.
    MoveExecutionTest() { PickColour(Green); }

    // Reads the tables kept when the moved pawn came to rest, not the live ones, which the
    // computers' turns may have changed since. It dereferences probe.settled, so call it only
    // after a move that did settle.
    const PawnRecord& Settled(PlayerColour colour, std::int32_t number) const {
        return probe.settled->Pawn(colour, number);
    }
};

TEST_F(MoveExecutionTest, EnteringCapturesEveryOtherColourOnTheStartSquare) {
    Put(Blue, 1, Track, 1);
    Put(Yellow, 2, Track, 1);
    SetMove(Green, 6);
    game.PawnMouseDown(1, true);
    ASSERT_TRUE(probe.settled);
    // The sprite is copied from the record itself, so the comparison pins state, square, colour
    // and number and leaves the sprite open.
    EXPECT_EQ(Settled(Green, 1), (PawnRecord{Settled(Green, 1).sprite, Track, 1, Green, 1}));
    EXPECT_EQ(Settled(Yellow, 2).state, Yard);
    EXPECT_EQ(Settled(Yellow, 2).square, 2);
    EXPECT_EQ(Settled(Blue, 1).state, Yard);
    // Captures run in colour order, yellow (2) before blue (4), although blue was placed first.
    EXPECT_EQ(LogUntilSettled("AnimateCapture"),
              (std::vector<std::string>{"AnimateCapture 2/2", "AnimateCapture 4/1"}));
    // The captured pawns are put exactly on their yard places (rotation 0).
    const std::vector<std::string> places = LogUntilSettled("PlaceSprite");
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].substr(places[0].rfind(' ')), " 113,81");
    EXPECT_EQ(places[1].substr(places[1].rfind(' ')), " 404,404");
    // An entry neither walks nor plays the step cue, and gives another throw.
    EXPECT_TRUE(LogUntilSettled("PlayCue 2").empty());
    EXPECT_EQ(probe.settledAt, 0);
    EXPECT_EQ(game.ColourToMove, Green);
    EXPECT_EQ(game.TurnPhase, 0);
    EXPECT_EQ(window.status, "Хвърляй!");
}

TEST_F(MoveExecutionTest, EnteringOntoAnOwnPawnStacks) {
    Put(Green, 2, Track, 1);
    SetMove(Green, 6);
    game.PawnMouseDown(1, true);
    EXPECT_TRUE(LogUntilSettled("AnimateCapture").empty());
    EXPECT_EQ(Settled(Green, 2).state, Track);
    EXPECT_EQ(Settled(Green, 1).square, 1);
}

TEST_F(MoveExecutionTest, AWalkCapturesOnlyWhereItEnds) {
    Put(Green, 1, Track, 10);
    Put(Red, 1, Track, 11);
    Put(Blue, 1, Track, 13);
    Put(Yellow, 3, Track, 13);
    SetMove(Green, 3);
    game.PawnMouseDown(1, true);
    // Red on 11 is passed over and stays: 10 plus 3 ends on 13, where blue and yellow are both
    // captured.
    EXPECT_EQ(Settled(Red, 1).state, Track);
    EXPECT_EQ(Settled(Blue, 1).state, Yard);
    EXPECT_EQ(Settled(Yellow, 3).state, Yard);
    EXPECT_EQ(LogUntilSettled("AnimateCapture"),
              (std::vector<std::string>{"AnimateCapture 2/3", "AnimateCapture 4/1"}));
    // A line reads colour/pawn, then state:square. The start square is drawn as moving, then each
    // of the three steps, and the end square once more at rest.
    EXPECT_EQ(LogUntilSettled("DrawPawn 3/1"),
              (std::vector<std::string>{"DrawPawn 3/1 1:10 moving", "DrawPawn 3/1 1:11 moving",
                                        "DrawPawn 3/1 1:12 moving", "DrawPawn 3/1 1:13 moving",
                                        "DrawPawn 3/1 1:13 rest"}));
    EXPECT_EQ(LogUntilSettled("PlayCue"), (std::vector<std::string>{"PlayCue 2 bg"}));
    // Three steps of 20 ms each.
    EXPECT_EQ(probe.settledAt, 60);
    // After the human's move the next colour in play throws at once.
    ASSERT_GE(probe.events.size(), 2u);
    // Blue (4) follows green (3). This throw is not rigged, so the value after the colour is not
    // compared.
    EXPECT_EQ(probe.events[1].substr(0, 7), "throw 4");
}

// Follows the moved pawn square by square; in the draws state 1 is the track, 2 the home row and 3
// home. The die counts down where a walk turns into the home row and again where it goes on into a
// slot. Green from 55 with 4 uses one step to reach 56 and rests with 3 left; from 56 with 6 it
// uses five steps in the home row and rests with 1.
TEST_F(MoveExecutionTest, WorkedWalks) {
    struct Case {
        PlayerColour colour;
        PawnState state;
        std::int32_t square;
        std::int32_t die;
        std::vector<std::string> draws; // of the moved pawn, until it rests
        // For a pawn that enters home from the home row, 1 left means slot 1 and 2 left the first
        // free slot from 2 to 4. Blue, which stays on the track, keeps its whole 3.
        std::int32_t dieLeft;
        // Entry i belongs to pawn i + 2, so {2, 3} fills slots 2 and 3 and leaves slot 4 for the
        // pawn that moves up from slot 1.
        std::vector<std::int32_t> otherHomeSlots; // of green's pawns 2 to 4, 0 in the yard
    };
    const Case cases[] = {
        {Green,
         Track,
         55,
         4,
         {"1:55 moving", "1:56 moving", "2:1 moving", "2:2 moving", "2:3 moving", "2:3 rest"},
         3,
         {}},
        {Green,
         Track,
         56,
         6,
         {"1:56 moving", "2:1 moving", "2:2 moving", "2:3 moving", "2:4 moving", "2:5 moving",
          "3:1 rest", "3:1 rest"},
         1,
         {}},
        {Green,
         HomeRow,
         3,
         3,
         {"2:3 moving", "2:4 moving", "2:5 moving", "3:1 rest", "3:1 rest"},
         1,
         {1}},
        {Green,
         HomeRow,
         3,
         4,
         {"2:3 moving", "2:4 moving", "2:5 moving", "3:3 rest", "3:3 rest"},
         2,
         {2}},
        {Green, Home, 1, 1, {"3:1 moving", "3:4 rest", "3:4 rest"}, 1, {2, 3}},
        {Green, HomeRow, 5, 1, {"2:5 moving", "3:1 rest", "3:1 rest"}, 1, {1}},
        {Yellow,
         Track,
         41,
         3,
         {"1:41 moving", "1:42 moving", "2:1 moving", "2:2 moving", "2:2 rest"},
         2,
         {}},
        {Blue,
         Track,
         55,
         3,
         {"1:55 moving", "1:56 moving", "1:1 moving", "1:2 moving", "1:2 rest"},
         3,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "colour " << c.colour << " from " << c.state << ":"
                                          << c.square << " with " << c.die);
        game.ResetGame(false);
        PickColour(Green);
        // Clears the last case's copy, so the assertion after the move cannot pass on an old one.
        probe.settled.reset();
        for (std::size_t i = 0; i < c.otherHomeSlots.size(); ++i) {
            Put(c.colour, static_cast<std::int32_t>(i) + 2, Home, c.otherHomeSlots[i]);
        }
        Put(c.colour, 1, c.state, c.square);
        SetMove(c.colour, c.die);
        if (c.colour == Green) {
            game.PawnMouseDown(1, true);
        } else {
            game.ExecuteMove(1);
        }
        ASSERT_TRUE(probe.settled);
        std::vector<std::string> draws;
        for (const std::string& line :
             LogUntilSettled("DrawPawn " + std::to_string(c.colour) + "/1 ")) {
            // In "DrawPawn 3/1 1:55 moving" index 9 is the colour digit, the next space is at 12,
            // and the text from 13 on is "1:55 moving".
            draws.push_back(line.substr(line.find(' ', 9) + 1));
        }
        EXPECT_EQ(draws, c.draws);
        EXPECT_EQ(probe.dieValueAtSettle, c.dieLeft);
    }
}

TEST_F(MoveExecutionTest, AWalkIntoTheHomeRowStartsTheStepCueAgain) {
    Put(Green, 1, Track, 55);
    SetMove(Green, 4);
    game.PawnMouseDown(1, true);
    // One step on the track to 56 and three in the home row count as two walks, each with its own
    // cue.
    EXPECT_EQ(LogUntilSettled("PlayCue"),
              (std::vector<std::string>{"PlayCue 2 bg", "PlayCue 2 bg"}));
}

TEST_F(MoveExecutionTest, TheStatusLineIsEmptyWhileAPawnWalks) {
    Put(Green, 1, Track, 20);
    SetMove(Green, 2);
    // SetPhase puts the prompt in the status line, which gives the walk a text to keep and bring
    // back.
    game.SetPhase(1);
    std::vector<std::string> seen;
    window.onEvents = [&] {
        if (!probe.settled) {
            seen.push_back(window.status);
        }
    };
    game.PawnMouseDown(1, true);
    // Every round of events during the walk sees an empty line; the last, once the pawn is at
    // rest, sees the kept text back.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen.back(), "Мести!");
    seen.pop_back();
    EXPECT_EQ(seen, std::vector<std::string>(seen.size(), ""));
}

TEST_F(MoveExecutionTest, PawnsLeftBehindOnASharedSquareAreRedrawn) {
    Put(Green, 1, Track, 10);
    Put(Green, 2, Track, 10);
    SetMove(Green, 2);
    game.PawnMouseDown(1, true);
    // The log from logLength on holds what was drawn after pawn 1 came to rest; the first entry
    // must be pawn 2, still on 10.
    const std::vector<std::string> afterSettle(view.log.begin() + probe.logLength, view.log.end());
    ASSERT_FALSE(afterSettle.empty());
    EXPECT_EQ(afterSettle.front(), "DrawPawn 3/2 1:10 rest");
}

// Three steps reach 56 and three more the home row's square 3. The walk uses up part of the die,
// so the extra throw has to depend on the six that was thrown, not on what is left at rest.
TEST_F(MoveExecutionTest, ASixIntoTheHomeRowStillGivesAnotherThrow) {
    Put(Green, 1, Track, 53);
    SetMove(Green, 6);
    game.PawnMouseDown(1, true);
    EXPECT_EQ(Settled(Green, 1).state, HomeRow);
    EXPECT_EQ(game.ColourToMove, Green);
    EXPECT_EQ(game.TurnPhase, 0);
    EXPECT_EQ(window.status, "Хвърляй!");
}

// A refused move changes nothing: no pawn settles and the turn does not pass, so green is still
// the one to move.
TEST_F(MoveExecutionTest, NoEntryWithoutASix) {
    SetMove(Green, 5);
    game.ExecuteMove(1);
    EXPECT_FALSE(probe.settled);
    EXPECT_EQ(game.tools.Pawn(Green, 1).state, Yard);
    EXPECT_EQ(game.ColourToMove, Green);
}

TEST_F(MoveExecutionTest, TheHumanFinishingFirstWins) {
    Put(Green, 1, Home, 1);
    Put(Green, 2, Home, 2);
    Put(Green, 3, Home, 3);
    Put(Green, 4, HomeRow, 5);
    SetMove(Green, 2);
    game.PawnMouseDown(4, true);
    EXPECT_TRUE(game.GameOver);
    EXPECT_EQ(game.tools.Status(Green), 1);
    EXPECT_TRUE(view.Lines("ShowPlaceNumber").empty());
    EXPECT_EQ(view.log.back(), "ShowGameOver won");
    EXPECT_EQ(probe.events.back(), "end won");
    // Nothing moves once the game is over.
    game.PutPhase(0);
    game.ImageClick();
    game.ComputerTurn();
    EXPECT_EQ(view.log.back(), "ShowGameOver won");
}

TEST_F(MoveExecutionTest, TwoPawnsInSlotOneHaveNotFinished) {
    Put(Green, 1, Home, 1);
    Put(Green, 2, Home, 2);
    Put(Green, 3, Home, 3);
    Put(Green, 4, HomeRow, 5);
    SetMove(Green, 1);
    game.PawnMouseDown(4, true);
    EXPECT_EQ(Settled(Green, 4).square, 1);
    EXPECT_FALSE(game.GameOver);
    EXPECT_EQ(game.tools.Status(Green), 0);
    // The next one moves a slot-1 pawn to slot 4, and green has finished.
    SetMove(Green, 1);
    game.PutColourToMove(Green);
    game.PawnMouseDown(1, true);
    EXPECT_TRUE(game.GameOver);
    EXPECT_EQ(game.tools.Pawn(Green, 1).square, 4);
}

TEST_F(MoveExecutionTest, ComputerPlacesThenTheThirdColourEndsTheGame) {
    // Puts a colour one move from the end, then lets pawn 4 go from slot 1 to slot 4 with a one.
    const auto finish = [&](PlayerColour colour) {
        Put(colour, 1, Home, 1);
        Put(colour, 2, Home, 2);
        Put(colour, 3, Home, 3);
        Put(colour, 4, Home, 1);
        SetMove(colour, 1);
        game.ExecuteMove(4);
    };
    finish(Red);
    EXPECT_EQ(game.tools.Status(Red), 1);
    EXPECT_EQ(view.Lines("ShowPlaceNumber"), (std::vector<std::string>{"ShowPlaceNumber 1 1"}));
    EXPECT_FALSE(game.GameOver);
    // Play went on to the human, and red no longer throws.
    EXPECT_EQ(game.ColourToMove, Green);
    finish(Yellow);
    EXPECT_EQ(game.tools.Status(Yellow), 2);
    EXPECT_FALSE(game.GameOver);
    probe.events.clear();
    // The third computer colour leaves green alone, so the game ends as lost although green never
    // finished.
    finish(Blue);
    EXPECT_EQ(game.tools.Status(Blue), 3);
    EXPECT_EQ(view.Lines("ShowPlaceNumber").back(), "ShowPlaceNumber 4 3");
    EXPECT_EQ(view.log.back(), "ShowGameOver lost");
    EXPECT_TRUE(game.GameOver);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"move 4 4", "place 4 3", "end lost"}));
    // The game ended on a computer's move, and "Нова игра" still starts a new one.
    ASSERT_EQ(game.ColourToMove, Blue);
    game.miNewGameClick();
    EXPECT_FALSE(game.GameOver);
    EXPECT_EQ(game.ColourToMove, 0);
    EXPECT_EQ(window.status, "Избери си цвят!");
    EXPECT_EQ(view.Lines("ResetBoardView").size(), 1u);
}

TEST_F(MoveExecutionTest, AColourThatFinishesWithASixPassesTheTurnOn) {
    // Red's last pawn walks from its last track square with a six into home slot 1.
    Put(Red, 1, Home, 2);
    Put(Red, 2, Home, 3);
    Put(Red, 3, Home, 4);
    Put(Red, 4, Track, 28);
    SetMove(Red, 6);
    // Yellow's pawns are all in the yard, so a two moves nothing and the turn goes on to the
    // human.
    RigThrows({2});
    const std::int64_t before = window.clock;
    game.ExecuteMove(4);
    EXPECT_EQ(game.tools.Status(Red), 1);
    // No extra throw for red: yellow throws next, then the turn is the human's.
    EXPECT_EQ(probe.events, (std::vector<std::string>{"move 1 4", "place 1 1", "throw 2 2"}));
    for (const std::string& frame : view.Lines("DrawDie")) {
        EXPECT_EQ(frame.back(), '0' + Yellow) << frame;
    }
    EXPECT_EQ(game.ColourToMove, Green);
    EXPECT_EQ(game.TurnPhase, 0);
    // The walk, the place number's second, yellow's tumbling frames and its second after them.
    const auto dieFrames = static_cast<std::int64_t>(view.Lines("DrawDie").size());
    EXPECT_EQ(window.clock - before, 6 * 20 + 1000 + dieFrames * 40 + 1000);
}

TEST_F(MoveExecutionTest, TheHumanFinishingSecondLosesWithAPlaceNumber) {
    game.PutStanding(Red, 1);
    Put(Green, 1, Home, 1);
    Put(Green, 2, Home, 2);
    Put(Green, 3, Home, 3);
    Put(Green, 4, Home, 1);
    SetMove(Green, 1);
    const std::int64_t before = window.clock;
    game.PawnMouseDown(4, true);
    EXPECT_EQ(game.tools.Status(Green), 2);
    EXPECT_EQ(view.Lines("ShowPlaceNumber"), (std::vector<std::string>{"ShowPlaceNumber 3 2"}));
    EXPECT_EQ(view.log.back(), "ShowGameOver lost");
    // One 20 ms step and the second the place number stays.
    EXPECT_EQ(window.clock - before, 1020);
}

TEST_F(MoveExecutionTest, AWindowClosedWhileThePlaceNumberShowsGetsNoGameOverWindow) {
    game.PutStanding(Red, 1);
    Put(Green, 1, Home, 1);
    Put(Green, 2, Home, 2);
    Put(Green, 3, Home, 3);
    Put(Green, 4, Home, 1);
    SetMove(Green, 1);
    std::vector<bool> pauses;
    window.onWait = [&](std::int32_t milliseconds, bool handlesEvents) {
        if (milliseconds == 1000) {
            pauses.push_back(handlesEvents);
        }
    };
    window.onEvents = [&] {
        if (!pauses.empty()) {
            game.Close();
        }
    };
    game.PawnMouseDown(4, true);
    // The place number's second handles events, so the boss key acts at once.
    EXPECT_EQ(pauses, std::vector<bool>{true});
    EXPECT_EQ(view.Lines("ShowPlaceNumber"), (std::vector<std::string>{"ShowPlaceNumber 3 2"}));
    EXPECT_TRUE(game.GameOver);
    EXPECT_TRUE(view.Lines("ShowGameOver").empty());
}

// Once every colour but the human's has finished, nothing left to play can change the human's
// place: the game ends on that move, lost, as when a third colour finishes among four.
TEST_F(MoveExecutionTest, TheGameEndsWhenOnlyTheHumansColourIsLeftToPlay) {
    const struct {
        std::int32_t players;
        std::vector<PlayerColour> finishing;
        bool ends;
    } cases[] = {
        {2, {Red}, true},       {3, {Red}, false},         {3, {Red, Blue}, true},
        {3, {Blue, Red}, true}, {4, {Red, Yellow}, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::Message()
                     << test.players << " colours, " << test.finishing.size() << " finishing");
        game.ResetGame(false);
        PickColour(Green, test.players);
        view.log.clear();
        probe.events.clear();
        std::int32_t place = 0;
        for (const PlayerColour colour : test.finishing) {
            Put(colour, 1, Home, 1);
            Put(colour, 2, Home, 2);
            Put(colour, 3, Home, 3);
            Put(colour, 4, Home, 1);
            SetMove(colour, 1);
            game.ExecuteMove(4);
            EXPECT_EQ(game.tools.Status(colour), ++place);
        }
        EXPECT_EQ(game.GameOver, test.ends);
        EXPECT_EQ(view.Lines("ShowGameOver"), test.ends
                                                  ? std::vector<std::string>{"ShowGameOver lost"}
                                                  : std::vector<std::string>{});
        if (test.ends) {
            EXPECT_EQ(probe.events.back(), "end lost");
        }
        // The human's own colour gets no place of its own: it is the last.
        EXPECT_EQ(game.tools.Status(Green), 0);
        if (!test.ends) {
            // The turn came back to the human, who plays on.
            EXPECT_EQ(game.ColourToMove, Green);
        }
    }
}

} // namespace
} // namespace pulograd::testing

namespace pulograd::testing {
namespace {

TEST_F(MoveExecutionTest, DuringTheComputersTurnsTheRecordIsTheOneTakenAtTheHumansThrow) {
    Put(Green, 1, Track, 10);
    RigThrows({4});
    game.ImageClick();
    ASSERT_EQ(game.TurnPhase, 1);
    const GameSnapshot afterThrow = game.CurrentSnapshot;
    std::vector<GameSnapshot> seen;
    // Rounds during green's own walk are left out; the copies come from the computers' turns.
    window.onEvents = [&] {
        if (game.ColourToMove != Green) {
            seen.push_back(game.CurrentSnapshot);
        }
    };
    game.PawnMouseDown(1, true);
    ASSERT_FALSE(seen.empty());
    for (const GameSnapshot& record : seen) {
        EXPECT_EQ(record, afterThrow);
    }
    // Back at the human's prompt, the record is the prompt's.
    EXPECT_EQ(game.CurrentSnapshot.Phase(), 0);
}

} // namespace
} // namespace pulograd::testing

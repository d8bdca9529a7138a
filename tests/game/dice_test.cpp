#include "game/animationpace.h"
#include "tests/support/gamefixture.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace pulograd::testing {
namespace {

class DiceTest : public GameFixture {
  protected:
    // The time the die's frames have taken so far: each stays on screen for its frame time.
    std::int64_t DieFramesTime() const {
        return game.Timing().dieFrame * static_cast<std::int64_t>(view.Lines("DrawDie").size());
    }

    // Throws for green, the human, with the throws rigged, and closes the window in the
    // one-second pause with this number (1 the first). Returns the pauses asked for, as
    // "1000 events" or "1000 blocking".
    std::vector<std::string> CloseInPause(const std::vector<std::int32_t>& throws, int closeIn) {
        PickColour(Green);
        RigThrows(throws);
        std::vector<std::string> pauses;
        bool closeNow = false;
        window.onWait = [&](std::int32_t milliseconds, bool handlesEvents) {
            if (milliseconds == 1000) {
                pauses.push_back(handlesEvents ? "1000 events" : "1000 blocking");
                closeNow = static_cast<int>(pauses.size()) == closeIn;
            }
        };
        window.onEvents = [&] {
            if (closeNow) {
                game.Close();
            }
        };
        game.ImageClick();
        window.onWait = nullptr;
        window.onEvents = nullptr;
        return pauses;
    }
};

TEST(DieFormulaTest, SixtyThousandDrawsGiveOneToSixWithTheSevenClamped) {
    std::array<std::int32_t, 8> count{};
    for (std::int32_t draw = 0; draw < DieDrawRange; ++draw) {
        ++count[static_cast<std::size_t>(DieFromDraw(draw))];
    }
    EXPECT_EQ(count, (std::array<std::int32_t, 8>{0, 9999, 10000, 10000, 10000, 10000, 10001, 0}));
}

TEST_F(DiceTest, EveryTumbleDrawsAFaceAndATiltNearTheBaseAngle) {
    PickColour(Green);
    // A six with every pawn in the yard: green must move, so only green's die is drawn.
    RigThrows({6});
    RandomGenerator copy = game.Random;
    const std::int32_t tumbles = copy.RandomInt(5) + 5;
    const std::int32_t base = copy.RandomInt(9) * 10;
    std::vector<std::string> expected;
    for (std::int32_t tumble = 0; tumble < tumbles; ++tumble) {
        copy.Discard(99);
        // The frames before the last pass through random faces; the last is the game's throw.
        const std::int32_t drawn = DieFromDraw(copy.RandomInt(DieDrawRange));
        const std::int32_t face = tumble == tumbles - 1 ? 6 : drawn;
        const std::int32_t tilt = copy.RandomInt(60) + base - 30;
        expected.push_back("DrawDie " + std::to_string(face) + " " + std::to_string(tilt) + " 3");
    }
    view.log.clear();
    game.ImageClick();
    const std::vector<std::string> frames = view.Lines("DrawDie");
    EXPECT_EQ(frames, expected);

    // What was drawn: five to nine frames, each a face of the die, tilted within 30 degrees of
    // one base angle of 0 to 80, and the last frame the throw.
    ASSERT_GE(frames.size(), 5u);
    EXPECT_LE(frames.size(), 9u);
    std::int32_t lowest = 1000;
    std::int32_t highest = -1000;
    std::int32_t face = 0;
    for (const std::string& frame : frames) {
        std::int32_t tilt = 0;
        std::int32_t colour = 0;
        ASSERT_EQ(std::sscanf(frame.c_str(), "DrawDie %d %d %d", &face, &tilt, &colour), 3);
        EXPECT_GE(face, 1) << frame;
        EXPECT_LE(face, 6) << frame;
        EXPECT_EQ(colour, Green) << frame;
        lowest = std::min(lowest, tilt);
        highest = std::max(highest, tilt);
    }
    EXPECT_GE(lowest, -30);
    EXPECT_LE(highest, 109);
    bool nearOneBase = false;
    for (std::int32_t candidate = 0; candidate <= 80; candidate += 10) {
        nearOneBase = nearOneBase || (lowest >= candidate - 30 && highest <= candidate + 29);
    }
    EXPECT_TRUE(nearOneBase) << lowest << " to " << highest;
    EXPECT_EQ(face, game.DieValue);
    // One new die sprite and the throw cue come before the frames.
    EXPECT_EQ(view.log[0], "NewDieSprite");
    EXPECT_EQ(view.log[1], "PlayCue 3 bg");
}

TEST_F(DiceTest, AHumanSixWithEveryPawnInTheYardMustMove) {
    PickColour(Green);
    RigThrows({6});
    const std::int64_t before = window.clock;
    game.ImageClick();
    EXPECT_EQ(game.DieValue, 6);
    EXPECT_EQ(game.DieFace, 6);
    EXPECT_EQ(game.DieOwner, Green);
    EXPECT_EQ(game.TurnPhase, 1);
    EXPECT_EQ(window.status, "Мести!");
    // No pause: only the die's frames took their time.
    EXPECT_EQ(window.clock - before, DieFramesTime());
    EXPECT_TRUE(window.reminderRunning);
    // Right after the throw both held records are the same, with phase byte 1.
    EXPECT_EQ(game.UndoSnapshot, game.CurrentSnapshot);
    EXPECT_EQ(game.CurrentSnapshot.Phase(), 1);
    EXPECT_EQ(game.CurrentSnapshot.DieFace(), 6);
}

TEST_F(DiceTest, AnUnusableThrowPassesAfterASecondAndTheComputersThrowAtOnce) {
    PickColour(Green);
    // The human and the three computer colours throw, none of them a six.
    RigThrows({3, 4, 2, 5});
    const std::int64_t before = window.clock;
    game.ImageClick();
    EXPECT_EQ(probe.events,
              (std::vector<std::string>{"throw 3 3", "throw 4 4", "throw 1 2", "throw 2 5"}));
    // One second for the human to see the die, then one after each computer throw.
    EXPECT_EQ(window.clock - before, 4000 + DieFramesTime());
    EXPECT_EQ(game.ColourToMove, Green);
    EXPECT_EQ(game.TurnPhase, 0);
    EXPECT_EQ(window.status, "Хвърляй!");
    // The undo copy stays at the human's throw; the current record is the new throw prompt.
    EXPECT_EQ(game.UndoSnapshot.Phase(), 1);
    EXPECT_EQ(game.CurrentSnapshot.Phase(), 0);
}

TEST_F(DiceTest, AUselessSixGivesTheSameColourAnotherThrowWithoutWaiting) {
    PickColour(Green);
    Put(Green, 1, HomeRow, 2);
    Put(Green, 2, HomeRow, 4);
    Put(Green, 3, Home, 2);
    Put(Green, 4, Home, 3);
    RigThrows({6});
    const std::int64_t before = window.clock;
    game.ImageClick();
    EXPECT_EQ(game.ColourToMove, Green);
    EXPECT_EQ(game.TurnPhase, 0);
    EXPECT_EQ(window.status, "Хвърляй!");
    EXPECT_EQ(window.clock - before, DieFramesTime());
}

TEST_F(DiceTest, EveryTumbleStaysOnScreenItsFrameTimeWhileEventsAreHandled) {
    PickColour(Green);
    RigThrows({6});
    window.onWait = [this](std::int32_t milliseconds, bool handlesEvents) {
        view.log.push_back("Wait " + std::to_string(milliseconds) +
                           (handlesEvents ? " events" : " blocking"));
    };
    view.log.clear();
    game.ImageClick();
    const std::vector<std::string> frames = view.Lines("DrawDie");
    ASSERT_GE(frames.size(), 5u);
    std::vector<std::string> expected;
    for (const std::string& frame : frames) {
        expected.push_back(frame);
        expected.push_back("Wait 40 events");
    }
    std::vector<std::string> tumbling;
    for (const std::string& line : view.log) {
        if (line.rfind("DrawDie", 0) == 0 || line.rfind("Wait", 0) == 0) {
            tumbling.push_back(line);
        }
    }
    EXPECT_EQ(tumbling, expected);
}

TEST_F(DiceTest, TheHumansPauseAfterAUselessThrowHandlesEventsAndACloseInItKeepsTheTurn) {
    EXPECT_EQ(CloseInPause({3}, 1), std::vector<std::string>{"1000 events"});
    EXPECT_TRUE(game.Closing);
    EXPECT_EQ(game.ColourToMove, Green);
    EXPECT_EQ(probe.events, std::vector<std::string>{"throw 3 3"});
}

TEST_F(DiceTest, AComputersPauseAfterItsThrowHandlesEventsAndACloseInItEndsTheTurns) {
    // Green's useless 3 passes the turn; blue throws a six and would enter a pawn.
    EXPECT_EQ(CloseInPause({3, 6}, 2), (std::vector<std::string>{"1000 events", "1000 events"}));
    EXPECT_TRUE(game.Closing);
    EXPECT_EQ(game.ColourToMove, Blue);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"throw 3 3", "throw 4 6"}));
    EXPECT_EQ(game.tools.Pawn(Blue, 1).state, Yard);
}

TEST_F(DiceTest, AOneMovesAPawnOnFromHomeSlotOne) {
    PickColour(Green);
    Put(Green, 1, Home, 1);
    RigThrows({1});
    game.ImageClick();
    EXPECT_EQ(game.TurnPhase, 1);
    EXPECT_EQ(window.status, "Мести!");
}

TEST_F(DiceTest, WhileTheDieTumblesNothingElseStarts) {
    PickColour(Green);
    RigThrows({3});
    std::vector<std::string> statuses;
    window.onEvents = [&] {
        if (game.TurnPhase == -1 && game.ColourToMove == Green && !view.Lines("DrawDie").empty()) {
            statuses.push_back(window.status);
            game.ImageClick();
            game.SpacePressed();
            game.PawnMouseDown(1, true);
        }
    };
    game.ImageClick();
    window.onEvents = nullptr;
    // One round of events per frame and one once the die has settled, the status line empty
    // throughout.
    ASSERT_GE(statuses.size(), 6u);
    EXPECT_EQ(statuses, std::vector<std::string>(statuses.size(), ""));
    std::size_t throws = 0;
    for (const std::string& event : probe.events) {
        throws += event.rfind("throw", 0) == 0;
    }
    EXPECT_EQ(view.Lines("NewDieSprite").size(), throws);
}

TEST_F(DiceTest, ClosingDuringTheTumbleAbandonsTheThrow) {
    PickColour(Green);
    window.onEvents = [&] {
        if (view.Lines("DrawDie").size() == 2) {
            game.Close();
        }
    };
    game.ImageClick();
    EXPECT_EQ(view.Lines("DrawDie").size(), 2u);
    EXPECT_EQ(game.TurnPhase, -1);
    EXPECT_EQ(game.ColourToMove, Green);
    EXPECT_TRUE(probe.events.empty());
    // Nothing starts another throw once the window is closing.
    game.PutPhase(0);
    game.ImageClick();
    EXPECT_EQ(view.Lines("DrawDie").size(), 2u);
}

TEST_F(DiceTest, AThrowWaitsForThePauseToEnd) {
    PickColour(Green);
    game.miPauseClick();
    int waits = 0;
    window.onEvents = [&] {
        if (++waits == 3) {
            EXPECT_TRUE(view.Lines("DrawDie").empty());
            game.miPauseClick();
        }
    };
    game.SpacePressed();
    EXPECT_FALSE(game.Paused);
    EXPECT_FALSE(view.Lines("DrawDie").empty());
}

} // namespace
} // namespace pulograd::testing

#include "tests/support/gamefixture.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace pulograd::testing {
namespace {

using DiceTest = GameFixture;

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
        const std::int32_t face = DieFromDraw(copy.RandomInt(DieDrawRange));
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
    EXPECT_EQ(window.clock, before);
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
    EXPECT_EQ(window.clock - before, 4000);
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
    EXPECT_EQ(window.clock, before);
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
            game.Closing = true;
        }
    };
    game.ImageClick();
    EXPECT_EQ(view.Lines("DrawDie").size(), 2u);
    EXPECT_EQ(game.TurnPhase, -1);
    EXPECT_EQ(game.ColourToMove, Green);
    EXPECT_TRUE(probe.events.empty());
    // Nothing starts another throw once the window is closing.
    game.TurnPhase = 0;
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

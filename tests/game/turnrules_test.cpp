/*
 * Checks the rules of the turn as plain functions on a table of pawns and standings, with no
 * window and no running game. The first tests cover who comes next, when the game is decided, and
 * what a throw or a move leads to. The last one fixes the order in which a tumbling die draws its
 * random numbers, so that a throw shown tumble by tumble and one settled at once give the same
 * face and leave the generator in the same place.
 */
#include "game/dietumble.h"
#include "game/moverules.h"
#include "game/turnrules.h"
#include "tests/support/tablefixture.h"

#include <gtest/gtest.h>

namespace pulograd {
namespace {

using TurnRulesTest = testing::TableFixture;

TEST_F(TurnRulesTest, TheNextColourThatPlaysPassesOverFinishedAndAbsentColours) {
    struct Case {
        // Indexed by colour, red 1 to blue 4, so slot 0 is unused. 0 means still playing, -1 not
        // in the game, and a positive number is the place the colour finished in.
        std::array<std::int32_t, 5> status;
        PlayerColour from;
        PlayerColour neverPassed;
        PlayerColour expected;
    };
    // The search starts at the colour after from and comes to from itself last. In the fourth case
    // yellow has finished and green is absent, so red is followed by blue; in the fifth nobody
    // else is left and red follows itself.
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, Red, NoColour, Yellow},
        {{0, 0, 0, 0, 0}, Blue, NoColour, Red},
        {{0, 0, 1, 0, 0}, Red, NoColour, Green},
        {{0, 0, 1, -1, 0}, Red, NoColour, Blue},
        {{0, 0, 1, -1, 2}, Red, NoColour, Red},
        // Nobody else plays and the colour itself has finished: it stays with the colour.
        {{0, 1, 2, 3, -1}, Green, NoColour, Green},
        {{0, 1, 2, -1, -1}, Yellow, NoColour, Yellow},
        // The colour never passed over stops the round even when it has finished.
        {{0, 1, 2, -1, -1}, Yellow, Red, Red},
        {{0, -1, 0, -1, 1}, Red, Yellow, Yellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "from " << c.from << " never passed " << c.neverPassed << " status "
                     << c.status[1] << c.status[2] << c.status[3] << c.status[4]);
        // The whole array is replaced, so no case depends on the one before it.
        tools.ColourStatus = c.status;
        EXPECT_EQ(NextPlayingColour(tools, c.from, c.neverPassed), c.expected);
    }
}

TEST_F(TurnRulesTest, TheGameIsDecidedByTheThirdPlaceOrWhenEveryPersonHasFinished) {
    struct Case {
        std::array<std::int32_t, 5> status;
        // True for each colour that a person plays, by the same index as status.
        std::array<bool, 5> held;
        bool expected;
    };
    // With red held and finished the game is over even while yellow and blue still play, as in the
    // sixth case. With red and yellow held, red's finish alone is not enough.
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, {false, true, false, false, false}, false},
        {{0, 1, 2, 0, 0}, {false, false, false, false, false}, false},
        {{0, 1, 2, 3, 0}, {false, false, false, false, false}, true},
        {{0, 0, 1, 0, 0}, {false, true, false, false, false}, false},
        {{0, 2, 1, 0, 0}, {false, true, false, false, false}, true},
        {{0, 1, 0, -1, 0}, {false, true, false, false, false}, true},
        {{0, 1, 0, 0, 0}, {false, true, true, false, false}, false},
        {{0, 1, 2, 0, 0}, {false, true, true, false, false}, true},
        // Nobody holds a colour: only the third place ends the game.
        {{0, 1, -1, 2, 0}, {false, false, false, false, false}, false},
        // The person's colour is the last one playing: its last place is decided.
        {{0, 1, -1, 0, -1}, {false, false, false, true, false}, true},
        {{0, 2, -1, 1, 0}, {false, false, false, false, true}, true},
        {{0, 1, -1, 0, 0}, {false, false, false, true, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "status " << c.status[1] << c.status[2] << c.status[3] << c.status[4]);
        tools.ColourStatus = c.status;
        EXPECT_EQ(GameDecided(tools, c.held), c.expected);
    }
}

TEST_F(TurnRulesTest, WhatFollowsAThrowAndWhoThrowsAgain) {
    EXPECT_EQ(WhatFollowsThrow(tools, Green, 5, 0), AfterThrow::NextColour);
    EXPECT_EQ(WhatFollowsThrow(tools, Green, 6, 1), AfterThrow::MoveDue);
    // From square 5 of the home row a 1 can still be used but a 4 goes too far, and the pawns in
    // the yard cannot come out on either.
    Put(Green, 1, HomeRow, 5);
    EXPECT_EQ(WhatFollowsThrow(tools, Green, 1, 0), AfterThrow::MoveDue);
    EXPECT_EQ(WhatFollowsThrow(tools, Green, 4, 0), AfterThrow::NextColour);
    EXPECT_FALSE(AnyPawnCanMove(tools, Green, 4));
    // A six that no pawn can use still throws again.
    for (std::int32_t number = 1; number <= 4; ++number) {
        Put(Blue, number, Home, number);
    }
    // Pawn 1 goes back to the home row and pawn 2 takes the home place it left. No pawn is in the
    // yard for the six to bring out, and from square 3 a six is too much.
    Put(Blue, 1, HomeRow, 3);
    Put(Blue, 2, Home, 1);
    EXPECT_EQ(WhatFollowsThrow(tools, Blue, 6, 1), AfterThrow::ThrowAgain);

    struct Case {
        bool entered;
        std::int32_t thrown;
        std::int32_t status;
        bool expected;
    };
    // Either entering or a six earns another throw: a 1 that enters is enough, and so is a 6 that
    // does not. A colour that has finished gets none, even with both.
    const Case cases[] = {
        {false, 5, 0, false}, {true, 6, 0, true},   {false, 6, 0, true},
        {true, 1, 0, true},   {false, 6, 2, false}, {true, 6, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "entered " << c.entered << " thrown " << c.thrown
                                          << " status " << c.status);
        tools.Status(Red) = c.status;
        EXPECT_EQ(ThrowsAgain(tools, Red, MoveOutcome{.entered = c.entered}, c.thrown), c.expected);
    }
}

TEST(DieTumbleTest, AThrowTakesTheTumbleCountTheBaseAngleAndPerTumbleAFaceAndAnAngle) {
    for (std::uint64_t seed : {1ULL, 7ULL, 42ULL, 123456789ULL}) {
        SCOPED_TRACE(seed);
        RandomGenerator random(seed);
        // Starts from the same seed and makes by hand the draws the die is expected to make. One
        // draw too many, too few or out of order would shift all that follow.
        RandomGenerator copy(seed);
        // Gives 5 to 9 tumbles; the base angle drawn next is a multiple of 10 from 0 to 80.
        const std::int32_t tumbles = copy.RandomInt(5) + 5;
        const std::int32_t baseAngle = copy.RandomInt(9) * 10;
        DieTumble tumble(random);
        ASSERT_EQ(tumble.Tumbles(), tumbles);
        ASSERT_GE(tumbles, 5);
        ASSERT_LE(tumbles, 9);
        for (std::int32_t frame = 0; frame < tumbles; ++frame) {
            // Each tumble passes over 99 numbers before it draws its face, and the copy has to do
            // the same to stay in step.
            copy.Discard(99);
            const std::int32_t face = DieFromDraw(copy.RandomInt(DieDrawRange));
            // Spreads the angle from 30 below the base to 29 above it: a base of 40 gives 10 to
            // 69.
            const std::int32_t angle = copy.RandomInt(60) + baseAngle - 30;
            const DieTumble::Frame drawn = tumble.Next();
            EXPECT_EQ(drawn.value, face);
            EXPECT_EQ(drawn.angle, angle);
            EXPECT_GE(drawn.angle, baseAngle - 30);
            EXPECT_LE(drawn.angle, baseAngle + 29);
        }
        // Both generators have gone the same way: their next draws agree.
        EXPECT_EQ(random.RandomInt(1 << 30), copy.RandomInt(1 << 30));

        RandomGenerator again(seed);
        RandomGenerator whole(seed);
        DieTumble replay(again);
        std::int32_t last = 0;
        for (std::int32_t frame = 0; frame < replay.Tumbles(); ++frame) {
            // Overwritten at each tumble, so what remains is the last face, which is the value of
            // the throw.
            last = replay.Next().value;
        }
        EXPECT_EQ(SettledThrow(whole), last);
        // Settling at once must also use up as many numbers as the full tumble, or the later
        // throws of a game would depend on how this one was made.
        EXPECT_EQ(whole.RandomInt(1 << 30), again.RandomInt(1 << 30));
    }
}

} // namespace
} // namespace pulograd

/*
 * Checks the colour order and the lookups on the pawn tables: start and last squares, who stands
 * on a square, how many, and how far a colour's foremost pawn still has to go. The searches take
 * colours in number order, so the answer is fixed when several colours share a square.
 */
#include "game/colours.h"
#include "game/tools.h"
#include "tests/support/tablefixture.h"

#include <gtest/gtest.h>

namespace pulograd {
namespace {

using ToolsTest = testing::TableFixture;

TEST(ColoursTest, TurnOrderAndPartners) {
    EXPECT_EQ(NextColour(1), 2);
    EXPECT_EQ(NextColour(4), 1);
    EXPECT_EQ(OppositeColour(1), 3);
    EXPECT_EQ(OppositeColour(2), 4);
    EXPECT_EQ(OppositeColour(3), 1);
    EXPECT_EQ(OppositeColour(4), 2);
    // Numbers outside 1 to 4 give 0, which is no colour.
    for (const std::int32_t other : {-1, 0, 5}) {
        EXPECT_EQ(NextColour(other), 0);
        EXPECT_EQ(OppositeColour(other), 0);
    }
}

TEST_F(ToolsTest, StartAndLastSquaresFollowTheHumansColour) {
    // Green plays from the bottom-left: red 29, yellow 43, green 1, blue 15.
    const std::int32_t start[] = {29, 43, 1, 15};
    const std::int32_t last[] = {28, 42, 56, 14};
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        EXPECT_EQ(tools.StartSquare(colour), start[colour - 1]);
        EXPECT_EQ(tools.LastTrackSquare(colour), last[colour - 1]);
    }
    // The start square of every colour follows 1 + 14 * ((c - h) mod 4) for every human colour.
    for (PlayerColour human = Red; human <= Blue; ++human) {
        tools.Geometry.BuildBoardGeometry(BoardRotationFor(human));
        for (PlayerColour colour = Red; colour <= Blue; ++colour) {
            // The remainder of a negative number is not positive in C++, hence the + 4 and the
            // second % 4: red with a green human gives -2, then 2, so 1 + 28 = 29.
            EXPECT_EQ(tools.StartSquare(colour), 1 + 14 * (((colour - human) % 4 + 4) % 4));
        }
    }
}

TEST_F(ToolsTest, OpponentAndPawnSearchesTakeTheFirstInTableOrder) {
    Put(Yellow, 1, Track, 20);
    Put(Blue, 3, Track, 20);
    // The second argument is the colour that asks; its own pawn on 20 is skipped.
    EXPECT_EQ(tools.FirstOpponentOnSquare(20, Yellow), (PawnRef{Blue, 3}));
    EXPECT_EQ(tools.FirstOpponentOnSquare(20, Red), (PawnRef{Yellow, 1}));
    Put(Blue, 3, Yard, 3);
    EXPECT_FALSE(tools.FirstOpponentOnSquare(20, Yellow).found());
    EXPECT_EQ(tools.FirstOpponentOnSquare(20, Yellow), (PawnRef{}));

    Put(Red, 3, Track, 9);
    Put(Green, 1, Track, 9);
    EXPECT_EQ(tools.FirstPawnOnSquare(9), (PawnRef{Red, 3}));
    EXPECT_EQ(tools.FirstPawnOnSquare(10), (PawnRef{}));
}

TEST_F(ToolsTest, CountsLookOnlyAtTheStateAsked) {
    // Yard pawns 1 of every colour stand on "square 1", and a home-row pawn on 3: none is on the
    // track.
    Put(Red, 2, HomeRow, 3);
    EXPECT_EQ(tools.PawnsOnSquare(1), 0);
    EXPECT_EQ(tools.PawnsOnSquare(3), 0);
    Put(Red, 1, Track, 3);
    Put(Blue, 4, Track, 3);
    EXPECT_EQ(tools.PawnsOnSquare(3), 2);

    EXPECT_EQ(tools.PawnsAt(Red, HomeRow, 3), 1);
    EXPECT_EQ(tools.PawnsAt(Red, Home, 3), 0);
    EXPECT_EQ(tools.PawnsAt(Yellow, HomeRow, 3), 0);

    Put(Red, 4, Home, 1);
    // Home row and home both count: pawn 2 in the row and pawn 4 in slot 1, but not pawn 1 on the
    // track.
    EXPECT_EQ(tools.HomeCount(Red), 2);
    EXPECT_EQ(tools.HomeCount(Yellow), 0);
}

TEST_F(ToolsTest, LeadDistanceDoesNotWrapRoundTheRing) {
    // Blue starts on 15 and turns in after 14.
    EXPECT_EQ(tools.LeadDistance(Blue), 56);
    Put(Blue, 1, Track, 20);
    // 20 is past blue's turn at 14, so this pawn does not count and the result stays 56, as with
    // no pawn on the track.
    EXPECT_EQ(tools.LeadDistance(Blue), 56);
    Put(Blue, 2, Track, 10);
    EXPECT_EQ(tools.LeadDistance(Blue), 4);
    Put(Blue, 3, Track, 14);
    // A pawn on the last square itself, at distance 0, does not lower the result.
    EXPECT_EQ(tools.LeadDistance(Blue), 4);
    Put(Blue, 4, Track, 13);
    EXPECT_EQ(tools.LeadDistance(Blue), 1);
}

} // namespace
} // namespace pulograd

/*
 * Pins down the coordinate tables for the board's track, yards, home rows, home slots and dice,
 * and the lookup that turns a pawn's state and square into a point. A default-constructed geometry
 * already holds a complete track, while BuildBoardGeometry refills the tables for a given
 * rotation. The tables are indexed from 1, by colour and then by place or square. The later tests
 * change pawns in the fixture's tools and ask PawnSpot for the result, which depends on the other
 * pawns standing on the same square.
 */
#include "game/boardgeometry.h"
#include "game/colours.h"
#include "game/pawnspot.h"
#include "game/tools.h"
#include "tests/support/tablefixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace pulograd {
namespace {

TEST(BoardGeometryTest, TrackIsAClosedRingOfEqualSteps) {
    const BoardGeometry geometry;
    EXPECT_EQ(geometry.TrackSpots[1], (TrackSpot{295, 508, 180}));
    EXPECT_EQ(geometry.TrackSpots[56], (TrackSpot{260, 508, 90}));
    for (std::int32_t square = 1; square <= 56; ++square) {
        const TrackSpot& here = geometry.TrackSpots[static_cast<std::size_t>(square)];
        // The remainder wraps 56 to 1, so the ring is checked across its seam too: (260, 508) to
        // (295, 508) is one step of 35.
        const TrackSpot& next = geometry.TrackSpots[static_cast<std::size_t>(square % 56 + 1)];
        const std::int32_t dx = std::abs(next.x - here.x);
        const std::int32_t dy = std::abs(next.y - here.y);
        // Exactly one coordinate may change. The direction check below relies on this, since it
        // picks a direction from the first difference it finds.
        EXPECT_TRUE((dx == 35 && dy == 0) || (dx == 0 && dy == 35)) << "square " << square;
    }
    for (std::int32_t square = 23; square <= 27; ++square) {
        EXPECT_EQ(geometry.TrackSpots[static_cast<std::size_t>(square)].direction, 180);
    }
    // Every other square's direction is the step onto it; the start squares carry the step off.
    for (std::int32_t square = 1; square <= 56; ++square) {
        const bool start = square % 14 == 1;
        // The second form is the previous square with wrapping: square 2 gives 56 % 56 + 1 = 1,
        // and 56 gives 110 % 56 + 1 = 55. A start square such as 15 is compared with 16 instead.
        const std::int32_t from = start ? square : (square + 54) % 56 + 1;
        const std::int32_t to = start ? square % 56 + 1 : square;
        const TrackSpot& a = geometry.TrackSpots[static_cast<std::size_t>(from)];
        const TrackSpot& b = geometry.TrackSpots[static_cast<std::size_t>(to)];
        // Growing y is 0, growing x 90, shrinking y 180 and shrinking x 270. Square 1 has 180, so
        // square 2 lies 35 above it.
        const std::int32_t expected = b.y > a.y ? 0 : b.x > a.x ? 90 : b.y < a.y ? 180 : 270;
        EXPECT_EQ(geometry.TrackSpots[static_cast<std::size_t>(square)].direction, expected)
            << "square " << square;
    }
}

TEST(BoardGeometryTest, TheHumansColourSitsBottomLeftInEveryRotation) {
    for (PlayerColour human = Red; human <= Blue; ++human) {
        BoardGeometry geometry;
        const std::int32_t rotation = BoardRotationFor(human);
        geometry.BuildBoardGeometry(rotation);
        std::set<Seat> seats;
        for (PlayerColour colour = Red; colour <= Blue; ++colour) {
            seats.insert(SeatOf(colour, rotation));
        }
        // The set drops duplicates, so four entries mean that no two colours share a seat.
        EXPECT_EQ(seats.size(), 4u);
        EXPECT_EQ(SeatOf(human, rotation), Seat::BottomLeft);
        const auto h = static_cast<std::size_t>(human);
        EXPECT_EQ(geometry.StartSquare[h], 1);
        EXPECT_EQ(geometry.LastTrackSquare[h], 56);
        EXPECT_EQ(geometry.DieSpots[h], (BoardPoint{168, 500}));
        EXPECT_EQ(geometry.PlaceNumberSpots[h], (BoardPoint{4, 484}));
        EXPECT_EQ(geometry.HomeRowSpots[h][1], (TrackSpot{260, 473, 0}));
        // Home-row squares are 35 apart like the track, so the fifth lies at 473 - 4 * 35 = 333.
        EXPECT_EQ(geometry.HomeRowSpots[h][5], (TrackSpot{260, 333, 0}));
        // No yard place shares its x with a track square, which the capture slide relies on.
        for (std::size_t n = 1; n <= 4; ++n) {
            for (std::size_t colour = 1; colour <= 4; ++colour) {
                for (std::size_t square = 1; square <= 56; ++square) {
                    EXPECT_NE(geometry.YardSpots[colour][n].x, geometry.TrackSpots[square].x);
                }
            }
        }
    }
}

TEST(BoardGeometryTest, TablesFollowTheRotation) {
    struct Case {
        std::int32_t rotation;
        PlayerColour colour;
        BoardPoint yard1;
        BoardPoint yard4;
        BoardPoint slot1;
        BoardPoint slot4;
        std::int32_t start;
        BoardPoint die;
    };
    // Rows with the same start square share a die spot, but their yards and home slots differ by
    // some pixels. Start 29 has its first yard place at (404, 81), (449, 116) or (439, 71), so one
    // rotation's numbers cannot be derived from another's.
    const Case cases[] = {
        {0, Red, {404, 81}, {447, 123}, {262, 221}, {238, 221}, 29, {340, 18}},
        {0, Blue, {404, 404}, {447, 446}, {304, 263}, {304, 239}, 15, {500, 339}},
        {90, Red, {81, 116}, {123, 73}, {220, 262}, {220, 287}, 43, {10, 168}},
        {90, Yellow, {81, 449}, {123, 407}, {262, 305}, {286, 305}, 1, {168, 500}},
        {180, Green, {449, 116}, {407, 74}, {264, 220}, {240, 220}, 29, {340, 18}},
        {180, Yellow, {449, 439}, {407, 397}, {306, 262}, {306, 238}, 15, {500, 339}},
        {270, Yellow, {439, 71}, {397, 113}, {262, 219}, {238, 219}, 29, {340, 18}},
        {270, Blue, {116, 404}, {74, 447}, {262, 303}, {286, 303}, 1, {168, 500}},
    };
    BoardGeometry geometry;
    for (const Case& c : cases) {
        // Building another rotation first must leave nothing of it behind.
        geometry.BuildBoardGeometry((c.rotation + 90) % 360);
        geometry.BuildBoardGeometry(c.rotation);
        const auto colour = static_cast<std::size_t>(c.colour);
        SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation << " colour " << c.colour);
        EXPECT_EQ(geometry.YardSpots[colour][1], c.yard1);
        EXPECT_EQ(geometry.YardSpots[colour][4], c.yard4);
        EXPECT_EQ(geometry.HomeSpots[colour][1].point(), c.slot1);
        EXPECT_EQ(geometry.HomeSpots[colour][4].point(), c.slot4);
        EXPECT_EQ(geometry.StartSquare[colour], c.start);
        // A colour's lap ends on the square before its start, so 29 gives 28, and start 1 wraps to
        // 56.
        EXPECT_EQ(geometry.LastTrackSquare[colour], c.start == 1 ? 56 : c.start - 1);
        EXPECT_EQ(geometry.DieSpots[colour], c.die);
    }
}

class PawnSpotTest : public testing::TableFixture {
  protected:
    BoardPoint Spot(PlayerColour colour, std::int32_t number) {
        // value() throws when there is no place, so the test for missing places calls PawnSpot
        // itself.
        return PawnSpot(tools, tools.Pawn(colour, number)).value();
    }
};

// A pawn alone is not shifted, the second on a square is drawn 2 up and left, and the third 3.
// Pawns of different colours count together.
TEST_F(PawnSpotTest, StackedPawnsMoveUpAndLeftByTheirCount) {
    tools.Pawn(Red, 1).state = Track;
    tools.Pawn(Red, 1).square = 20;
    EXPECT_EQ(Spot(Red, 1), (BoardPoint{330, 228}));
    tools.Pawn(Blue, 2).state = Track;
    tools.Pawn(Blue, 2).square = 20;
    EXPECT_EQ(Spot(Blue, 2), (BoardPoint{328, 226}));
    tools.Pawn(Red, 3).state = Track;
    tools.Pawn(Red, 3).square = 20;
    EXPECT_EQ(Spot(Red, 3), (BoardPoint{327, 225}));

    tools.Pawn(Green, 1) = {0, HomeRow, 2, Green, 1};
    EXPECT_EQ(Spot(Green, 1), (BoardPoint{260, 438}));
    tools.Pawn(Green, 2) = {0, HomeRow, 2, Green, 2};
    EXPECT_EQ(Spot(Green, 2), (BoardPoint{258, 436}));

    tools.Pawn(Yellow, 1) = {0, Home, 1, Yellow, 1};
    tools.Pawn(Yellow, 2) = {0, Home, 1, Yellow, 2};
    EXPECT_EQ(Spot(Yellow, 2), (BoardPoint{218, 260}));
}

// The pawn's number picks the yard place. Square 4 would give (447, 123), red's fourth place on
// the unturned board.
TEST_F(PawnSpotTest, YardPawnsGoToTheirOwnPlaceWhateverTheSquareSays) {
    tools.Pawn(Red, 2).square = 4;
    EXPECT_EQ(Spot(Red, 2), (BoardPoint{447, 81}));
}

TEST_F(PawnSpotTest, NoPlaceForStatesAndSquaresTheBoardDoesNotHave) {
    tools.Pawn(Red, 1).state = 7;
    EXPECT_FALSE(PawnSpot(tools, tools.Pawn(Red, 1)).has_value());
    // Assigning the whole pawn also replaces the state 7 set above, leaving square 57, one past
    // the ring's end, as the only reason for an empty result.
    tools.Pawn(Red, 1) = {0, Track, 57, Red, 1};
    EXPECT_FALSE(PawnSpot(tools, tools.Pawn(Red, 1)).has_value());
    // Home-row squares start at 1, so 0 must give no place rather than read the unused first
    // entry.
    tools.Pawn(Red, 1) = {0, HomeRow, 0, Red, 1};
    EXPECT_FALSE(PawnSpot(tools, tools.Pawn(Red, 1)).has_value());
}

} // namespace
} // namespace pulograd

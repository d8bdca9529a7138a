/*
 * Checks the rules that decide whether a pawn may move with a given die, where it ends on the
 * track and which home slot is free. They work on the tables alone, so a case is a few Put calls
 * and one query, with no game running.
 */
#include "game/moverules.h"
#include "tests/support/tablefixture.h"

#include <gtest/gtest.h>

namespace pulograd {
namespace {

using MoveRulesTest = testing::TableFixture;

TEST_F(MoveRulesTest, WhoCanMove) {
    struct Case {
        PawnState state;
        std::int32_t square;
        std::int32_t die;
        bool slotsTwoToFourFull;
        bool expected;
    };
    // In the home row, square plus die decides: 6 enters slot 1 even when slots 2 to 4 are full, 7
    // needs one of those free, and 8 is refused, so a pawn on 2 cannot use a six. A pawn in slot 1
    // moves up with a one, again only if a slot from 2 to 4 is free.
    const Case cases[] = {
        {Yard, 1, 6, false, true},    {Yard, 1, 5, false, false},    {Track, 30, 1, false, true},
        {Track, 56, 6, true, true},   {HomeRow, 2, 4, false, true},  {HomeRow, 2, 5, false, true},
        {HomeRow, 2, 5, true, false}, {HomeRow, 2, 6, false, false}, {HomeRow, 5, 1, true, true},
        {HomeRow, 5, 2, false, true}, {HomeRow, 5, 3, false, false}, {Home, 1, 1, false, true},
        {Home, 1, 1, true, false},    {Home, 1, 2, false, false},    {Home, 2, 1, false, false},
        {7, 1, 6, false, false},      {-1, 1, 6, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "state " << c.state << " square " << c.square
                                          << " die " << c.die << " full " << c.slotsTwoToFourFull);
        for (std::int32_t number = 2; number <= 4; ++number) {
            Put(Green, number, c.slotsTwoToFourFull ? Home : Yard, number);
        }
        const PawnRecord& pawn = Put(Green, 1, c.state, c.square);
        EXPECT_EQ(CanMove(tools, pawn, c.die), c.expected);
    }
}

// The answer is the lowest free slot from 2 to 4, or 0 when those three are taken.
TEST_F(MoveRulesTest, HomeSlotsFillLowestFirst) {
    EXPECT_EQ(FirstFreeHomeSlot(tools, Green), 2);
    Put(Green, 1, Home, 2);
    EXPECT_EQ(FirstFreeHomeSlot(tools, Green), 3);
    Put(Green, 2, Home, 4);
    EXPECT_EQ(FirstFreeHomeSlot(tools, Green), 3);
    Put(Green, 3, Home, 3);
    EXPECT_EQ(FirstFreeHomeSlot(tools, Green), 0);
    // Slot 1 and other colours' slots do not count.
    Put(Green, 3, Home, 1);
    Put(Blue, 1, Home, 3);
    EXPECT_EQ(FirstFreeHomeSlot(tools, Green), 3);
}

TEST_F(MoveRulesTest, TargetSquareStopsAtTheTurnIntoTheHomeRow) {
    struct Case {
        PlayerColour colour;
        std::int32_t from;
        std::int32_t die;
        std::int32_t expected;
    };
    // -1 marks a walk that would leave the track for the home row. Blue from 55 with 3 passes 56
    // and wraps: 58 - 56 = 2.
    const Case cases[] = {
        {Green, 50, 6, 56},                    // ends exactly on the last track square
        {Green, 55, 2, -1},                    // would step on from 56
        {Green, 56, 1, -1},  {Blue, 55, 3, 2}, // blue wraps from 56 to 1
        {Yellow, 41, 3, -1},                   // yellow turns in after 42
        {Yellow, 40, 2, 42}, {Red, 10, 0, 10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TargetSquare(tools, Put(c.colour, 1, Track, c.from), c.die), c.expected)
            << "colour " << c.colour << " from " << c.from << " die " << c.die;
    }
}

} // namespace
} // namespace pulograd

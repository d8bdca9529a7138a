#pragma once

#include "game/tools.h"

#include <gtest/gtest.h>

namespace pulograd::testing {

// The game's tables with every pawn in its yard and the board turned for a human on green: green
// enters on 1 and turns in after 56, blue after 14, red after 28, yellow after 42.
class TableFixture : public ::testing::Test {
  protected:
    Tools tools;

    TableFixture() {
        for (PlayerColour colour = Red; colour <= Blue; ++colour) {
            for (std::int32_t number = 1; number <= 4; ++number) {
                tools.Pawn(colour, number) = {0, Yard, number, colour, number};
            }
        }
        tools.Geometry.BuildBoardGeometry(0);
    }

    PawnRecord& Put(PlayerColour colour, std::int32_t number, PawnState state,
                    std::int32_t square) {
        PawnRecord& pawn = tools.Pawn(colour, number);
        pawn.state = state;
        pawn.square = square;
        return pawn;
    }
};

} // namespace pulograd::testing

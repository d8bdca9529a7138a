#pragma once

#include "game/colours.h"
#include "game/pawn.h"

#include <array>
#include <cstdint>
#include <optional>

namespace pulograd {

// What the board marks of a move that is due: the pawns of the colour that can move, the one
// picked, and where the picked one would land.
struct MoveMarks {
    // NoColour marks nothing.
    PlayerColour colour = NoColour;
    // By pawn number 1-4; entry 0 is unused.
    std::array<bool, 5> movable{};
    // The colour's pawns where they stand, by number.
    std::array<PawnRecord, 5> pawns{};
    // The picked pawn's number, or 0.
    std::int32_t selected = 0;
    // The picked pawn as it would stand once moved, and whether its landing sends others home.
    std::optional<PawnRecord> landing;
    bool landingCaptures = false;

    friend bool operator==(const MoveMarks&, const MoveMarks&) = default;
};

} // namespace pulograd

#pragma once

#include "game/boardgeometry.h"
#include "game/colours.h"
#include "game/houserules.h"
#include "game/pawn.h"

#include <array>
#include <cstdint>

namespace pulograd {

// A pawn found by a board query: its colour and number, 0 and 0 when there is none.
struct PawnRef {
    std::int32_t colour = 0;
    std::int32_t number = 0;

    bool found() const { return colour != 0; }
    friend bool operator==(const PawnRef&, const PawnRef&) = default;
};

// The game's tables: the sixteen pawns, each colour's standing, and the board geometry with the
// start and last track squares, and the house rules the game is played by. Every scan runs colour 1
// to 4, pawn 1 to 4; the first match wins.
struct Tools {
    // Colour-major: red 1-4, yellow 1-4, green 1-4, blue 1-4.
    std::array<PawnRecord, 16> Pawns{};
    // Per colour 1-4: 0 plays, -1 not in this game, n >= 1 finished in place n.
    std::array<std::int32_t, 5> ColourStatus{};
    BoardGeometry Geometry;
    // The switches this game is played with beside the classic rules.
    HouseRules Rules;

    PawnRecord& Pawn(PlayerColour colour, std::int32_t number) {
        return Pawns[static_cast<std::size_t>((colour - 1) * 4 + (number - 1))];
    }
    const PawnRecord& Pawn(PlayerColour colour, std::int32_t number) const {
        return Pawns[static_cast<std::size_t>((colour - 1) * 4 + (number - 1))];
    }
    std::int32_t StartSquare(PlayerColour colour) const {
        return Geometry.StartSquare[static_cast<std::size_t>(colour)];
    }
    std::int32_t LastTrackSquare(PlayerColour colour) const {
        return Geometry.LastTrackSquare[static_cast<std::size_t>(colour)];
    }
    std::int32_t& Status(PlayerColour colour) {
        return ColourStatus[static_cast<std::size_t>(colour)];
    }
    std::int32_t Status(PlayerColour colour) const {
        return ColourStatus[static_cast<std::size_t>(colour)];
    }

    // The first track pawn on the square whose colour is not the given one.
    PawnRef FirstOpponentOnSquare(std::int32_t square, PlayerColour colour) const;
    // The first track pawn of any colour on the square.
    PawnRef FirstPawnOnSquare(std::int32_t square) const;
    // Track pawns of every colour on the square.
    std::int32_t PawnsOnSquare(std::int32_t square) const;
    // The colour's pawns in the given state on the given square.
    std::int32_t PawnsAt(PlayerColour colour, PawnState state, std::int32_t square) const;
    // The colour's pawns in its home row or home.
    std::int32_t HomeCount(PlayerColour colour) const;
    // Over the colour's track pawns, the smallest positive distance to its last track square,
    // subtracted without wrapping round the ring; 56 when there is none.
    std::int32_t LeadDistance(PlayerColour colour) const;
};

} // namespace pulograd

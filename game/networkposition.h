#pragma once

#include "game/colours.h"
#include "game/pawn.h"
#include "game/tools.h"

#include <array>
#include <cstdint>

namespace pulograd {

// One pawn as the table tells it: its state and its square for that state.
struct PawnPlace {
    PawnState state = Yard;
    std::int32_t square = 0;

    friend bool operator==(const PawnPlace&, const PawnPlace&) = default;
};

// A network game's position as the table tells it to a seat that sits down in the middle of it:
// every pawn, each colour's standing and the die. Each seat numbers the track from its own
// colour's start; the table counts track squares from green's start square as 1, so that every
// seat reads the same position however its board is turned.
struct NetworkPosition {
    // Colour-major, as Tools::Pawns: red 1-4, yellow 1-4, green 1-4, blue 1-4.
    std::array<PawnPlace, 16> Pawns{};
    // Colours 1-4: 0 still racing, n >= 1 finished in place n.
    std::array<std::int32_t, 4> ColourStatus{};
    // The face the die shows and the colour it was thrown for; 0 and 0 before the first throw.
    std::int32_t DieFace = 0;
    PlayerColour DieOwner = NoColour;

    friend bool operator==(const NetworkPosition&, const NetworkPosition&) = default;
};

// A track square of this seat's board (1-56) counted from green's start square as 1, and back.
std::int32_t TableSquare(const Tools& tools, std::int32_t seatSquare);
std::int32_t SeatSquare(const Tools& tools, std::int32_t tableSquare);

// The position of the tables with the given die, in the table's numbering.
NetworkPosition TakeNetworkPosition(const Tools& tools, std::int32_t dieFace,
                                    PlayerColour dieOwner);

} // namespace pulograd

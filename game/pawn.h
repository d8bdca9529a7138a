#pragma once

#include <cstdint>

namespace pulograd {

// Where a pawn is. Stored as a plain 32-bit number: a restored record may hold any value, and a
// pawn whose state is none of these simply cannot move.
using PawnState = std::int32_t;
inline constexpr PawnState Yard = 0;
inline constexpr PawnState Track = 1;
inline constexpr PawnState HomeRow = 2;
inline constexpr PawnState Home = 3;

// The view's handle of a sprite; 0 is no sprite.
using SpriteId = std::int32_t;
inline constexpr SpriteId NoSprite = 0;

// One pawn, five 32-bit fields in this order (the saved-game record copies them as they stand).
struct PawnRecord {
    SpriteId sprite = NoSprite;
    PawnState state = Yard;
    std::int32_t square = 0; // yard slot, track square, home-row square or home slot, by state
    std::int32_t colour = 0;
    std::int32_t number = 0;

    friend bool operator==(const PawnRecord&, const PawnRecord&) = default;
};

} // namespace pulograd

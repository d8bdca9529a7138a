#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pulograd {

// A colour number: 1 red, 2 yellow, 3 green, 4 blue; 0 no colour; -1 a network game's colour to
// move.
using PlayerColour = std::int32_t;

inline constexpr PlayerColour NoColour = 0;
inline constexpr PlayerColour Red = 1;
inline constexpr PlayerColour Yellow = 2;
inline constexpr PlayerColour Green = 3;
inline constexpr PlayerColour Blue = 4;
inline constexpr PlayerColour NetworkColour = -1;

constexpr bool IsColour(std::int32_t colour) {
    return colour >= Red && colour <= Blue;
}

// The turn order: 1, 2, 3, 4, 1, ...; anything else gives 0.
constexpr PlayerColour NextColour(PlayerColour colour) {
    return IsColour(colour) ? colour % 4 + 1 : NoColour;
}

// The partner colour in games of two and three: 1 and 3, 2 and 4; anything else gives 0.
constexpr PlayerColour OppositeColour(PlayerColour colour) {
    return IsColour(colour) ? (colour + 1) % 4 + 1 : NoColour;
}

// Whether a colour plays in a game of `players` colours with the human on `human`: every colour
// in a game of four; the human's and its partner in a game of two; those and the colour after
// the human's in a game of three.
constexpr bool PlaysInGame(PlayerColour colour, PlayerColour human, std::int32_t players) {
    return players == 4 || colour == human || colour == OppositeColour(human) ||
           (players == 3 && colour == NextColour(human));
}

// Indexed by colour 1-4; entry 0 is unused.
inline constexpr std::array<std::string_view, 5> ColourName{"", "Червен", "Жълт", "Зелен", "Син"};
inline constexpr std::array<std::uint32_t, 5> LabelColour{0x000000, 0xFF0000, 0xFFFF00, 0x008000,
                                                          0x0000FF};

// The board turn that brings the human's colour to the bottom-left corner.
constexpr std::int32_t BoardRotationFor(PlayerColour humanColour) {
    constexpr std::array<std::int32_t, 5> rotation{0, 180, 90, 0, 270};
    return IsColour(humanColour) ? rotation[humanColour] : 0;
}

} // namespace pulograd

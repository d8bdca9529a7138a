#pragma once

#include "game/colours.h"

#include <bit>
#include <cstdint>

namespace pulograd {

// The colours people at this computer hold, one bit per colour: bit 0 red, bit 1 yellow, bit 2
// green, bit 3 blue.
using PeopleColours = std::uint8_t;

inline constexpr PeopleColours AllColourBits = 0x0F;

constexpr PeopleColours ColourBit(PlayerColour colour) {
    return IsColour(colour) ? static_cast<PeopleColours>(1u << (colour - 1)) : 0;
}

constexpr bool HoldsColour(PeopleColours people, PlayerColour colour) {
    return (people & ColourBit(colour)) != 0;
}

constexpr std::int32_t PeopleCount(PeopleColours people) {
    return std::popcount(static_cast<unsigned>(people & AllColourBits));
}

// The fewest colours, from `players` up, that a game needs for every person to play in it with
// the first person on `first`; 4 seats anyone.
constexpr std::int32_t PlayersSeatingPeople(PeopleColours people, PlayerColour first,
                                            std::int32_t players) {
    for (; players < 4; ++players) {
        bool seated = true;
        for (PlayerColour colour = Red; colour <= Blue; ++colour) {
            seated =
                seated && (!HoldsColour(people, colour) || PlaysInGame(colour, first, players));
        }
        if (seated) {
            return players;
        }
    }
    return 4;
}

} // namespace pulograd

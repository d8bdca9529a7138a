#pragma once

#include "game/colours.h"

#include <QByteArray>
#include <cstdint>
#include <limits>
#include <string_view>

namespace pulograd {

// The host numbers the throws of its table, so that a guest's move request names the throw it
// answers and one that comes too early or too late is never applied to another. Each throw's
// number goes out as "THROW+N;" right before its "ZAR+", and to a newcomer right before the
// "PLAYERSTATUS+1;" of a move due; guests of older versions drop the unknown message. A guest that
// has been told a number asks for a move with "MOVE+C+P+N;".
inline constexpr std::string_view ThrowNumberPrefix = "THROW+";
inline constexpr std::int32_t FirstThrowNumber = 1;
inline constexpr std::int32_t LastThrowNumber = std::numeric_limits<std::int32_t>::max();

inline bool IsThrowNumber(std::int32_t number) {
    return number >= FirstThrowNumber && number <= LastThrowNumber;
}

// The number after `number`: the count begins again at the first after the last.
std::int32_t NextThrowNumber(std::int32_t number);

QByteArray WriteThrowNumber(std::int32_t number);
// A move request that answers throw `throwNumber`.
QByteArray WriteNumberedMove(PlayerColour colour, std::int32_t pawn, std::int32_t throwNumber);

} // namespace pulograd

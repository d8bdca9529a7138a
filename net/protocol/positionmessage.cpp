/*
 * Writes and reads the position of a running game as 38 decimal fields in one fixed order: pawns,
 * standings, die face, die colour. ReadPosition parses the fields into an array first, then fills
 * a NetworkPosition and returns it only if IsTablePosition accepts it. WritePosition makes no such
 * check, so its caller must pass a position that keeps those rules if ReadPosition is to accept
 * the message.
 */
#include "net/protocol/positionmessage.h"

#include "net/protocol/tablemessages.h"

#include <algorithm>

namespace pulograd {

namespace {

constexpr std::int32_t HomeRowSquares = 5;
constexpr std::int32_t HomeSlots = 4;
constexpr std::int32_t LastPlace = 3;

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

bool IsPawnPlace(const PawnPlace& place, std::int32_t number) {
    switch (place.state) {
    case Yard:
        return place.square == number;
    case Track:
        return InRange(place.square, 1, TrackLength);
    case HomeRow:
        return InRange(place.square, 1, HomeRowSquares);
    case Home:
        return InRange(place.square, 1, HomeSlots);
    default:
        // The state may be a plain number taken from a message, so one that matches no known state
        // is refused here.
        return false;
    }
}

} // namespace

QByteArray WritePosition(const NetworkPosition& position) {
    QByteArray message = AsBytes(PositionPrefix).toByteArray();
    const auto field = [&message](std::int32_t value, bool last = false) {
        message += QByteArray::number(value);
        message += last ? MessageEnd : FieldSeparator;
    };
    for (const PawnPlace& place : position.Pawns) {
        field(place.state);
        field(place.square);
    }
    for (const std::int32_t status : position.ColourStatus) {
        field(status);
    }
    field(position.DieFace);
    field(position.DieOwner, true);
    return message;
}

std::optional<NetworkPosition> ReadPosition(QByteArrayView fields) {
    std::array<std::int32_t, PositionFieldCount> numbers{};
    qsizetype start = 0;
    for (int i = 0; i < PositionFieldCount; ++i) {
        const qsizetype plus = fields.indexOf(FieldSeparator, start);
        // Index 37 is the last field. With a field too few the "+" runs out early, and with one
        // too many a "+" is still found at index 37; both fail the test below.
        const bool last = i + 1 == PositionFieldCount;
        // Every field but the last ends at a "+"; the last one ends the message.
        if (last != (plus < 0)) {
            return std::nullopt;
        }
        const qsizetype end = last ? fields.size() : plus;
        const std::optional<std::int32_t> number = ReadDecimal(fields.sliced(start, end - start));
        if (!number) {
            return std::nullopt;
        }
        numbers[static_cast<std::size_t>(i)] = *number;
        // Steps over the "+". Two in a row give an empty field, which ReadDecimal refuses.
        start = end + 1;
    }
    NetworkPosition position;
    auto next = numbers.begin();
    for (PawnPlace& place : position.Pawns) {
        place.state = *next++;
        place.square = *next++;
    }
    // The pawns used numbers 0 to 31; the standings are 32 to 35, the die 36 and 37.
    std::copy_n(next, position.ColourStatus.size(), position.ColourStatus.begin());
    next += static_cast<std::ptrdiff_t>(position.ColourStatus.size());
    position.DieFace = *next++;
    position.DieOwner = *next;
    if (!IsTablePosition(position)) {
        return std::nullopt;
    }
    return position;
}

bool IsTablePosition(const NetworkPosition& position) {
    for (std::size_t index = 0; index < position.Pawns.size(); ++index) {
        // Pawns come in groups of four, so index 5 has the number 5 % 4 + 1 = 2 and in its yard
        // must be on square 2.
        if (!IsPawnPlace(position.Pawns[index], static_cast<std::int32_t>(index % 4) + 1)) {
            return false;
        }
    }
    const bool standings =
        std::all_of(position.ColourStatus.begin(), position.ColourStatus.end(),
                    [](std::int32_t status) { return InRange(status, 0, LastPlace); });
    // Face and colour are judged together: a face of 0 beside a colour is refused, and so is a
    // face of 7.
    const bool die = (position.DieFace == 0 && position.DieOwner == NoColour) ||
                     (InRange(position.DieFace, 1, 6) && IsColour(position.DieOwner));
    return standings && die;
}

} // namespace pulograd

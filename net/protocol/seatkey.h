#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <string_view>

namespace pulograd {

// A seat key: 32 lowercase hexadecimal digits (128 bits) that the host gives a guest when it sits
// down, as "SEATKEY+K;" right after its user table. A guest that sits down again under the same
// name sends the key after its name in the join request, "Connect me+NAME", a zero byte, then
// "SEATKEY+K;", and takes its seat back even while the host still holds its old connection. A
// host of an older version reads the name up to the zero byte and drops the rest; a guest of an
// older version drops the unknown message.
inline constexpr std::string_view SeatKeyPrefix = "SEATKEY+";
inline constexpr qsizetype SeatKeyLength = 32;
// The longest key field of a join request, its ";" included.
inline constexpr qsizetype SeatKeyFieldLength =
    static_cast<qsizetype>(SeatKeyPrefix.size()) + SeatKeyLength + 1;

// Whether `key` is exactly SeatKeyLength lowercase hexadecimal digits.
bool IsSeatKey(QByteArrayView key);
QByteArray WriteSeatKey(const QByteArray& key);
// The join request with the key kept for this name; without a key, the plain request.
QByteArray WriteKeyedJoinRequest(const QString& playerName, const QByteArray& key);
// Compares two keys in a time that does not depend on where they differ.
bool SameSeatKey(QByteArrayView a, QByteArrayView b);

} // namespace pulograd

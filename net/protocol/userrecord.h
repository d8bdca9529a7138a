#pragma once

#include "game/colours.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace pulograd {

// One user at a network table, in the 32-byte form the table sends (little-endian): the name's
// length (0-20) at 0, its Windows-1251 bytes at 1, the colour at 24 (0 an onlooker, 1-4 the colour
// played), whether this is the player who opened the table at 28, and the acknowledgement flag,
// always 0, at 29. On the host's record the last two bytes, a gap to tables that do not use them,
// carry the seconds a person has for a move. Bytes past the name and the gaps are written as zeros.
struct UserRecord {
    static constexpr std::size_t Size = 32;
    static constexpr std::size_t NameCapacity = 20;

    std::uint8_t NameLength = 0;
    std::array<char, NameCapacity> NameBytes{};
    PlayerColour Colour = NoColour;
    std::uint8_t IsTableHost = 0;
    std::uint8_t Acknowledged = 0;
    // The seconds a person has for a move at this table (MinMoveSeconds..MaxMoveSeconds), told on
    // the host's record; 0 where the record does not tell.
    std::uint16_t MoveSeconds = 0;

    // The name as the table compares it: its Windows-1251 bytes.
    QByteArray Name() const;
    QString NameText() const;
    // Stores a name, cut to 20 bytes.
    void SetName(QByteArrayView name);
    void SetNameText(const QString& name);

    friend bool operator==(const UserRecord& a, const UserRecord& b) {
        return a.Name() == b.Name() && a.Colour == b.Colour && a.IsTableHost == b.IsTableHost &&
               a.Acknowledged == b.Acknowledged && a.MoveSeconds == b.MoveSeconds;
    }
};

inline constexpr std::int32_t MaxUsers = 10;
inline constexpr std::uint16_t MinMoveSeconds = 1;
inline constexpr std::uint16_t MaxMoveSeconds = 600;
inline constexpr std::size_t UserTableSize = UserRecord::Size * MaxUsers;

// The table's users in order of arrival, the host first; `Users` holds `UserCount` of them.
struct UserTable {
    std::array<UserRecord, MaxUsers> Users{};
    std::int32_t UserCount = 0;

    friend bool operator==(const UserTable& a, const UserTable& b) {
        if (a.UserCount != b.UserCount) {
            return false;
        }
        for (std::int32_t i = 0; i < a.UserCount && i < MaxUsers; ++i) {
            if (!(a.Users[i] == b.Users[i])) {
                return false;
            }
        }
        return true;
    }
};

// A name cut to what a record holds: at most 20 bytes.
QByteArray CutName(QByteArrayView name);

// The 320 bytes of all ten records.
QByteArray EncodeUsers(const std::array<UserRecord, MaxUsers>& users);

// The table from a count and the 320 bytes of its records, or nothing when the count lies outside
// 0-10, fewer than 320 bytes are given or a record in use holds a colour outside 0-4. Names longer
// than 20 bytes are cut; move seconds outside 1-600 read as 0 (not told); the records after the
// count are left empty.
std::optional<UserTable> DecodeUsers(std::int32_t count, QByteArrayView bytes);

} // namespace pulograd

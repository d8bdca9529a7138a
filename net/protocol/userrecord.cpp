/*
 * Converts between UserRecord values and the fixed 32-byte records that travel in a user table.
 * EncodeUsers and DecodeUsers share one set of offsets and work byte by byte, so the result
 * depends neither on the machine's byte order nor on the struct's layout in memory. Names pass
 * through CutName and SetName, which keep them within 20 bytes. DecodeUsers corrects an overlong
 * name or move seconds out of range, but refuses the whole table for a bad colour.
 */
#include "net/protocol/userrecord.h"

#include "net/protocol/windows1251.h"

#include <algorithm>

namespace pulograd {

namespace {

// The name takes bytes 1 to 20, which leaves 21 to 23 as a gap before the colour.
constexpr std::size_t NameOffset = 1;
constexpr std::size_t ColourOffset = 24;
constexpr std::size_t HostOffset = 28;
constexpr std::size_t AcknowledgedOffset = 29;
constexpr std::size_t MoveSecondsOffset = 30;

std::int32_t ReadInt32(const unsigned char* bytes) {
    // Each byte is widened to 32 unsigned bits before its shift, so a top byte of 0x80 or more
    // does not run into the sign bit of an int.
    const std::uint32_t value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                                std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
    return static_cast<std::int32_t>(value);
}

void WriteInt32(char* bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
}

} // namespace

QByteArray UserRecord::Name() const {
    // NameLength is a public field that may hold up to 255; the limit keeps the read inside
    // NameBytes.
    const auto length = std::min<std::size_t>(NameLength, NameCapacity);
    return QByteArray(NameBytes.data(), static_cast<qsizetype>(length));
}

QString UserRecord::NameText() const {
    return FromWindows1251(Name());
}

void UserRecord::SetName(QByteArrayView name) {
    const QByteArray cut = CutName(name);
    // Clears the tail that a longer earlier name would leave behind the new one.
    NameBytes.fill(0);
    std::copy(cut.begin(), cut.end(), NameBytes.begin());
    NameLength = static_cast<std::uint8_t>(cut.size());
}

void UserRecord::SetNameText(const QString& name) {
    SetName(ToWindows1251(name));
}

QByteArray CutName(QByteArrayView name) {
    return name.first(std::min<qsizetype>(name.size(), UserRecord::NameCapacity)).toByteArray();
}

QByteArray EncodeUsers(const std::array<UserRecord, MaxUsers>& users) {
    // Starting from zeros fills the gaps and the space after short names, which the loop below
    // does not write.
    QByteArray bytes(static_cast<qsizetype>(UserTableSize), '\0');
    char* record = bytes.data();
    for (const UserRecord& user : users) {
        const QByteArray name = user.Name();
        record[0] = static_cast<char>(name.size());
        std::copy(name.begin(), name.end(), record + NameOffset);
        WriteInt32(record + ColourOffset, user.Colour);
        record[HostOffset] = static_cast<char>(user.IsTableHost);
        record[AcknowledgedOffset] = static_cast<char>(user.Acknowledged);
        // Low byte first: 600 is 0x0258 and goes out as 0x58, 0x02.
        record[MoveSecondsOffset] = static_cast<char>(user.MoveSeconds & 0xFF);
        record[MoveSecondsOffset + 1] = static_cast<char>(user.MoveSeconds >> 8);
        record += UserRecord::Size;
    }
    return bytes;
}

std::optional<UserTable> DecodeUsers(std::int32_t count, QByteArrayView bytes) {
    if (count < 0 || count > MaxUsers || bytes.size() < static_cast<qsizetype>(UserTableSize)) {
        return std::nullopt;
    }
    UserTable table;
    table.UserCount = count;
    const auto* record = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::int32_t i = 0; i < count; ++i, record += UserRecord::Size) {
        UserRecord& user = table.Users[static_cast<std::size_t>(i)];
        // A length byte of 200 is read as 20, which keeps the name from running on into the
        // colour.
        const auto length = std::min<std::size_t>(record[0], UserRecord::NameCapacity);
        user.SetName(QByteArrayView(reinterpret_cast<const char*>(record + NameOffset),
                                    static_cast<qsizetype>(length)));
        user.Colour = ReadInt32(record + ColourOffset);
        user.IsTableHost = record[HostOffset];
        user.Acknowledged = record[AcknowledgedOffset];
        const auto seconds = static_cast<std::uint16_t>(record[MoveSecondsOffset] |
                                                        record[MoveSecondsOffset + 1] << 8);
        user.MoveSeconds = seconds >= MinMoveSeconds && seconds <= MaxMoveSeconds ? seconds : 0;
        // Only records below the count are looked at, so a stray colour in an unused one does not
        // refuse the table.
        if (user.Colour != NoColour && !IsColour(user.Colour)) {
            return std::nullopt;
        }
    }
    return table;
}

} // namespace pulograd

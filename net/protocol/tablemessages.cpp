/*
 * Builds the texts a table sends and holds the shared rules for numbers, field text and join
 * refusals. The writers put a prefix before their values; game messages also get a closing ";",
 * which join replies and the user table lack. Free text is cleaned first, so a typed ";" or "+"
 * cannot end or split a message. ReadDecimal is the reading counterpart for number fields, and
 * RejectJoin picks between two of the written replies.
 */
#include "net/protocol/tablemessages.h"

#include "net/protocol/chatcleaning.h"
#include "net/protocol/windows1251.h"

#include <algorithm>
#include <limits>

namespace pulograd {

namespace {

QByteArray Bytes(std::string_view text) {
    return AsBytes(text).toByteArray();
}

QByteArray NumberMessage(std::string_view prefix, std::int32_t value) {
    return Bytes(prefix) + QByteArray::number(value) + MessageEnd;
}

} // namespace

std::optional<std::int32_t> ReadDecimal(QByteArrayView text) {
    const bool negative = text.startsWith('-');
    const QByteArrayView digits = negative ? text.sliced(1) : text;
    // A lone "-" leaves no digits and is refused. The length limit also keeps the sum below from
    // overflowing: eleven digits fit easily in 64 bits.
    if (digits.isEmpty() || text.size() > MaxDecimalLength) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10 + (digit - '0');
    }
    value = negative ? -value : value;
    // The range is checked after the sign is applied, so "-2147483648" is accepted while
    // "2147483648" is not. Leading zeros pass: "007" gives 7.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

QString CleanFieldText(const QString& text) {
    QString clean = text;
    clean.removeIf(
        [](QChar c) { return c == QLatin1Char(MessageEnd) || c == QLatin1Char(FieldSeparator); });
    return clean;
}

QByteArray CleanFieldBytes(QByteArrayView bytes) {
    QByteArray clean = bytes.toByteArray();
    clean.removeIf([](char c) { return c == MessageEnd || c == FieldSeparator; });
    return clean;
}

QByteArray CleanJoinName(QByteArrayView bytes) {
    return CleanNameBytes(bytes);
}

QByteArray WriteGreeting() {
    return Bytes(Greeting);
}

QByteArray WriteJoinRequest(const QString& playerName) {
    // The name is encoded before it is cleaned, so its length limit counts the bytes that travel.
    return Bytes(JoinRequestPrefix) + CleanJoinName(ToWindows1251(playerName));
}

QByteArray WriteTableFull() {
    return Bytes(TableFullReply);
}

QByteArray WriteNameTaken() {
    return Bytes(NameTakenReply);
}

QByteArray WriteAccepted(const QString& tableName) {
    // Cleaning comes before the cut, so removed characters take up none of the 20 bytes.
    return Bytes(AcceptedPrefix) + CutName(ToWindows1251(CleanFieldText(tableName)));
}

QByteArray WriteUsersInfo(const UserTable& table) {
    // No ";" follows: the records are raw bytes, and the reader finds their end by the fixed size,
    // whatever the count says.
    return Bytes(UsersInfoPrefix) + QByteArray::number(table.UserCount) + FieldSeparator +
           EncodeUsers(table.Users);
}

QByteArray WriteGameStatus(PlayerColour colourToMove) {
    return NumberMessage(GameStatusPrefix, colourToMove);
}

QByteArray WritePlayerStatus(std::int32_t value) {
    return NumberMessage(PlayerStatusPrefix, value);
}

QByteArray WriteZar(std::int32_t value) {
    return NumberMessage(ZarPrefix, value);
}

QByteArray WriteChat(const QString& playerName, const QString& text) {
    // Only the name is cut here; the chat text keeps its length. With "+" removed from the name,
    // the first "+" after the prefix is the one that parts name and text.
    return Bytes(ChatPrefix) + CutName(ToWindows1251(CleanFieldText(playerName))) + FieldSeparator +
           ToWindows1251(CleanFieldText(text)) + MessageEnd;
}

QByteArray WriteMove(PlayerColour colour, std::int32_t pawn) {
    return Bytes(MovePrefix) + QByteArray::number(colour) + FieldSeparator +
           QByteArray::number(pawn) + MessageEnd;
}

QByteArray WriteRules(HouseRules rules) {
    return Bytes(RulesPrefix) + QByteArray::number(rules.Bits()) + MessageEnd;
}

QByteArray WritePause(bool paused) {
    return Bytes(PausePrefix) + (paused ? "1" : "0") + MessageEnd;
}

QByteArray WriteRulesConfirmed(HouseRules rules) {
    return Bytes(RulesConfirmedPrefix) + QByteArray::number(rules.Bits()) + MessageEnd;
}

std::optional<QByteArray> RejectJoin(const UserTable& table, QByteArrayView name) {
    // Tested before the name, so a full table answers "REJECT+TOOMANY" even to a name already
    // seated.
    if (table.UserCount >= MaxUsers) {
        return WriteTableFull();
    }
    // The name is cut before it is compared: a 25-byte name whose first 20 bytes equal a seated
    // user's name counts as taken.
    const QByteArray cut = CutName(name);
    if (cut.isEmpty()) {
        return WriteNameTaken();
    }
    for (std::int32_t i = 0; i < std::min(table.UserCount, MaxUsers); ++i) {
        if (SameName(table.Users[static_cast<std::size_t>(i)].Name(), cut)) {
            return WriteNameTaken();
        }
    }
    return std::nullopt;
}

} // namespace pulograd

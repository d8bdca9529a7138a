#pragma once

#include "game/colours.h"
#include "game/houserules.h"
#include "net/protocol/userrecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pulograd {

// The messages of a network table. Text is Windows-1251, numbers are decimal, fields are parted
// by "+". The join-phase messages have no terminator and travel one per read event; the game
// messages end with ";"; the user table follows its header as 320 raw bytes.

inline constexpr std::uint16_t TablePort = 46512;

inline constexpr std::string_view Greeting = "Welcome to Quorvane Server v0.99";
inline constexpr std::string_view JoinRequestPrefix = "Connect me+";
inline constexpr std::string_view TableFullReply = "REJECT+TOOMANY";
inline constexpr std::string_view NameTakenReply = "REJECT+USEREXISTS";
inline constexpr std::string_view AcceptedPrefix = "OK+";
inline constexpr std::string_view UsersInfoPrefix = "USERSINFO+";
inline constexpr std::string_view GameStatusPrefix = "GAMESTATUS+";
inline constexpr std::string_view PlayerStatusPrefix = "PLAYERSTATUS+";
inline constexpr std::string_view ZarPrefix = "ZAR+";
inline constexpr std::string_view ChatPrefix = "CHAT+";
inline constexpr std::string_view MovePrefix = "MOVE+";
inline constexpr std::string_view PositionPrefix = "POSITION+";
inline constexpr std::string_view RulesPrefix = "RULES+";
inline constexpr std::string_view RulesConfirmedPrefix = "RULESOK+";
// What the host sends every guest at least every ten seconds, so that a link that died is
// noticed by its unacknowledged data; it carries nothing and every guest drops it.
inline constexpr std::string_view AliveMessage = "ALIVE;";
// The host paused the whole table (1) or let it go on (0): every seat's board shows the pause
// meanwhile, and no throw and no clock runs.
inline constexpr std::string_view PausePrefix = "PAUSE+";
inline constexpr char FieldSeparator = '+';
inline constexpr char MessageEnd = ';';

// A text of the protocol viewed as the bytes it travels as.
inline QByteArrayView AsBytes(std::string_view text) {
    return QByteArrayView(text.data(), static_cast<qsizetype>(text.size()));
}

// The longest decimal a message may carry: a sign and the ten digits of a 32-bit number.
inline constexpr qsizetype MaxDecimalLength = 11;

// A decimal integer: an optional "-" and one or more digits, nothing else, within 32 bits.
std::optional<std::int32_t> ReadDecimal(QByteArrayView text);

// The text without ";" and "+", which would end or split a message: what names and chat texts
// are before they are written.
QString CleanFieldText(const QString& text);
QByteArray CleanFieldBytes(QByteArrayView bytes);
// A name a guest asks to join with, as the table keeps it: cleaned as above, without control
// characters, which would break the memo and the user list, without leading and trailing spaces,
// and cut to 20 bytes.
QByteArray CleanJoinName(QByteArrayView bytes);

// Names and table names travel cut to 20 bytes; names, table names and chat texts without ";" and
// "+".
QByteArray WriteGreeting();
QByteArray WriteJoinRequest(const QString& playerName);
QByteArray WriteTableFull();
QByteArray WriteNameTaken();
QByteArray WriteAccepted(const QString& tableName);
// The header, the count and "+", then the 320 bytes of all ten records.
QByteArray WriteUsersInfo(const UserTable& table);
QByteArray WriteGameStatus(PlayerColour colourToMove);
QByteArray WritePlayerStatus(std::int32_t value);
QByteArray WriteZar(std::int32_t value);
QByteArray WriteChat(const QString& playerName, const QString& text);
// "MOVE+", the colour, "+", the pawn's number, ";": a move asked for by a guest, or made at the
// table and told to every guest.
QByteArray WriteMove(PlayerColour colour, std::int32_t pawn);
// "RULES+", the house rules' bits, ";": the rules the table's next game, or the game on it, is
// played by, told by the host.
QByteArray WriteRules(HouseRules rules);
// "PAUSE+", 1 while the table is paused or 0 once it goes on, ";".
QByteArray WritePause(bool paused);
// "RULESOK+", the same bits, ";": a guest's answer that it plays by the rules told.
QByteArray WriteRulesConfirmed(HouseRules rules);

// The reply the host owes a join request from `name`: "REJECT+TOOMANY" when the table already has
// ten users, "REJECT+USEREXISTS" when a user has that name (compared after case folding) or the
// name is empty, which the join dialog never sends, else nothing: the guest may sit down.
std::optional<QByteArray> RejectJoin(const UserTable& table, QByteArrayView name);

} // namespace pulograd

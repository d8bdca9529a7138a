#include "net/protocol/tablemessages.h"
#include "net/protocol/windows1251.h"

#include <gtest/gtest.h>

namespace pulograd {
namespace {

// The greeting, the join request and its answers have no end mark, while the game and chat
// messages close with ";". An empty chat text still keeps both "+" signs, so the fields stay in
// their places.
TEST(TableMessagesTest, EveryMessageHasItsBytes) {
    const QString name = QString::fromUtf8("Иван");
    const QByteArray nameBytes = ToWindows1251(name);
    EXPECT_EQ(WriteGreeting(), QByteArray("Welcome to Quorvane Server v0.99"));
    EXPECT_EQ(WriteGreeting().size(), 32);
    EXPECT_EQ(WriteJoinRequest(name), "Connect me+" + nameBytes);
    EXPECT_EQ(WriteTableFull(), QByteArray("REJECT+TOOMANY"));
    EXPECT_EQ(WriteNameTaken(), QByteArray("REJECT+USEREXISTS"));
    EXPECT_EQ(WriteAccepted(QString::fromUtf8("Маса")), "OK+" + ToWindows1251("Маса"));
    EXPECT_EQ(WriteGameStatus(3), QByteArray("GAMESTATUS+3;"));
    EXPECT_EQ(WriteGameStatus(-1), QByteArray("GAMESTATUS+-1;"));
    EXPECT_EQ(WritePlayerStatus(0), QByteArray("PLAYERSTATUS+0;"));
    EXPECT_EQ(WritePlayerStatus(1), QByteArray("PLAYERSTATUS+1;"));
    EXPECT_EQ(WriteZar(6), QByteArray("ZAR+6;"));
    EXPECT_EQ(WriteChat(name, QString::fromUtf8("здрасти")),
              "CHAT+" + nameBytes + "+" + ToWindows1251(QString::fromUtf8("здрасти")) + ";");
    EXPECT_EQ(WriteChat(name, QString()), "CHAT+" + nameBytes + "+;");
}

TEST(TableMessagesTest, NamesTravelCutToTwentyBytes) {
    // Windows-1251 uses one byte for a Cyrillic letter, so the 24 letters are 24 bytes and the cut
    // drops the last four. Counted in UTF-8, the same limit would keep ten letters.
    const QString longName = QString::fromUtf8("Абвгдежзийклмнопрстуфхцч");
    const QByteArray cut = ToWindows1251(longName).first(20);
    EXPECT_EQ(WriteJoinRequest(longName), "Connect me+" + cut);
    EXPECT_EQ(WriteAccepted(longName), "OK+" + cut);
    EXPECT_EQ(WriteChat(longName, "x"), "CHAT+" + cut + "+x;");
}

TEST(TableMessagesTest, UsersInfoIsTheHeaderAndAllTenRecords) {
    UserTable table;
    table.UserCount = 2;
    table.Users[0].SetNameText(QString::fromUtf8("Домакин"));
    table.Users[0].Colour = Red;
    table.Users[0].IsTableHost = 1;
    table.Users[1].SetName("guest");
    table.Users[1].Colour = NoColour;
    table.Users[2].SetName("stale");
    table.Users[2].Colour = Blue;

    const QByteArray message = WriteUsersInfo(table);
    // The header "USERSINFO+2+" is 12 bytes and the ten records are 32 bytes each. A count of 10
    // would make the header one byte longer.
    ASSERT_EQ(message.size(), 12 + 320);
    EXPECT_TRUE(message.startsWith("USERSINFO+2+"));
    const QByteArray records = message.sliced(12);
    // The host's record: name length, name, colour (little-endian), host flag, acknowledged.
    EXPECT_EQ(records[0], 7);
    EXPECT_EQ(records.sliced(1, 7), ToWindows1251(QString::fromUtf8("Домакин")));
    // Covers the 13 unused bytes of the 20-byte name and the 3 filler bytes that bring the colour
    // to offset 24.
    EXPECT_EQ(records.sliced(8, 16), QByteArray(16, '\0'));
    EXPECT_EQ(records.sliced(24, 4), QByteArray("\x01\x00\x00\x00", 4));
    EXPECT_EQ(records[28], 1);
    EXPECT_EQ(records[29], 0);
    EXPECT_EQ(records.sliced(30, 2), QByteArray(2, '\0'));
    EXPECT_EQ(records[32], 5);
    EXPECT_EQ(records.sliced(33, 5), QByteArray("guest"));
    EXPECT_EQ(records[32 + 28], 0);
    // Records after the count still travel as they are.
    EXPECT_EQ(records.sliced(65, 5), QByteArray("stale"));
    EXPECT_EQ(records.sliced(64 + 24, 4), QByteArray("\x04\x00\x00\x00", 4));

    const std::optional<UserTable> read = DecodeUsers(2, records);
    ASSERT_TRUE(read);
    // The two tables differ in their third record, "stale" in one and empty in the other, yet they
    // must compare equal: equality looks no further than UserCount.
    EXPECT_EQ(*read, table);
    EXPECT_EQ(read->Users[0].NameText(), QString::fromUtf8("Домакин"));
    EXPECT_EQ(read->Users[2].Name(), QByteArray());
}

TEST(TableMessagesTest, DecodingUsersRejectsWhatCannotBeHeld) {
    // All ten records as zeros are acceptable, so the rejections below come from the one thing
    // changed in each call.
    const QByteArray records(320, '\0');
    EXPECT_TRUE(DecodeUsers(0, records));
    EXPECT_TRUE(DecodeUsers(10, records));
    EXPECT_FALSE(DecodeUsers(11, records));
    EXPECT_FALSE(DecodeUsers(-1, records));
    EXPECT_FALSE(DecodeUsers(1, records.first(319)));

    QByteArray badColour = records;
    // Offset 24 is the low byte of the first record's colour. Blue is 4, so 5 is the first value
    // past the colours.
    badColour[24] = 5;
    EXPECT_FALSE(DecodeUsers(1, badColour));
    // Four FF bytes read as a signed little-endian number give -1, which checks the lower end of
    // the range.
    badColour[24] = '\xFF';
    badColour[25] = '\xFF';
    badColour[26] = '\xFF';
    badColour[27] = '\xFF';
    EXPECT_FALSE(DecodeUsers(1, badColour));
    // Only the records in use count.
    EXPECT_TRUE(DecodeUsers(0, badColour));
}

TEST(TableMessagesTest, ANameLengthOverTwentyIsCut) {
    QByteArray records(320, 'n');
    records[0] = static_cast<char>(255);
    // Clears the colour, the flags and the seconds of the first record; left as letters, the
    // colour would have the record rejected before its name mattered. The filler at 21 to 23 stays
    // 'n', so a name read too far would show as more than twenty letters.
    records.replace(24, 8, QByteArray(8, '\0'));
    const std::optional<UserTable> read = DecodeUsers(1, records);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Users[0].Name(), QByteArray(20, 'n'));
    EXPECT_EQ(read->Users[0].NameLength, 20);
}

TEST(TableMessagesTest, ARecordsLastTwoBytesTellTheSecondsForAMoveWithinOneToSixHundred) {
    UserTable table;
    table.UserCount = 1;
    table.Users[0].SetName("host");
    table.Users[0].IsTableHost = 1;
    table.Users[0].MoveSeconds = 600;
    const QByteArray records = EncodeUsers(table.Users);
    // 600 is 0x0258, sent low byte first as 58 02.
    EXPECT_EQ(records.sliced(30, 2), QByteArray("\x58\x02", 2));
    EXPECT_EQ(DecodeUsers(1, records), table);

    // The two bytes as they arrive, and the seconds read from them: 0 where nothing is told.
    const std::pair<QByteArray, std::uint16_t> cases[] = {
        {QByteArray(2, '\0'), 0},        {QByteArray("\x01\x00", 2), 1},
        {QByteArray("\x1e\x00", 2), 30}, {QByteArray("\x58\x02", 2), 600},
        {QByteArray("\x59\x02", 2), 0},  {QByteArray("\xff\xff", 2), 0},
    };
    for (const auto& [bytes, seconds] : cases) {
        QByteArray told = records;
        told.replace(30, 2, bytes);
        const std::optional<UserTable> read = DecodeUsers(1, told);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Users[0].MoveSeconds, seconds) << bytes.toHex().toStdString();
    }
}

TEST(TableMessagesTest, DecimalNumbers) {
    // The lowest number is spelled as a subtraction because the minus sign is not part of a
    // literal and 2147483648 does not fit an int. One past the highest gives no value instead of
    // wrapping round.
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"0", 0},
        {"6", 6},
        {"-1", -1},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+3", std::nullopt},
        {" 3", std::nullopt},
        {"3 ", std::nullopt},
        {"3;", std::nullopt},
        {"$1F", std::nullopt},
        {"0x1F", std::nullopt},
        {"1.5", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ReadDecimal(QByteArrayView(text)), value) << text;
    }
}

TEST(TableMessagesTest, TheHostRejectsAFullTableAndATakenName) {
    UserTable table;
    table.UserCount = 2;
    table.Users[0].SetNameText(QString::fromUtf8("Домакин"));
    table.Users[0].IsTableHost = 1;
    table.Users[0].Colour = Green;
    table.Users[1].SetName("guest");
    EXPECT_FALSE(RejectJoin(table, "guest2"));
    // Names are compared after case folding.
    for (const QByteArray& taken :
         {QByteArray("guest"), QByteArray("Guest"), QByteArray("GUEST")}) {
        EXPECT_EQ(RejectJoin(table, taken), QByteArray("REJECT+USEREXISTS")) << taken.toStdString();
    }
    EXPECT_EQ(RejectJoin(table, ToWindows1251(QString::fromUtf8("Домакин"))),
              QByteArray("REJECT+USEREXISTS"));
    EXPECT_EQ(RejectJoin(table, ""), QByteArray("REJECT+USEREXISTS"));
    table.UserCount = 10;
    EXPECT_EQ(RejectJoin(table, "newcomer"), QByteArray("REJECT+TOOMANY"));
}

TEST(TableMessagesTest, AJoinNameIsKeptWithoutWhatWouldBreakAMessageOrALine) {
    // Unwanted characters go before the cut to twenty. The 21 bytes that start with two control
    // characters lose those and keep both exclamation marks; cut first, they would lose the last
    // one. The string with a zero byte inside needs its length of 18 given, or it would end at
    // "new".
    const struct {
        QByteArray asked;
        QByteArray kept;
    } cases[] = {
        {"guest", "guest"},
        {"a;b+c", "abc"},
        {QByteArray("tab\there\nnew\0zero\x7f", 18), "tabherenewzero"},
        {"\r\n\x01", ""},
        {"twenty-one characters", "twenty-one character"},
        {"\x01\x02twenty characters!!", "twenty characters!!"},
        {ToWindows1251(QString::fromUtf8("Жълтия")), ToWindows1251(QString::fromUtf8("Жълтия"))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanJoinName(c.asked), c.kept) << c.asked.toHex().constData();
    }
}

} // namespace
} // namespace pulograd

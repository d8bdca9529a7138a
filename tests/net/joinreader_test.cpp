/*
 * Checks how a guest reads the host's replies with JoinReader, and how the host reads and answers
 * a request with ReadJoinRequest and RejectJoin. JoinReader takes one Read as one reply: a text
 * must match whole, up to its first zero byte, and what follows in the same read is not given as a
 * second reply. A user table may be spread over several reads. Ignored stands both for a read that
 * means nothing and for a table that is not complete yet.
 */
#include "net/protocol/joinreader.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/windows1251.h"

#include <gtest/gtest.h>

namespace pulograd {
namespace {

using Kind = JoinReply::Kind;

UserTable TwoUsers() {
    UserTable table;
    table.UserCount = 2;
    table.Users[0].SetNameText(QString::fromUtf8("Домакин"));
    table.Users[0].IsTableHost = 1;
    table.Users[0].Colour = Green;
    table.Users[1].SetName("guest");
    return table;
}

TEST(JoinReaderTest, EachReplyOfTheHandshake) {
    JoinReader reader;
    EXPECT_EQ(reader.Read(WriteGreeting()).kind, Kind::Greeting);
    EXPECT_EQ(reader.Read(WriteTableFull()).kind, Kind::TableFull);
    EXPECT_EQ(reader.Read(WriteNameTaken()).kind, Kind::NameTaken);

    const JoinReply accepted = reader.Read(WriteAccepted(QString::fromUtf8("Маса 1")));
    EXPECT_EQ(accepted.kind, Kind::Accepted);
    EXPECT_EQ(accepted.TableName, QString::fromUtf8("Маса 1"));

    const JoinReply users = reader.Read(WriteUsersInfo(TwoUsers()));
    EXPECT_EQ(users.kind, Kind::UsersInfo);
    EXPECT_EQ(users.Table, TwoUsers());
}

TEST(JoinReaderTest, TextsThatDoNotMatchWholeAreIgnored) {
    // A leading zero byte leaves an empty text, and a greeting with "ZAR+1;" right behind it no
    // longer matches.
    for (const QByteArray& event :
         {QByteArray(), QByteArray("\0Welcome", 8), WriteGreeting() + "ZAR+1;",
          QByteArray("Welcome to Quorvane"), QByteArray("REJECT+TOOMANY!"), QByteArray("ok+table"),
          QByteArray("GAMESTATUS+1;")}) {
        JoinReader reader;
        EXPECT_EQ(reader.Read(event).kind, Kind::Ignored) << event.toStdString();
    }
}

TEST(JoinReaderTest, TheTextEndsAtTheFirstZeroByte) {
    JoinReader reader;
    EXPECT_EQ(reader.Read(WriteGreeting() + QByteArray("\0junk", 5)).kind, Kind::Greeting);
    const JoinReply accepted = reader.Read(QByteArray("OK+name\0rest", 12));
    EXPECT_EQ(accepted.TableName, "name");
}

TEST(JoinReaderTest, OkAloneStoresAnEmptyNameAndTheTableStillCompletesTheJoin) {
    JoinReader reader;
    const JoinReply accepted = reader.Read("OK+");
    EXPECT_EQ(accepted.kind, Kind::Accepted);
    EXPECT_TRUE(accepted.TableName.isEmpty());
    EXPECT_EQ(reader.Read(WriteUsersInfo(TwoUsers())).kind, Kind::UsersInfo);
}

TEST(JoinReaderTest, OkAndUsersInfoInOneReadAreOneOkWhoseNameRunsToTheFirstZero) {
    JoinReader reader;
    const QByteArray event = WriteAccepted("T") + WriteUsersInfo(TwoUsers());
    const JoinReply reply = reader.Read(event);
    EXPECT_EQ(reply.kind, Kind::Accepted);
    // The expected name is cut from the event itself, without the three bytes of "OK+", because it
    // takes in the table's header and the record bytes before the first zero.
    const QByteArray expected = event.first(event.indexOf('\0')).sliced(3);
    EXPECT_EQ(reply.TableName, FromWindows1251(expected));
    EXPECT_TRUE(reply.TableName.startsWith("TUSERSINFO+2+"));
}

TEST(JoinReaderTest, AMalformedUsersInfoHeaderIsIgnored) {
    const QByteArray records(320, '\0');
    // After "USERSINFO+2" a zero byte of the records stands where the second "+" belongs. 11 and
    // -1 can be read as numbers but are refused as counts.
    for (const QByteArray& header :
         {QByteArray("USERSINFO+"), QByteArray("USERSINFO+2"), QByteArray("USERSINFO+x+"),
          QByteArray("USERSINFO++"), QByteArray("USERSINFO+11+"), QByteArray("USERSINFO+-1+"),
          QByteArray("USERSINFO+99999999999+")}) {
        JoinReader reader;
        EXPECT_EQ(reader.Read(header + records).kind, Kind::Ignored) << header.toStdString();
        // The reader is not left waiting for the rest of a table.
        EXPECT_EQ(reader.Read(WriteGreeting()).kind, Kind::Greeting);
    }
}

TEST(JoinReaderTest, AUserTableSplitOverReadsIsHeldUntilItsLastByte) {
    const QByteArray message = WriteUsersInfo(TwoUsers());
    // The header "USERSINFO+2+" is 12 bytes and the records are 320, so 332 in all. The cuts fall
    // right after the header, one byte into the records, in their midst and one byte before the
    // end.
    for (const qsizetype cut : {12, 13, 100, 331}) {
        JoinReader reader;
        EXPECT_EQ(reader.Read(message.first(cut)).kind, Kind::Ignored) << cut;
        const JoinReply reply = reader.Read(message.sliced(cut));
        EXPECT_EQ(reply.kind, Kind::UsersInfo) << cut;
        EXPECT_EQ(reply.Table, TwoUsers());
    }
    JoinReader reader;
    EXPECT_EQ(reader.Read(message.first(20)).kind, Kind::Ignored);
    EXPECT_EQ(reader.Read(message.sliced(20, 200)).kind, Kind::Ignored);
    // 20 and 200 bytes are already in, so the next 112 complete the table, and the bytes behind
    // them do not spoil it.
    EXPECT_EQ(reader.Read(message.sliced(220) + "trailing bytes").kind, Kind::UsersInfo);
}

TEST(JoinReaderTest, AUserTableWithAColourNoSeatHasIsRejected) {
    UserTable table = TwoUsers();
    table.Users[1].Colour = 7;
    JoinReader reader;
    EXPECT_EQ(reader.Read(WriteUsersInfo(table)).kind, Kind::Ignored);
    // The refused table leaves nothing behind, so the next one is read from its own start.
    EXPECT_EQ(reader.Read(WriteUsersInfo(TwoUsers())).kind, Kind::UsersInfo);
}

TEST(JoinRequestTest, TheHostReadsTheNameCutToTwentyBytes) {
    EXPECT_EQ(ReadJoinRequest(WriteJoinRequest("Petar")), QByteArray("Petar"));
    // An empty name is still a request, unlike a text that does not start with the whole prefix,
    // which gives no value.
    EXPECT_EQ(ReadJoinRequest("Connect me+"), QByteArray());
    EXPECT_EQ(ReadJoinRequest("Connect me+" + QByteArray(50, 'x')), QByteArray(20, 'x'));
    EXPECT_EQ(ReadJoinRequest(QByteArray("Connect me+ab\0cd", 16)), QByteArray("ab"));
    EXPECT_FALSE(ReadJoinRequest("Connect me"));
    EXPECT_FALSE(ReadJoinRequest("CHAT+a+b;"));
    EXPECT_FALSE(ReadJoinRequest(QByteArray("\0Connect me+x", 13)));
}

TEST(JoinRequestTest, TheHostRejectsAFullTableAndATakenName) {
    UserTable table = TwoUsers();
    // Names are compared exactly, so "Guest" may join a table where "guest" already sits.
    EXPECT_FALSE(RejectJoin(table, "Guest"));
    EXPECT_EQ(RejectJoin(table, "guest"), QByteArray("REJECT+USEREXISTS"));
    EXPECT_EQ(RejectJoin(table, ToWindows1251(QString::fromUtf8("Домакин"))),
              QByteArray("REJECT+USEREXISTS"));
    // The count alone makes the table full; no further users are filled in. The name is a new one,
    // so a taken name cannot be the reason for the refusal.
    table.UserCount = 10;
    EXPECT_EQ(RejectJoin(table, "newcomer"), QByteArray("REJECT+TOOMANY"));
}

} // namespace
} // namespace pulograd

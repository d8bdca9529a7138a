/*
 * Checks that JoinStream finds the host's replies in a run of bytes, however the network splits or
 * joins them. Feed returns the replies that a piece completes; a valid user table completes the
 * join, and the bytes after it are kept until TakeGamePhaseBytes collects them. FeedPieces runs a
 * list of pieces through one stream and sums up the result in an Outcome, which ExpectJoined
 * compares with what the handshake holds. Bytes that form no reply are skipped.
 */
#include "net/protocol/joinstream.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/windows1251.h"

#include <gtest/gtest.h>

namespace pulograd {
namespace {

using Kind = JoinReply::Kind;

UserTable ThreeUsers() {
    UserTable table;
    table.UserCount = 3;
    table.Users[0].SetNameText(QString::fromUtf8("Домакин"));
    table.Users[0].IsTableHost = 1;
    table.Users[0].Colour = Red;
    table.Users[1].SetName("guest");
    table.Users[2].SetNameText(QString::fromUtf8("Гост"));
    table.Users[2].Colour = Blue;
    return table;
}

// What a host sends a joining guest, and the game messages that may follow at once.
const QByteArray Handshake =
    WriteGreeting() + WriteAccepted(QString::fromUtf8("Маса")) + WriteUsersInfo(ThreeUsers());
// These follow the user table without a gap, so a table end misjudged by one byte would show up
// here.
const QByteArray GameBytes = WriteGameStatus(Red) + WritePlayerStatus(0) + WriteZar(6);

// What one stream gave over all its pieces. Greetings are counted, so that one read twice is
// noticed; of several names or tables the last one stays.
struct Outcome {
    int greetings = 0;
    QString tableName;
    bool complete = false;
    UserTable users;
    QByteArray gameBytes;
};

Outcome FeedPieces(const std::vector<QByteArray>& pieces) {
    JoinStream stream;
    Outcome outcome;
    for (const QByteArray& piece : pieces) {
        for (const JoinReply& reply : stream.Feed(piece)) {
            outcome.greetings += reply.kind == Kind::Greeting;
            if (reply.kind == Kind::Accepted) {
                outcome.tableName = reply.TableName;
            }
            if (reply.kind == Kind::UsersInfo) {
                outcome.complete = true;
                outcome.users = reply.Table;
            }
        }
    }
    // Complete must agree with the replies: it is true exactly when a user table came out of Feed.
    EXPECT_EQ(stream.Complete(), outcome.complete);
    outcome.gameBytes = stream.TakeGamePhaseBytes();
    return outcome;
}

void ExpectJoined(const Outcome& outcome, const std::string& where) {
    EXPECT_EQ(outcome.greetings, 1) << where;
    EXPECT_EQ(outcome.tableName, QString::fromUtf8("Маса")) << where;
    EXPECT_TRUE(outcome.complete) << where;
    EXPECT_EQ(outcome.users, ThreeUsers()) << where;
    EXPECT_EQ(outcome.gameBytes, GameBytes) << where;
}

TEST(JoinStreamTest, EveryCutIntoTwoOrThreeReadsCompletesTheJoinAndKeepsTheGameBytes) {
    const QByteArray all = Handshake + GameBytes;
    for (qsizetype first = 0; first <= all.size(); ++first) {
        ExpectJoined(FeedPieces({all.first(first), all.sliced(first)}),
                     "cut at " + std::to_string(first));
    }
    // Steps of 7 and 3 thin out the pairs of cuts, as the loop above already tries each single
    // cut. The second cut starts at the first, which makes the middle piece empty.
    for (qsizetype first = 1; first < all.size(); first += 7) {
        for (qsizetype second = first; second <= all.size(); second += 3) {
            ExpectJoined(FeedPieces({all.first(first), all.sliced(first, second - first),
                                     all.sliced(second)}),
                         "cuts at " + std::to_string(first) + ", " + std::to_string(second));
        }
    }
}

TEST(JoinStreamTest, OneByteAtATimeCompletesTheJoin) {
    std::vector<QByteArray> bytes;
    for (const char byte : Handshake + GameBytes) {
        bytes.emplace_back(1, byte);
    }
    ExpectJoined(FeedPieces(bytes), "bytewise");
}

TEST(JoinStreamTest, ATableNameOfTwentyBytesEndsWhereTheUserTableBegins) {
    // This letter is one byte in Windows-1251, so twenty of them are twenty bytes. No end mark
    // follows the name, so the stream has to stop at the table's prefix, where JoinReader would
    // read on.
    const QString name = QString(20, QChar(u'ж'));
    const Outcome outcome =
        FeedPieces({WriteGreeting() + WriteAccepted(name) + WriteUsersInfo(ThreeUsers())});
    EXPECT_EQ(outcome.tableName, name);
    EXPECT_TRUE(outcome.complete);
}

TEST(JoinStreamTest, RejectionsAreReadInAnySplit) {
    for (const auto& [reply, kind] : {std::pair{WriteTableFull(), Kind::TableFull},
                                      std::pair{WriteNameTaken(), Kind::NameTaken}}) {
        const QByteArray all = WriteGreeting() + reply;
        for (qsizetype cut = 0; cut <= all.size(); ++cut) {
            JoinStream stream;
            std::vector<Kind> kinds;
            for (const QByteArray& piece : {all.first(cut), all.sliced(cut)}) {
                for (const JoinReply& read : stream.Feed(piece)) {
                    kinds.push_back(read.kind);
                }
            }
            // Wherever the cut falls, each reply comes out once and the greeting comes first.
            EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Greeting, kind})) << cut;
        }
    }
}

TEST(JoinStreamTest, StrayBytesAndBrokenUserTablesAreSkipped) {
    const QByteArray table = WriteUsersInfo(ThreeUsers());
    QByteArray badColour = table;
    // Spoils one byte of the first record: the 2 passes over the count digit and its "+", and the
    // 24 leads into the record. badColour is a copy, so table itself stays valid for the last
    // piece.
    badColour[static_cast<qsizetype>(UsersInfoPrefix.size()) + 2 + 24] = 9;
    for (const QByteArray& noise :
         {QByteArray("xyz"), QByteArray("\0\0", 2), QByteArray("USERSINFO+x+"),
          QByteArray("USERSINFO+11+"), QByteArray("USERSINFO+123456789012"), badColour,
          QByteArray("REJECT+NOTHING"), QByteArray("Welcome to")}) {
        // No acceptance is fed here, so the user table alone completes the join. The second noise
        // stands right before the table, which must be found even behind bytes that look like the
        // start of another reply.
        const Outcome outcome = FeedPieces({noise, WriteGreeting(), noise, table});
        EXPECT_TRUE(outcome.complete) << noise.toStdString();
        EXPECT_EQ(outcome.users, ThreeUsers()) << noise.toStdString();
        EXPECT_GE(outcome.greetings, 1) << noise.toStdString();
    }
}

TEST(JoinStreamTest, ALongRunOfNoiseIsSkippedAndTheJoinStillCompletes) {
    JoinStream stream;
    for (int i = 0; i < 100; ++i) {
        // Each piece ends like an acceptance, and the hundred of them make 100300 bytes.
        stream.Feed(QByteArray(1000, 'U') + "OK+");
    }
    EXPECT_FALSE(stream.Complete());
    std::vector<JoinReply> replies = stream.Feed(WriteUsersInfo(ThreeUsers()));
    ASSERT_FALSE(replies.empty());
    // Replies to the earlier "OK+" bytes may come first, so only the last one is checked.
    EXPECT_EQ(replies.back().kind, Kind::UsersInfo);
}

TEST(JoinStreamTest, BytesAfterTheJoinAllGoToTheGamePhase) {
    JoinStream stream;
    // The table lacks its last byte here, so the join is still open. The next piece brings that
    // byte together with the start of a game message, which must not be lost.
    stream.Feed(Handshake.first(Handshake.size() - 1));
    EXPECT_FALSE(stream.Complete());
    stream.Feed(Handshake.last(1) + "ZAR+");
    EXPECT_TRUE(stream.Feed("3;").empty());
    EXPECT_EQ(stream.TakeGamePhaseBytes(), "ZAR+3;");
    // Taking the bytes also empties the store, so a second call does not hand over the same
    // message again.
    EXPECT_TRUE(stream.TakeGamePhaseBytes().isEmpty());
}

TEST(JoinStreamTest, OkAloneGivesAnEmptyTableNameAndTheUserTableStillCompletesTheJoin) {
    // The name has no bytes of its own here, and the table's prefix in the next piece must not be
    // taken for one.
    const Outcome outcome = FeedPieces({WriteGreeting(), "OK+", WriteUsersInfo(ThreeUsers())});
    EXPECT_EQ(outcome.greetings, 1);
    EXPECT_TRUE(outcome.tableName.isEmpty());
    EXPECT_TRUE(outcome.complete);
    EXPECT_EQ(outcome.users, ThreeUsers());
}

} // namespace
} // namespace pulograd

#include "memorytable.h"
#include "net/protocol/hostreader.h"
#include "net/protocol/joinstream.h"
#include "net/protocol/seatkey.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/tablepassword.h"
#include "net/session/hostdoor.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace pulograd {
namespace {

using testing::MemoryTable;

TEST(TablePasswordTest, WhatIsTypedTravelsCleanAndCutAtACharactersEnd) {
    struct Case {
        const char* typed;
        QByteArray travels;
    };
    const QString sixtyThree(63, QLatin1Char('x'));
    const std::vector<Case> cases{
        {"", ""},
        {"тайна", QString::fromUtf8("тайна").toUtf8()},
        {"a+b;c", "abc"},
        {"a\tb\nc\rd\x7f", "abcd"},
        {"  spaces stay  ", "  spaces stay  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(TablePassword(QString::fromUtf8(c.typed)), c.travels);
    }
    // 64 bytes at most, never half a character.
    EXPECT_EQ(TablePassword(QString(70, QLatin1Char('x'))), QByteArray(64, 'x'));
    EXPECT_EQ(TablePassword(sixtyThree + QStringLiteral("я")), sixtyThree.toUtf8());
    EXPECT_EQ(TablePassword(QString(40, QChar(0x044F))), QString(32, QChar(0x044F)).toUtf8());
    EXPECT_EQ(TablePassword(QString::fromUtf8("\u0085x")), QByteArray("x"));
}

TEST(TablePasswordTest, OnlyTheSameBytesAreTheSamePassword) {
    EXPECT_TRUE(SamePassword("secret", "secret"));
    EXPECT_FALSE(SamePassword("secreT", "secret"));
    EXPECT_FALSE(SamePassword("secret ", "secret"));
    EXPECT_FALSE(SamePassword("", "secret"));
    EXPECT_TRUE(SamePassword("", ""));
}

TEST(TablePasswordTest, TheJoinRequestCarriesThePasswordAfterTheKey) {
    const QByteArray key(SeatKeyLength, 'a');
    EXPECT_EQ(WriteJoinRequestWithPassword(QStringLiteral("Ivan"), {}, {}),
              WriteJoinRequest(QStringLiteral("Ivan")));
    EXPECT_EQ(WriteJoinRequestWithPassword(QStringLiteral("Ivan"), key, {}),
              WriteKeyedJoinRequest(QStringLiteral("Ivan"), key));
    EXPECT_EQ(WriteJoinRequestWithPassword(QStringLiteral("Ivan"), {}, "pw"),
              QByteArray("Connect me+Ivan\0PASSWORD+pw;", 28));
    EXPECT_EQ(WriteJoinRequestWithPassword(QStringLiteral("Ivan"), key, "pw"),
              WriteKeyedJoinRequest(QStringLiteral("Ivan"), key) + "PASSWORD+pw;");
}

// How the host reads a request one byte a read event: the name, the key and the password, and
// whether it had to wait for the name's time to run out.
TEST(TablePasswordTest, TheHostReadsThePasswordWholeWhateverTheReadsThatCarryIt) {
    const QByteArray key(SeatKeyLength, 'a');
    const QByteArray longest(MaxPasswordLength, 'p');
    struct Case {
        const char* what;
        bool asked;
        QByteArray request;
        QByteArray key;
        QByteArray password;
        bool waited;
    };
    const std::vector<Case> cases{
        {"key and password", true, WriteJoinRequestWithPassword(QStringLiteral("Ivan"), key, "pw"),
         key, "pw", false},
        {"password alone", true, WriteJoinRequestWithPassword(QStringLiteral("Ivan"), {}, "pw"), "",
         "pw", false},
        {"the longest password", true,
         WriteJoinRequestWithPassword(QStringLiteral("Ivan"), key, longest), key, longest, false},
        // Once it is longer than a password can be, no more is waited for.
        {"too long a password", true,
         WriteKeyedJoinRequest(QStringLiteral("Ivan"), key) + "PASSWORD+" + longest + "p;", key, "",
         false},
        {"key alone at a table with a password", true,
         WriteKeyedJoinRequest(QStringLiteral("Ivan"), key), key, "", true},
        {"an older guest", true, WriteJoinRequest(QStringLiteral("Ivan")), "", "", true},
        {"key alone at a table without one", false,
         WriteKeyedJoinRequest(QStringLiteral("Ivan"), key), key, "", false},
        {"password at a table without one", false,
         WriteJoinRequestWithPassword(QStringLiteral("Ivan"), key, "pw"), key, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostReader reader;
        reader.SetPasswordAsked(c.asked);
        std::optional<QByteArray> name;
        for (qsizetype i = 0; i < c.request.size() && !name; ++i) {
            name = reader.ReadJoinRequest(QByteArrayView(c.request).sliced(i, 1), 0);
        }
        EXPECT_EQ(!name, c.waited);
        if (!name) {
            name = reader.JoinRequestDue(HostReader::JoinNameWait);
        }
        EXPECT_EQ(name, QByteArray("Ivan"));
        EXPECT_EQ(reader.SeatKey(), c.key);
        EXPECT_EQ(reader.Password(), c.password);
    }
}

// The reply a guest reads for a join at a table whose password is "secret".
std::vector<JoinReply::Kind> Replies(MemoryTable& table, const QByteArray& request) {
    const ConnectionId connection = table.Connect();
    table.hostLink->Take(connection);
    table.host.session.ClientRead(connection, request);
    table.Advance(HostReader::JoinNameWait + 10);
    table.Advance(TNetwork::UsersInfoPause + 10);
    JoinStream stream;
    std::vector<JoinReply::Kind> kinds;
    for (const JoinReply& reply : stream.Feed(table.hostLink->Take(connection))) {
        kinds.push_back(reply.kind);
    }
    return kinds;
}

TEST(TablePasswordTest, ATableWithAPasswordSeatsOnlyThoseWhoGiveIt) {
    MemoryTable table(1, {}, "secret");
    using Kind = JoinReply::Kind;
    const std::vector<Kind> refused{Kind::WrongPassword};
    const std::vector<Kind> seated{Kind::Accepted, Kind::UsersInfo};
    EXPECT_EQ(Replies(table, WriteJoinRequestWithPassword(QStringLiteral("Wrong"), {}, "Secret")),
              refused);
    EXPECT_EQ(Replies(table, WriteJoinRequestWithPassword(QStringLiteral("None"), {}, {})),
              refused);
    // An older guest sends no password at all.
    EXPECT_EQ(Replies(table, WriteJoinRequest(QStringLiteral("Old"))), refused);
    EXPECT_EQ(table.host.session.Users().UserCount, 1);
    EXPECT_EQ(Replies(table, WriteJoinRequestWithPassword(QStringLiteral("Ivan"), {}, "secret")),
              seated);
    EXPECT_EQ(table.host.session.Users().UserCount, 2);
    // Nothing of the password reaches the memo.
    for (const QString& line : table.host.ui.lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("secret"))) << line.toStdString();
    }
}

TEST(TablePasswordTest, ATableWithoutAPasswordSeatsEveryoneAsBefore) {
    MemoryTable table;
    EXPECT_GE(table.Join(QStringLiteral("Ivan")), 0);
    const std::vector<JoinReply::Kind> seated{JoinReply::Kind::Accepted,
                                              JoinReply::Kind::UsersInfo};
    EXPECT_EQ(Replies(table, WriteJoinRequestWithPassword(QStringLiteral("Mila"), {}, "any")),
              seated);
}

TEST(TablePasswordTest, AGuestComingBackWithItsKeyGivesThePasswordToo) {
    MemoryTable table(1, {}, "secret");
    const int ivan = table.Join(QStringLiteral("Ivan"), false, {}, "secret");
    ASSERT_GE(ivan, 0);
    table.Pump();
    const QByteArray key = table.guests[static_cast<std::size_t>(ivan)]->session.SeatKey();
    ASSERT_TRUE(IsSeatKey(key));
    // Its old connection still open: the key without the password takes nothing.
    EXPECT_EQ(table.Join(QStringLiteral("Ivan"), false, key, "guess"), -1);
    EXPECT_EQ(table.Join(QStringLiteral("Ivan"), false, key), -1);
    EXPECT_FALSE(table.hostLink->closed.contains(table.connections[0]));
    // With both, the seat is taken back and the stale connection closed.
    EXPECT_GE(table.Join(QStringLiteral("Ivan"), false, key, "secret"), 0);
    EXPECT_TRUE(table.hostLink->closed.contains(table.connections[0]));
    EXPECT_EQ(table.host.session.Users().UserCount, 2);
}

// A refused password counts like any refused join: the connection waits out its time limit,
// so one address cannot try more than two at a time.
TEST(TablePasswordTest, WrongPasswordsFromOneAddressWaitAndFillItsPlacesAtTheDoor) {
    std::int64_t clock = 0;
    struct Log {
        std::map<ConnectionId, QByteArray> sent;
        std::set<ConnectionId> closed;
    } log;
    struct Link : HostLink {
        explicit Link(Log& log) : log(log) {}
        void Send(ConnectionId connection, const QByteArray& bytes) override {
            log.sent[connection] += bytes;
        }
        void Close(ConnectionId connection) override { log.closed.insert(connection); }
        QByteArray PeerAddress(ConnectionId) const override { return "192.0.2.9"; }
        Log& log;
    };
    HostDoor door;
    door.SetClock([&] { return clock; });
    door.SetPassword("secret");
    door.Open(std::make_unique<Link>(log));
    std::vector<QByteArray> asked;
    door.OnJoinRequest = [&](ConnectionId, const QByteArray& name, const QByteArray&) {
        asked.push_back(name);
    };
    for (const ConnectionId connection : {ConnectionId{1}, ConnectionId{2}}) {
        door.Connected(connection);
        door.Read(connection, WriteJoinRequestWithPassword(QStringLiteral("Ivan"), {}, "guess"));
        EXPECT_TRUE(log.sent[connection].endsWith("REJECT+PASSWORD"));
    }
    door.Connected(3);
    EXPECT_TRUE(log.closed.contains(3));
    EXPECT_TRUE(asked.empty());
    clock += HostDoor::JoinTimeLimit;
    door.Tick();
    EXPECT_TRUE(log.closed.contains(1) && log.closed.contains(2));
    door.Connected(4);
    door.Read(4, WriteJoinRequestWithPassword(QStringLiteral("Ivan"), {}, "secret"));
    EXPECT_EQ(asked, std::vector<QByteArray>{"Ivan"});
    door.Close();
}

} // namespace
} // namespace pulograd

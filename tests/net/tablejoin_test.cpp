/*
 * Drives the guest's side of joining a table against a host played by hand over loopback TCP. An
 * attempt begins with Start, waits for the host's greeting, sends its join request and then takes
 * the reply that lets it in or turns it away. The raw socket writes those replies, so a test
 * decides how the bytes are split and when the connection ends. LoggedJoin keeps the client, the
 * attempt and a record of its callbacks together, which lets a test check the final status and
 * also how often it was reported.
 */
#include "loopback.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/windows1251.h"
#include "net/session/tablejoin.h"
#include "net/sockets/simpletcpclient.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pulograd {
namespace {

using testing::RawListener;
using testing::RawSocket;
using testing::WaitFor;
using namespace std::chrono_literals;

const QString Loopback = QStringLiteral("127.0.0.1");

// Serves both as the table the host sends and as the value expected back from the guest, so the
// two sides of the comparison cannot drift apart.
UserTable TwoUsers() {
    UserTable table;
    table.UserCount = 2;
    table.Users[0].SetNameText(QString::fromUtf8("Домакин"));
    table.Users[0].IsTableHost = 1;
    table.Users[1].SetNameText(QString::fromUtf8("Гост"));
    return table;
}

// A join attempt whose progress is written down.
struct LoggedJoin {
    // Declared before the attempt, which is built on a reference to it: members are destroyed in
    // reverse order, so the client outlives the attempt that uses it.
    TSimpleTCPClient client;
    TableJoin join{client};
    std::vector<QString> texts;
    std::vector<std::int32_t> finishes;

    // The callbacks capture this object's address, so a LoggedJoin must stay where it was made.
    // The status is noted at the moment of the report, and a second report would show as a second
    // entry in finishes.
    LoggedJoin() {
        join.OnStatusText = [this](const QString& text) { texts.push_back(text); };
        join.OnFinished = [this] { finishes.push_back(join.JoinStatus()); };
    }
    // Stays false for a cancelled attempt as well, because cancelling leaves the status at
    // Pending.
    bool Finished() const { return join.JoinStatus() != TableJoin::Pending; }
};

// The host's side by hand: accepts the guest and reads its join request.
RawSocket AcceptAndGreet(RawListener& listener, const QByteArray& greeting) {
    // Accept is asked again until it yields a valid socket. On a timeout the expectation fails but
    // the invalid socket is still returned, since an assertion that returns early cannot be used
    // in a function with a result.
    RawSocket host;
    EXPECT_TRUE(WaitFor([&] { return (host = listener.Accept()).Valid(); }));
    host.Send(greeting);
    return host;
}

// TCP may deliver the request in several parts, so they are gathered until at least size bytes are
// here. More may come back than asked for, which is why comparing the result with the exact
// request also catches extra bytes. A size of 1 just waits until the request has begun to arrive.
QByteArray ReadRequest(RawSocket& host, qsizetype size) {
    QByteArray request;
    EXPECT_TRUE(WaitFor([&] {
        request += host.Receive();
        return request.size() >= size;
    }));
    return request;
}

TEST(TableJoinTest, JoinsHoweverTheHostSplitsOrMergesItsReplies) {
    const QByteArray accepted = WriteAccepted(QString::fromUtf8("Маса"));
    const QByteArray users = WriteUsersInfo(TwoUsers());
    const QByteArray game = WriteGameStatus(Red) + WritePlayerStatus(0);
    struct Case {
        const char* name;
        std::vector<QByteArray> afterRequest;
    };
    // The accepted reply ends with the table's name and has no closing ";", so a cut inside the
    // name gives the guest no sign that more is to come.
    const QByteArray replies = accepted + users + game;
    std::vector<QByteArray> bytewise;
    for (const char byte : replies) {
        bytewise.emplace_back(1, byte);
    }
    // The third case cuts at bytes 5 and 45. "OK+" takes 3 bytes, so the first piece ends after
    // two of the name's four letters. The name ends at 7 and the 12-byte users header at 19, so
    // the second piece ends 26 bytes into the first record, halfway through its four-byte colour.
    for (const Case& c :
         {Case{"one message per send", {accepted, users, game}}, Case{"all merged", {replies}},
          Case{"cut inside the table's name and the records",
               {replies.first(5), replies.sliced(5, 40), replies.sliced(45)}},
          Case{"one byte per send", bytewise}}) {
        RawListener listener;
        LoggedJoin guest;
        guest.join.Start(Loopback, listener.Port(), QString::fromUtf8("Гост"));
        // Every read of the guest is counted on its way to the attempt.
        qsizetype received = 0;
        std::int32_t reads = 0;
        // The handler already in place is kept and called from the new one; replacing it outright
        // would cut the attempt off from its input.
        const TSimpleTCPClientIOEvent read = guest.client.OnRead;
        guest.client.OnRead = [&](TCustomSimpleSocket* socket, const QByteArray& bytes) {
            received += bytes.size();
            ++reads;
            read(socket, bytes);
        };
        RawSocket host = AcceptAndGreet(listener, WriteGreeting());
        const QByteArray request = WriteJoinRequest(QString::fromUtf8("Гост"));
        EXPECT_EQ(ReadRequest(host, request.size()), request) << c.name;
        // The greeting has to be counted in full before readsBefore is taken, or a late part of it
        // would be mistaken for a reply.
        ASSERT_TRUE(WaitFor([&] { return received == WriteGreeting().size(); })) << c.name;
        // Each piece is read before the next is sent, so each comes in a read of its own.
        const std::int32_t readsBefore = reads;
        for (const QByteArray& piece : c.afterRequest) {
            const qsizetype expected = received + piece.size();
            host.Send(piece);
            ASSERT_TRUE(WaitFor([&] { return received == expected; })) << c.name;
        }
        // Proves that the split really happened: had two pieces been merged into one read, the
        // case would pass without testing what its name says.
        EXPECT_EQ(reads - readsBefore, static_cast<std::int32_t>(c.afterRequest.size())) << c.name;
        ASSERT_TRUE(WaitFor([&] { return guest.Finished(); })) << c.name;
        EXPECT_EQ(guest.join.JoinStatus(), TableJoin::Joined) << c.name;
        EXPECT_EQ(guest.join.JoinedTableName(), QString::fromUtf8("Маса")) << c.name;
        EXPECT_EQ(guest.join.Users(), TwoUsers()) << c.name;
        // The game messages that came with or right after the table are kept for the session.
        EXPECT_EQ(guest.join.GamePhaseBytes(), game) << c.name;
        EXPECT_EQ(guest.texts, (std::vector<QString>{QString::fromUtf8("Пробвам да вляза..."),
                                                     QString::fromUtf8("Влизам...")}))
            << c.name;
        // One entry means the end was reported once, however many reads followed it.
        EXPECT_EQ(guest.finishes, std::vector<std::int32_t>{TableJoin::Joined}) << c.name;
        EXPECT_TRUE(guest.client.Connected()) << c.name;
    }
}

// The first 7 bytes are just "Welcome". The pause lets them be read on their own, and the exact
// request afterwards shows that the half greeting did not set off a request of its own. No game
// messages follow here, so the users' records are enough to complete the join.
TEST(TableJoinTest, TheGreetingMayComeInPiecesOrWithTheReplies) {
    RawListener listener;
    LoggedJoin guest;
    guest.join.Start(Loopback, listener.Port(), QStringLiteral("guest"));
    RawSocket host = AcceptAndGreet(listener, WriteGreeting().first(7));
    testing::Settle(50ms);
    host.Send(WriteGreeting().sliced(7));
    const QByteArray request = WriteJoinRequest(QStringLiteral("guest"));
    EXPECT_EQ(ReadRequest(host, request.size()), request);
    host.Send(WriteAccepted("T") + WriteUsersInfo(TwoUsers()));
    ASSERT_TRUE(WaitFor([&] { return guest.Finished(); }));
    EXPECT_EQ(guest.join.JoinStatus(), TableJoin::Joined);
    EXPECT_EQ(guest.join.JoinedTableName(), "T");
}

TEST(TableJoinTest, TheJoinRequestCarriesTheNameWithoutSeparatorsCutToTwentyCharacters) {
    RawListener listener;
    LoggedJoin guest;
    // Separators go first and the cut comes second. The 36 typed characters become 34, of which 4
    // + 16 are kept; cutting first would keep 6 + 14 and leave just 18 once the separators were
    // gone.
    const QString typed = QString::fromUtf8("Ко;ле+") + QString(30, QChar(u'я'));
    guest.join.Start(Loopback, listener.Port(), typed);
    const QString sent = QString::fromUtf8("Коле") + QString(16, QChar(u'я'));
    EXPECT_EQ(guest.join.PlayerName(), sent);
    RawSocket host = AcceptAndGreet(listener, WriteGreeting());
    const QByteArray request = "Connect me+" + ToWindows1251(sent);
    EXPECT_EQ(ReadRequest(host, request.size()), request);
}

TEST(TableJoinTest, FailuresEndTheAttemptWithTheirCodes) {
    for (const auto& [reply, status] : {std::pair{WriteTableFull(), TableJoin::TableFull},
                                        std::pair{WriteNameTaken(), TableJoin::NameTaken}}) {
        RawListener listener;
        LoggedJoin guest;
        guest.join.Start(Loopback, listener.Port(), QStringLiteral("guest"));
        RawSocket host = AcceptAndGreet(listener, WriteGreeting());
        ReadRequest(host, 1);
        host.Send(reply);
        ASSERT_TRUE(WaitFor([&] { return guest.Finished(); }));
        EXPECT_EQ(guest.join.JoinStatus(), status);
    }

    // The host closes the connection before the join is complete.
    {
        RawListener listener;
        LoggedJoin guest;
        guest.join.Start(Loopback, listener.Port(), QStringLiteral("guest"));
        RawSocket host = AcceptAndGreet(listener, WriteGreeting());
        // The whole request is read before closing, because closing a socket with unread input can
        // send a reset instead of an orderly end, and the guest could then see a socket error.
        ReadRequest(host, WriteJoinRequest(QStringLiteral("guest")).size());
        host.Close();
        ASSERT_TRUE(WaitFor([&] { return guest.Finished(); }));
        EXPECT_EQ(guest.join.JoinStatus(), TableJoin::ConnectionClosed);
    }

    // Nobody listens: the connect fails as a socket error.
    {
        const testing::RefusingPort refusing;
        LoggedJoin guest;
        guest.join.Start(Loopback, refusing.Port(), QStringLiteral("guest"));
        ASSERT_TRUE(WaitFor([&] { return guest.Finished(); }));
        EXPECT_EQ(guest.join.JoinStatus(), TableJoin::SocketFailed);
    }

    // A name that does not resolve.
    {
        LoggedJoin guest;
        // A DNS label holds at most 63 characters and the .invalid domain is reserved, so the
        // 64-letter name fails even where a resolver answers for unknown names.
        guest.join.Start(QString(64, 'x') + QStringLiteral(".invalid"), 1, QStringLiteral("guest"));
        ASSERT_TRUE(WaitFor([&] { return guest.Finished(); }));
        EXPECT_EQ(guest.join.JoinStatus(), TableJoin::HostNotFound);
    }
}

TEST(TableJoinTest, AHostThatGreetsButNeverAnswersIsLeftAtTheAttemptsOwnTimeLimit) {
    RawListener listener;
    LoggedJoin guest;
    QElapsedTimer clock;
    clock.start();
    guest.join.Start(Loopback, listener.Port(), QStringLiteral("guest"));
    RawSocket host = AcceptAndGreet(listener, WriteGreeting());
    const QByteArray request = WriteJoinRequest(QStringLiteral("guest"));
    EXPECT_EQ(ReadRequest(host, request.size()), request);
    // The wait must be longer than the attempt's own limit, so that it is the attempt that gives
    // up and not the test.
    ASSERT_TRUE(WaitFor([&] { return guest.Finished(); }, 2 * 60s));
    // Qt's coarse timers may fire up to a twentieth of their interval early.
    EXPECT_GE(clock.elapsed(), TableJoin::JoinTimeoutMs * 19 / 20);
    EXPECT_EQ(guest.finishes, std::vector<std::int32_t>{TableJoin::SocketFailed});
    EXPECT_FALSE(guest.client.Connected());
    EXPECT_TRUE(WaitFor([&] { return host.PeerClosed(); }));
}

TEST(TableJoinTest, ACancelledAttemptClosesTheConnectionAndReportsNothing) {
    RawListener listener;
    LoggedJoin guest;
    guest.join.Start(Loopback, listener.Port(), QStringLiteral("guest"));
    RawSocket host = AcceptAndGreet(listener, WriteGreeting());
    guest.join.Cancel();
    EXPECT_TRUE(WaitFor([&] { return host.PeerClosed(); }));
    // Gives a report that is still queued time to arrive before finishes is checked for being
    // empty.
    testing::Settle(50ms);
    EXPECT_EQ(guest.join.JoinStatus(), TableJoin::Pending);
    EXPECT_TRUE(guest.finishes.empty());
    EXPECT_FALSE(guest.client.Connected());
}

TEST(TableJoinTest, ASecondStartBeginsAFreshAttempt) {
    RawListener first;
    RawListener second;
    LoggedJoin guest;
    guest.join.Start(Loopback, first.Port(), QStringLiteral("guest"));
    RawSocket refused = AcceptAndGreet(first, WriteGreeting());
    ReadRequest(refused, 1);
    refused.Send(WriteNameTaken());
    ASSERT_TRUE(WaitFor([&] { return guest.Finished(); }));

    guest.join.Start(Loopback, second.Port(), QStringLiteral("other"));
    // The status must be back at Pending as soon as Start returns; otherwise the refusal from the
    // first host would still be showing.
    EXPECT_EQ(guest.join.JoinStatus(), TableJoin::Pending);
    RawSocket host = AcceptAndGreet(second, WriteGreeting());
    ReadRequest(host, 1);
    host.Send(WriteAccepted("T") + WriteUsersInfo(TwoUsers()));
    ASSERT_TRUE(WaitFor([&] { return guest.join.JoinStatus() == TableJoin::Joined; }));
    EXPECT_EQ(guest.join.PlayerName(), "other");
}

} // namespace
} // namespace pulograd

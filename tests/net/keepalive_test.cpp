#include "innamespace.h"
#include "loopback.h"
#include "memorytable.h"
#include "net/session/tablejoin.h"
#include "net/sockets/guestsocket.h"
#include "net/sockets/hostsockets.h"
#include "net/sockets/keepalive.h"
#include "net/sockets/simpletcpclient.h"
#include "players/pawnchooser.h"

#include <QElapsedTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace pulograd {
namespace {

using testing::InOwnNamespace;
using testing::RecordingTableUi;
using testing::RunInOwnNamespaces;
using testing::RunToEnd;
using testing::WaitFor;
using namespace std::chrono_literals;

// A failed read gives -1, which differs from the timings a test asks for, so it shows up as a
// mismatch instead of passing unnoticed.
std::int32_t Option(int socket, int level, int name) {
    int value = -1;
    socklen_t length = sizeof value;
    if (::getsockopt(socket, level, name, &value, &length) != 0) {
        return -1;
    }
    return value;
}

// The keep-alive a socket has, as the system reports it.
KeepAlive KeepAliveOf(int socket) {
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value; the timings are read even when this fails.
    EXPECT_EQ(Option(socket, SOL_SOCKET, SO_KEEPALIVE), 1);
    return {Option(socket, IPPROTO_TCP, TCP_KEEPIDLE), Option(socket, IPPROTO_TCP, TCP_KEEPINTVL),
            Option(socket, IPPROTO_TCP, TCP_KEEPCNT),
            Option(socket, IPPROTO_TCP, TCP_USER_TIMEOUT)};
}

// Compared field by field so that a failure names the timing that differs.
void ExpectSame(const KeepAlive& seen, const KeepAlive& wanted) {
    EXPECT_EQ(seen.IdleSeconds, wanted.IdleSeconds);
    EXPECT_EQ(seen.IntervalSeconds, wanted.IntervalSeconds);
    EXPECT_EQ(seen.Probes, wanted.Probes);
    EXPECT_EQ(seen.UserTimeoutMs, wanted.UserTimeoutMs);
}

TEST(KeepAliveTest, TheTablesTimingsEndAVanishedConnectionWithinTwoMinutes) {
    const KeepAlive table;
    // The longest silence is the idle time plus one interval for each probe: {7, 3, 4} would give
    // 7 + 3 * 4 = 19 seconds.
    EXPECT_LT(table.IdleSeconds + table.IntervalSeconds * table.Probes, 120);
    EXPECT_LT(table.UserTimeoutMs, 120000);
    EXPECT_GE(table.IdleSeconds, 10) << "probing a quiet table more often is noise";
}

TEST(KeepAliveTest, TheHostsAcceptedSocketsAndTheGuestsSocketProbeWithTheTimingsGiven) {
    // The second set has four different numbers, none of them shared, so two options set in each
    // other's place would be caught.
    for (const KeepAlive& wanted : {KeepAlive{}, KeepAlive{7, 3, 4, 25000}}) {
        HostSockets host;
        host.SetKeepAlive(wanted);
        ASSERT_TRUE(host.Listen(0));
        ConnectionId accepted = 0;
        host.OnOpened = [&](ConnectionId id) { accepted = id; };

        auto client = std::make_unique<TSimpleTCPClient>();
        client->SetHost(QStringLiteral("127.0.0.1"));
        client->SetPort(host.Port());
        client->SetConnected(true);
        // Both ends are awaited: the system can complete the client's connection before the host
        // has accepted its side.
        ASSERT_TRUE(WaitFor([&] { return client->Connected() && accepted != 0; }));
        // The handle is read before the move below, which leaves client empty.
        const int guestSocket = client->SocketHandle();
        GuestSocket guest(std::move(client), wanted);

        ExpectSame(KeepAliveOf(host.SocketOf(accepted)), wanted);
        ExpectSame(KeepAliveOf(guestSocket), wanted);
    }
}

// A host and a guest whose sessions sit at a table over loopback, with the keep-alive given.
struct SocketSeat {
    NullBoardView view;
    HeadlessWindow window;
    QtDieKeys keys{5};
    Game game{view, window, MakeComputerPlayer};
    std::unique_ptr<RecordingTableUi> ui;
    std::unique_ptr<TNetwork> session;
    bool ended = false;

    SocketSeat(std::unique_ptr<RecordingTableUi> shown, const KeepAlive& keepAlive)
        : ui(std::move(shown)) {
        game.SetDieKeys(keys);
        game.FormShow(5);
        session = std::make_unique<TNetwork>(game, *ui);
        session->SetKeepAlive(keepAlive);
        session->OnEnded = [this] { ended = true; };
    }
};

class JoiningUi : public RecordingTableUi {
  public:
    explicit JoiningUi(std::uint16_t port) : port_(port) {}
    bool JoinTable(TableJoin& join) override {
        join.Start(QStringLiteral("127.0.0.1"), port_, QStringLiteral("guest"));
        // Waits while the join is Pending, processing events so that it can proceed; a join that
        // ends in any state but Joined, or outlasts the wait, gives false.
        return WaitFor([&] { return join.JoinStatus() != TableJoin::Pending; }) &&
               join.JoinStatus() == TableJoin::Joined;
    }

  private:
    std::uint16_t port_;
};

// Sits `guest` down at the table `host` opened, gives it yellow and starts a game.
void SitDownWithYellowAndStart(SocketSeat& host, SocketSeat& guest) {
    guest.session->Create(2, host.session->ListeningPort());
    ASSERT_EQ(guest.session->NetworkMode(), 2);
    ASSERT_TRUE(WaitFor([&] { return host.session->Users().UserCount == 2; }));
    host.session->ColourClick(2, Yellow);
    host.session->NewGameClick();
}

// Run only inside a namespace of its own (see below): the loopback goes down under a table in
// the middle of a game, so neither side hears anything more, nor a close.
TEST(VanishedPeerTest, InANamespaceBothSidesEndAConnectionWhosePeerVanished) {
    if (!InOwnNamespace()) {
        GTEST_SKIP() << "runs inside a network namespace of its own, started by the test below";
    }
    ASSERT_TRUE(RunToEnd(QStringLiteral("ip"), {"link", "set", "lo", "up"}));
    const KeepAlive quick{1, 1, 2, 3000};
    SocketSeat host(std::make_unique<RecordingTableUi>(), quick);
    host.session->Create(1, 0);
    ASSERT_EQ(host.session->NetworkMode(), 1);
    SocketSeat guest(std::make_unique<JoiningUi>(host.session->ListeningPort()), quick);
    ASSERT_NO_FATAL_FAILURE(SitDownWithYellowAndStart(host, guest));
    ASSERT_TRUE(WaitFor([&] { return guest.session->GameStatus() > 0; }));

    ASSERT_TRUE(RunToEnd(QStringLiteral("ip"), {"link", "set", "lo", "down"}));
    ASSERT_TRUE(WaitFor([&] { return host.session->Users().UserCount == 1 && guest.ended; }));
    const std::vector<QString>& lines = host.ui->lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), QString::fromUtf8("guest става от масата.")),
              1);
    ASSERT_EQ(guest.ui->messages.size(), 1u);
    EXPECT_EQ(guest.ui->messages.front(), QString::fromUtf8("Връзката с масата се разпадна!"));
}

// Run only inside a namespace of its own: a guest's link dies while the table waits for its move,
// and the system would probe a quiet connection only after ten minutes. The host's beat leaves
// data unacknowledged, so the limit for that ends the connection.
TEST(VanishedPeerTest, InANamespaceTheHostNoticesAGuestThatVanishedWhileItsMoveIsDue) {
    if (!InOwnNamespace()) {
        GTEST_SKIP() << "runs inside a network namespace of its own, started by the test below";
    }
    ASSERT_TRUE(RunToEnd(QStringLiteral("ip"), {"link", "set", "lo", "up"}));
    const KeepAlive quietProbes{600, 600, 1, 3000};
    SocketSeat host(std::make_unique<RecordingTableUi>(), quietProbes);
    host.session->Create(1, 0);
    ASSERT_EQ(host.session->NetworkMode(), 1);
    host.session->Alive().SetInterval(300);
    // Nor does the host's computer move for the guest meanwhile, which would send data too.
    host.session->SetMoveSeconds(600);
    SocketSeat guest(std::make_unique<JoiningUi>(host.session->ListeningPort()), quietProbes);
    ASSERT_NO_FATAL_FAILURE(SitDownWithYellowAndStart(host, guest));
    // The guest never moves: the table waits for yellow.
    ASSERT_TRUE(WaitFor(
        [&] { return host.session->GameStatus() == Yellow && host.session->PlayerStatus() == 1; }));
    ASSERT_TRUE(RunToEnd(QStringLiteral("ip"), {"link", "set", "lo", "down"}));
    ASSERT_TRUE(WaitFor([&] { return host.session->Users().UserCount == 1; }, 200s));
    const std::vector<QString>& lines = host.ui->lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), QString::fromUtf8("guest става от масата.")),
              1);
}

// Run only inside a namespace of its own: the same with the table's own timings throughout, the
// keep-alive, the beat and the guest's watch on its host, so the times it prints are the ones a
// table at home would see.
TEST(VanishedPeerTest, InANamespaceTheTablesOwnTimingsEndADeadLinkWhileAMoveIsDueOnBothSides) {
    if (!InOwnNamespace()) {
        GTEST_SKIP() << "runs inside a network namespace of its own, started by the test below";
    }
    ASSERT_TRUE(RunToEnd(QStringLiteral("ip"), {"link", "set", "lo", "up"}));
    SocketSeat host(std::make_unique<RecordingTableUi>(), KeepAlive{});
    host.session->Create(1, 0);
    ASSERT_EQ(host.session->NetworkMode(), 1);
    host.session->SetMoveSeconds(600);
    SocketSeat guest(std::make_unique<JoiningUi>(host.session->ListeningPort()), KeepAlive{});
    ASSERT_NO_FATAL_FAILURE(SitDownWithYellowAndStart(host, guest));
    ASSERT_TRUE(WaitFor(
        [&] { return host.session->GameStatus() == Yellow && host.session->PlayerStatus() == 1; }));
    ASSERT_TRUE(RunToEnd(QStringLiteral("ip"), {"link", "set", "lo", "down"}));
    QElapsedTimer sinceDown;
    sinceDown.start();
    qint64 hostNoticed = -1;
    qint64 guestNoticed = -1;
    ASSERT_TRUE(WaitFor(
        [&] {
            if (hostNoticed < 0 && host.session->Users().UserCount == 1) {
                hostNoticed = sinceDown.elapsed();
            }
            if (guestNoticed < 0 && guest.ended) {
                guestNoticed = sinceDown.elapsed();
            }
            return hostNoticed >= 0 && guestNoticed >= 0;
        },
        190s));
    std::cout << "a dead link while a guest's move is due, with the table's own timings: the host "
                 "noticed it after "
              << hostNoticed << " ms, the guest after " << guestNoticed << " ms" << std::endl;
    const std::vector<QString>& lines = host.ui->lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), QString::fromUtf8("guest става от масата.")),
              1);
    ASSERT_EQ(guest.ui->messages.size(), 1u);
    EXPECT_EQ(guest.ui->messages.front(), QString::fromUtf8("Връзката с масата се разпадна!"));
}

TEST(VanishedPeerTest, ATableWhosePacketsAreDroppedEndsOnBothSides) {
    RunInOwnNamespaces(
        QStringLiteral("VanishedPeerTest.InANamespaceBothSidesEndAConnectionWhosePeerVanished"));
}

TEST(VanishedPeerTest, TheTablesOwnTimingsEndADeadLinkWhileAMoveIsDueOnBothSides) {
    RunInOwnNamespaces(QStringLiteral(
        "VanishedPeerTest.InANamespaceTheTablesOwnTimingsEndADeadLinkWhileAMoveIsDueOnBothSides"));
}

TEST(VanishedPeerTest, AGuestWhoseLinkDiesWhileItsMoveIsDueIsNoticedByTheHostsBeat) {
    RunInOwnNamespaces(QStringLiteral(
        "VanishedPeerTest.InANamespaceTheHostNoticesAGuestThatVanishedWhileItsMoveIsDue"));
}

} // namespace
} // namespace pulograd

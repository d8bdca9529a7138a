/*
 * Plays whole table sessions inside one process over real loopback sockets: a host session opens a
 * port, and guest sessions or raw sockets connect to it. Player bundles a game, its UI and a
 * network session; a guest differs from a host only in being given a JoiningUi, which carries out
 * the join. Raw peers bypass the session code and send protocol lines by hand. A change on one
 * side reaches the other only after a delay, so the tests wait on the state a step should produce
 * before they build on it.
 */
#include "hostsfile.h"
#include "loopback.h"
#include "memorytable.h"
#include "net/protocol/chatcleaning.h"
#include "net/protocol/windows1251.h"
#include "net/session/tablejoin.h"
#include "net/sockets/simpletcpclient.h"
#include "players/pawnchooser.h"

#include <gtest/gtest.h>
#include <iostream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pulograd {
namespace {

using testing::RawSocket;
using testing::RecordingTableUi;
using testing::Seat;
using testing::WaitFor;
using namespace std::chrono_literals;

// A guest's UI that joins without a person: it connects to the address and port it was built with.
// Hosts use the plain RecordingTableUi, as they have nothing to join.
class JoiningUi : public RecordingTableUi {
  public:
    JoiningUi(const QString& name, std::uint16_t port,
              const QString& address = QStringLiteral("127.0.0.1"))
        : name_(name), port_(port), address_(address) {}
    bool JoinTable(TableJoin& join) override {
        join.Start(address_, port_, name_);
        // True only when the attempt settled in time and settled as Joined; a timeout and a
        // refusal both give false.
        return WaitFor([&] { return join.JoinStatus() != TableJoin::Pending; }) &&
               join.JoinStatus() == TableJoin::Joined;
    }

  private:
    QString name_;
    std::uint16_t port_;
    QString address_;
};

// Whether this machine has the IPv6 loopback: a socket bound to ::1 says so.
bool HasIPv6Loopback() {
    const int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    // The port is still 0 from the zeroed struct, so the system picks a free one and a busy port
    // cannot make the answer false.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// One seat at the table. Declaration order matters: game is constructed from view and window, and
// session, being last, is destroyed before the game and the UI it was built on.
struct Player {
    NullBoardView view;
    HeadlessWindow window;
    QtDieKeys keys;
    Game game{view, window, MakeComputerPlayer};
    std::unique_ptr<RecordingTableUi> ui;
    std::unique_ptr<TNetwork> session;

    // The one seed feeds both the die keys and the game, and the keys are set before FormShow
    // runs. The session comes last, as it takes the finished game and the UI, which must not be
    // null.
    Player(std::uint64_t seed, std::unique_ptr<RecordingTableUi> shown)
        : keys(seed), ui(std::move(shown)) {
        game.SetDieKeys(keys);
        game.FormShow(seed);
        session = std::make_unique<TNetwork>(game, *ui);
    }
    // Whether the person at this seat is due to move: there is a table, the person holds a real
    // colour, the game status names that colour, and the player status is 1, the value for waiting
    // on a person.
    bool MustMove() const {
        return session->NetworkMode() != 0 && IsColour(game.HumanColour) &&
               session->GameStatus() == game.HumanColour && session->PlayerStatus() == 1 &&
               !session->Busy() && !game.GameOver;
    }
    // Makes the person's move with the pawn the computer's chooser would take for the current die.
    // It does nothing when no move is due, so it can be called on each poll of a wait.
    void Press() {
        if (MustMove()) {
            game.PawnMouseDown(ChooseComputerPawn(game.tools, game.HumanColour, game.DieValue),
                               true);
        }
    }
};

TEST(TableSocketsTest, AHostAndAGuestPlayAWholeGameOverLoopbackAndTheTableOutlivesAReset) {
    Player host(7, std::make_unique<RecordingTableUi>());
    // Mode 1 opens a table and mode 2 joins one. Port 0 lets the system choose, so the real number
    // has to be read back from ListeningPort before a guest can be pointed at it.
    host.session->Create(1, 0);
    ASSERT_EQ(host.session->NetworkMode(), 1);
    const std::uint16_t port = host.session->ListeningPort();

    // A peer that resets its connection before joining changes nothing.
    {
        RawSocket peer = RawSocket::Connect(port);
        // The first bytes from the host show that it has taken the connection, so the reset hits
        // an accepted peer and not one still being set up.
        ASSERT_TRUE(WaitFor([&] { return !peer.Receive(std::chrono::milliseconds(1)).isEmpty(); }));
        peer.Reset();
    }

    Player guest(8, std::make_unique<JoiningUi>(QStringLiteral("guest"), port));
    guest.session->Create(2, port);
    ASSERT_EQ(guest.session->NetworkMode(), 2);
    // The host itself is user 1, so a count of 2 means that the guest is seated.
    ASSERT_TRUE(WaitFor([&] { return host.session->Users().UserCount == 2; }));
    host.session->ColourClick(2, Yellow);
    ASSERT_TRUE(WaitFor([&] { return guest.game.HumanColour == Yellow; }));
    // The text holds both protocol separators, "+" and ";". They must be dropped on the way, so
    // "з+др;аве" is looked for below as "здраве".
    guest.session->SendChatLine(QString::fromUtf8("з+др;аве"));
    host.session->NewGameClick();
    // The game is played from inside the polled condition: each poll lets both seats move if they
    // are due. Both games must be over, as the two copies need not finish in the same poll.
    ASSERT_TRUE(WaitFor([&] {
        host.Press();
        guest.Press();
        return host.game.GameOver && guest.game.GameOver;
    }));
    EXPECT_EQ(guest.game.tools.ColourStatus, host.game.tools.ColourStatus);
    for (std::size_t i = 0; i < host.game.tools.Pawns.size(); ++i) {
        EXPECT_EQ(guest.game.tools.Pawns[i].state, host.game.tools.Pawns[i].state) << i;
    }
    const QString line = QString::fromUtf8("guest> здраве");
    EXPECT_NE(std::find(host.ui->lines.begin(), host.ui->lines.end(), line), host.ui->lines.end());
    // The sender sees its own line too, with its name in front, just as the host does.
    EXPECT_NE(std::find(guest.ui->lines.begin(), guest.ui->lines.end(), line),
              guest.ui->lines.end());

    // The guest leaves; the host hears of it and still takes a new guest.
    guest.session.reset();
    ASSERT_TRUE(WaitFor([&] { return host.session->Users().UserCount == 1; }));
    Player late(9, std::make_unique<JoiningUi>(QStringLiteral("late"), port));
    late.session->Create(2, port);
    EXPECT_EQ(late.session->NetworkMode(), 2);
    EXPECT_TRUE(WaitFor([&] { return host.session->Users().UserCount == 2; }));
}

// A raw peer that reads everything the host sends it until `what` has come; what came.
QByteArray ReadUntil(RawSocket& peer, const QByteArray& what) {
    // The bytes are gathered across reads, so a marker split between two of them is still found.
    // On a timeout the result is whatever came, so a caller that needs the marker must check for
    // it.
    QByteArray received;
    WaitFor([&] {
        received += peer.Receive();
        return received.contains(what);
    });
    return received;
}

// A raw peer that sits down at the table under `name`.
RawSocket RawJoin(std::uint16_t port, const QByteArray& name) {
    RawSocket peer = RawSocket::Connect(port);
    // The greeting comes before the join line, and "USERSINFO+" is taken as the sign of a seat.
    // Neither wait is checked here, so callers confirm the seat through the host's users. What was
    // read is thrown away.
    ReadUntil(peer, WriteGreeting());
    peer.Send("Connect me+" + name);
    ReadUntil(peer, "USERSINFO+");
    return peer;
}

bool HasUser(const UserTable& users, const QByteArray& name) {
    // Only the first UserCount entries are occupied; the rest of the array must not be matched.
    for (std::int32_t i = 0; i < users.UserCount; ++i) {
        if (users.Users[static_cast<std::size_t>(i)].Name() == name) {
            return true;
        }
    }
    return false;
}

TEST(TableSocketsTest, HostilePeersChangeNothingForTheOthersAndTheTableStaysOpen) {
    Player host(21, std::make_unique<RecordingTableUi>());
    host.session->Create(1, 0);
    ASSERT_EQ(host.session->NetworkMode(), 1);
    const std::uint16_t port = host.session->ListeningPort();
    Player guest(22, std::make_unique<JoiningUi>(QStringLiteral("guest"), port));
    guest.session->Create(2, port);
    ASSERT_EQ(guest.session->NetworkMode(), 2);
    host.session->ColourClick(1, Red);
    host.session->ColourClick(2, Yellow);
    ASSERT_TRUE(WaitFor([&] { return guest.game.HumanColour == Yellow; }));

    // A name holding the separators sits down without them.
    RawSocket evil = RawJoin(port, "ev;il+x");
    // Looked up in the guest's copy of the users, which shows that the cleaned name is also the
    // one passed on to others.
    ASSERT_TRUE(WaitFor([&] { return HasUser(guest.session->Users(), "evilx"); }));
    host.session->NewGameClick();
    // The table waits for a person's move: red's or yellow's.
    ASSERT_TRUE(WaitFor([&] { return host.session->PlayerStatus() == 1; }));
    // Lets traffic under way arrive, so that the values saved next are at rest. Nobody presses
    // until the end of the test, so the turn stays where it is.
    testing::Settle(200ms);
    const PlayerColour toMove = host.session->GameStatus();
    const std::int32_t die = host.game.DieValue;
    const auto pawns = host.game.tools.Pawns;
    const std::size_t guestLines = guest.ui->lines.size();

    // The sender was given no colour, and moves are forged for both red and yellow, so one of them
    // names the colour that is due. The chat line goes last on the same connection: once the guest
    // shows it, the host has already read the lines before it.
    for (const QByteArray& forged :
         {QByteArray("ZAR+6;"), QByteArray("GAMESTATUS+3;"), QByteArray("PLAYERSTATUS+1;"),
          WriteUsersInfo(UserTable{}), QByteArray("hello;"), WriteMove(Yellow, 1),
          WriteMove(Red, 1), WriteMove(toMove, 9), QByteArray("MOVE+x;"),
          QByteArray("Connect me+again"), QByteArray(";;;"),
          ToWindows1251(QString::fromUtf8("CHAT+Домакин+аз съм домакинът;"))}) {
        evil.Send(forged);
    }
    ASSERT_TRUE(WaitFor([&] { return guest.ui->lines.size() > guestLines; }));
    testing::Settle(300ms);
    EXPECT_EQ(host.session->GameStatus(), toMove);
    EXPECT_EQ(host.session->PlayerStatus(), 1);
    EXPECT_EQ(host.game.DieValue, die);
    EXPECT_EQ(host.game.tools.Pawns, pawns);
    EXPECT_EQ(host.session->Users().UserCount, 3);
    // Only the chat line went on, under the sender's own name.
    const std::vector<QString> added(guest.ui->lines.begin() + static_cast<long>(guestLines),
                                     guest.ui->lines.end());
    EXPECT_EQ(added, std::vector<QString>{QString::fromUtf8("evilx> аз съм домакинът")});

    // A peer that resets, one that floods without ";", and one that never reads all go; the
    // table goes on for the others.
    RawSocket resetting = RawJoin(port, "reset");
    RawSocket flooding = RawJoin(port, "flood");
    RawSocket deaf = RawJoin(port, "deaf");
    // Host, guest and evilx make 3, and the three new peers bring it to 6.
    ASSERT_TRUE(WaitFor([&] { return host.session->Users().UserCount == 6; }));
    resetting.Reset();
    // More than the reader's input limit without one complete line.
    flooding.Send(QByteArray(HostReader::InputLimit + 1000, 'x'));
    // Chat lines are cut at 200 characters: 300 of them make about 60 KB a round.
    for (int i = 0; i < 400 && HasUser(host.session->Users(), "deaf"); ++i) {
        QByteArray lines;
        for (int line = 0; line < 300; ++line) {
            lines += "CHAT+x+" + QByteArray(ChatLineLimit, 'y') + ";";
        }
        // A marker unique to the round: the closing ";" keeps "round1;" from matching inside
        // "round10;". Reading up to it keeps the sender's own connection drained, so that the
        // sender is not dropped for falling behind too.
        const QByteArray last = "round" + QByteArray::number(i) + ";";
        evil.Send(lines + "CHAT+x+" + last);
        ReadUntil(evil, last);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(WaitFor([&] { return host.session->Users().UserCount == 3; }));
    EXPECT_FALSE(HasUser(host.session->Users(), "deaf"));
    EXPECT_FALSE(HasUser(host.session->Users(), "flood"));
    EXPECT_FALSE(HasUser(host.session->Users(), "reset"));
    EXPECT_TRUE(WaitFor([&] { return guest.session->Users().UserCount == 3; }));

    // Ten users at most: the table fills up, and the eleventh is turned away.
    std::vector<RawSocket> more;
    // Three are still seated, so seven more make exactly ten.
    for (int i = 0; i < 7; ++i) {
        more.push_back(RawJoin(port, "more" + QByteArray::number(i)));
    }
    ASSERT_TRUE(WaitFor([&] { return host.session->Users().UserCount == 10; }));
    RawSocket eleventh = RawSocket::Connect(port);
    ReadUntil(eleventh, WriteGreeting());
    eleventh.Send("Connect me+eleventh");
    // ReadUntil also returns after a timeout, so the content is what proves the refusal.
    EXPECT_TRUE(ReadUntil(eleventh, WriteTableFull()).contains(WriteTableFull()));
    // Destroying the raw sockets closes them, and the host must free all seven seats.
    more.clear();
    ASSERT_TRUE(WaitFor([&] { return host.session->Users().UserCount == 3; }));

    // The game still plays to its end for the host and the honest guest.
    ASSERT_TRUE(WaitFor([&] {
        host.Press();
        guest.Press();
        return host.game.GameOver && guest.game.GameOver;
    }));
    EXPECT_EQ(guest.game.tools.ColourStatus, host.game.tools.ColourStatus);
    EXPECT_TRUE(guest.ui->messages.empty());

    // And a later guest still sits down.
    RawSocket late = RawJoin(port, "late");
    EXPECT_TRUE(WaitFor([&] { return HasUser(host.session->Users(), "late"); }));
}

// Whether the host closes the socket without sending it anything.
bool ClosedWithoutAWord(RawSocket& socket) {
    QByteArray received;
    const bool closed = WaitFor([&] {
        char buffer[256];
        // Never blocks, so the wait keeps control of the time limit.
        const ssize_t n = ::recv(socket.Fd(), buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            received.append(buffer, n);
        }
        // Zero is an orderly close, and an error other than "nothing yet" is a broken connection;
        // both count as closed. EAGAIN means that the socket is still open and silent.
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    });
    // Received data fails the test here, while the return value speaks only of the closing.
    EXPECT_TRUE(received.isEmpty()) << received.toStdString();
    return closed;
}

// The table listens for both families: guests sit down over IPv4, over IPv6 and by a name the
// machine's own hosts file gives (no name server is asked).
TEST(TableSocketsTest, GuestsSitDownOverIPv4AndIPv6LoopbackAndByTheMachinesOwnName) {
    Player host(31, std::make_unique<RecordingTableUi>());
    host.session->Create(1, 0);
    ASSERT_EQ(host.session->NetworkMode(), 1);
    const std::uint16_t port = host.session->ListeningPort();
    std::vector<std::pair<QString, QString>> guests{
        {QStringLiteral("four"), QStringLiteral("127.0.0.1")}};
    if (testing::LocalhostFromHostsFile()) {
        guests.emplace_back(QStringLiteral("byname"), QStringLiteral("localhost"));
    } else {
        std::cout << "this machine's hosts file does not answer for localhost first: no name is "
                     "looked up\n";
    }
    if (HasIPv6Loopback()) {
        guests.emplace_back(QStringLiteral("six"), QStringLiteral("::1"));
    } else {
        std::cout << "this machine has no IPv6 loopback: only IPv4 is tried\n";
    }
    // Held by pointer so that a growing vector does not move a Player, whose session is built on
    // its own game and UI.
    std::vector<std::unique_ptr<Player>> seated;
    for (const auto& [name, address] : guests) {
        SCOPED_TRACE(address.toStdString());
        // The size is read before the new seat is added, so the seeds run 32, 33, 34 and differ
        // from the host's 31.
        seated.push_back(std::make_unique<Player>(
            32 + seated.size(), std::make_unique<JoiningUi>(name, port, address)));
        seated.back()->session->Create(2, port);
        ASSERT_EQ(seated.back()->session->NetworkMode(), 2);
        ASSERT_TRUE(WaitFor([&] {
            // One more than the guests, for the host: the first guest makes 2.
            return host.session->Users().UserCount == static_cast<std::int32_t>(seated.size()) + 1;
        }));
    }
    host.session->SendChatLine(QStringLiteral("hello"));
    for (const auto& guest : seated) {
        ASSERT_TRUE(WaitFor([&] {
            const std::vector<QString>& lines = guest->ui->lines;
            return std::find(lines.begin(), lines.end(), QString::fromUtf8("Домакин> hello")) !=
                   lines.end();
        })) << guest->session->PlayerName().toStdString();
    }
}

TEST(TableSocketsTest, OneAddressHasAtMostTwoConnectionsWaitingToJoin) {
    Player host(32, std::make_unique<RecordingTableUi>());
    host.session->Create(1, 0);
    ASSERT_EQ(host.session->NetworkMode(), 1);
    const std::uint16_t port = host.session->ListeningPort();
    std::vector<RawSocket> waiting;
    for (int i = 0; i < HostDoor::MaxWaitingPerAddress; ++i) {
        waiting.push_back(RawSocket::Connect(port));
        // Reading the greeting makes sure the host has counted this connection before the next one
        // arrives.
        ReadUntil(waiting.back(), WriteGreeting());
    }
    RawSocket third = RawSocket::Connect(port);
    EXPECT_TRUE(ClosedWithoutAWord(third));
    // An honest guest from another address still sits down.
    RawSocket honest = RawSocket::Connect(port, 2);
    ReadUntil(honest, WriteGreeting());
    honest.Send("Connect me+honest");
    ReadUntil(honest, "USERSINFO+");
    EXPECT_TRUE(WaitFor([&] { return HasUser(host.session->Users(), "honest"); }));
}

TEST(TableSocketsTest, MoreThanTenConnectionsThatHaveNotJoinedAreNotKept) {
    Player host(31, std::make_unique<RecordingTableUi>());
    host.session->Create(1, 0);
    ASSERT_EQ(host.session->NetworkMode(), 1);
    const std::uint16_t port = host.session->ListeningPort();
    std::vector<RawSocket> waiting;
    // From addresses of their own, as one address may have only two waiting.
    for (int i = 0; i < TNetwork::MaxWaitingConnections; ++i) {
        // Each connection gets a source address number of its own; with a limit of ten they run
        // from 2 to 11.
        waiting.push_back(RawSocket::Connect(port, static_cast<std::uint8_t>(2 + i)));
        ReadUntil(waiting.back(), WriteGreeting());
    }
    // The extra one is closed at once, without even the greeting.
    RawSocket extra = RawSocket::Connect(port, 40);
    EXPECT_TRUE(ClosedWithoutAWord(extra));
    // Once one of them joins, there is room again.
    waiting.front().Send("Connect me+" + QByteArray(20, 'j'));
    // The reply shows that the host no longer counts this peer as waiting, which must be so before
    // the next one connects.
    ReadUntil(waiting.front(), "USERSINFO+");
    RawSocket next = RawJoin(port, "next");
    EXPECT_TRUE(WaitFor([&] { return HasUser(host.session->Users(), "next"); }));
}

TEST(TableSocketsTest, ATakenPortLeavesNoTableAndTellsThePlayer) {
    Player first(1, std::make_unique<RecordingTableUi>());
    first.session->Create(1, 0);
    ASSERT_EQ(first.session->NetworkMode(), 1);
    const std::uint16_t port = first.session->ListeningPort();
    // With port 0 the second table would simply get another free port, and the clash would never
    // happen.
    ASSERT_NE(port, 0);
    Player second(2, std::make_unique<RecordingTableUi>());
    second.session->Create(1, port);
    EXPECT_EQ(second.session->NetworkMode(), 0);
    // The first table is still open here and holds the port. The player is told exactly once.
    EXPECT_EQ(second.ui->messages.size(), 1U);
    EXPECT_EQ(second.game.ColourToMove, NoColour);
}

} // namespace
} // namespace pulograd

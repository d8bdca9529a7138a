/*
 * Drives TSimpleTCPClient and TSimpleTCPServer over loopback, against each other and against plain
 * blocking sockets. Both report through callbacks, which LoggedClient and the SimpleTcpTest
 * fixture turn into string logs in order of arrival, so a test can compare the sequence of events
 * and not just the outcome. Many of these events come only while WaitFor or Settle processes them,
 * so a test typically acts, waits for a condition and then compares; events raised inside a call
 * are compared at once. Tests that need the server call Listen() first, because the fixture's port
 * is 0 until then. Expected error codes are Winsock numbers, although the sockets are POSIX ones.
 */
#include "loopback.h"
#include "net/sockets/simpletcpclient.h"
#include "net/sockets/simpletcpserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSysInfo>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace pulograd {
namespace {

using namespace std::chrono_literals;

// Numeric, so connecting needs no name lookup. An accepted connection reports this same text as
// its Host().
const QString Loopback = QStringLiteral("127.0.0.1");

// A name no resolver can look up, and none asks the network about: a label longer than names
// may have, under the reserved ".invalid".
const QString UnresolvableName = QString(64, 'x') + QStringLiteral(".invalid");

// One OnError call, kept for later checks. The socket is stored because a client's own handle can
// already read -1 by the time a test looks, as it does after a refused connect.
struct ErrorReport {
    std::int32_t socket;
    std::int32_t code;
    QString text;
};

using testing::RefusingPort;
using testing::WaitFor;

// Processes events for a while, for what must not happen.
void Settle(std::chrono::milliseconds time = 100ms) {
    // The condition cannot hold, so the wait runs its full time and its false result carries no
    // news. A test that settles first shows only that nothing happened within that time.
    WaitFor([] { return false; }, time);
}

// A plain blocking peer on loopback that the test drives by hand.
class RawListener {
  public:
    RawListener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is still 0 from the zeroed address, so the system picks a free one; getsockname
        // below then tells which.
        bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // From here the kernel completes handshakes by itself, so a client can report connected
        // before Accept() is called.
        listen(fd_, 5);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    // Closes the listening socket only. Descriptors handed out by Accept() belong to the test,
    // which closes them.
    ~RawListener() { close(fd_); }

    std::uint16_t Port() const { return port_; }
    // The next waiting connection, or -1 when none waits.
    int Accept() {
        // The listener is blocking, so accept() on an empty queue would hang the test. A poll with
        // zero timeout asks first, which lets Accept() also prove that no connection came.
        pollfd waiting{fd_, POLLIN, 0};
        return poll(&waiting, 1, 0) == 1 ? accept(fd_, nullptr, nullptr) : -1;
    }

  private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// Returns a descriptor the caller must close. The blocking connect ends with the kernel's
// handshake, which may be before the server's accept handling has run, so the test still has to
// wait for the connection to be listed.
int RawConnect(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

void ResetClose(int fd) {
    // Lingering switched on with a time of zero makes close() drop the connection with a reset
    // instead of the orderly end a plain close gives. The peer then sees "Connection reset by
    // peer" rather than end of stream.
    const linger reset{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    close(fd);
}

// A client whose events are written into a log.
struct LoggedClient {
    // Declared first, so it is destroyed last, after the logs its handlers write to. That relies
    // on a client raising no events while it is released, which
    // ReleasingComponentsRaisesNoDisconnectEvents checks for the disconnect event.
    TSimpleTCPClient client;
    std::vector<std::string> events;
    std::vector<ErrorReport> errors;
    QByteArray received;

    explicit LoggedClient(std::uint16_t port = 0, const QString& host = Loopback) {
        client.SetHost(host);
        client.SetPort(port);
        // The handlers capture this, so a LoggedClient must stay where it was built; a copy or
        // move would leave them writing to the old object.
        client.OnConnected = [this](TCustomSimpleSocket*) { events.push_back("connected"); };
        client.OnDisconnected = [this](TCustomSimpleSocket*) { events.push_back("disconnected"); };
        client.OnRead = [this](TCustomSimpleSocket*, const QByteArray& stream) {
            // One entry for each callback with its whole content, so the log also shows how the
            // bytes were grouped into reads.
            events.push_back("read " + stream.toStdString());
            received += stream;
        };
        client.OnError = [this](TCustomSimpleSocket*, std::int32_t socket, std::int32_t code,
                                const QString& text) {
            // Only the code goes into the event log, since the socket number differs from run to
            // run; tests look in errors for the handle and the text.
            events.push_back("error " + std::to_string(code));
            errors.push_back({socket, code, text});
        };
    }

    bool Connect() {
        // This only starts the attempt; Connected() turns true while WaitFor processes events. A
        // true result speaks for the client's side alone, so tests that use the server's list
        // follow it with WaitForConnections.
        client.SetConnected(true);
        return WaitFor([this] { return client.Connected(); });
    }
    void Send(const QByteArray& bytes) {
        // Expects the whole message to be taken in one call, which suits the short texts used
        // here. A failed ASSERT leaves Send() but not the test that called it.
        ASSERT_EQ(client.SendBuffer(bytes.constData(), static_cast<std::int32_t>(bytes.size())),
                  bytes.size());
    }
};

class SimpleTcpTest : public ::testing::Test {
  protected:
    // Held by pointer so that a test can destroy it midway with reset(). When the fixture ends,
    // the logs declared below go first, so the server must raise no events while it is released.
    std::unique_ptr<TSimpleTCPServer> server = std::make_unique<TSimpleTCPServer>();
    // Where the server listens once Listen() has run: a port the system chose.
    std::uint16_t port = 0;
    std::vector<std::string> serverEvents;
    std::vector<ErrorReport> serverErrors;
    // The pointers serve for comparing identity. One is null when the bytes came from a connection
    // the server had rejected.
    std::vector<std::pair<TSimpleTCPClient*, QByteArray>> serverReads;

    SimpleTcpTest() {
        server->SetPort(0);
        // Leaves the bool untouched, which accepts the connection; a test that rejects replaces
        // this handler and so loses the "accept" entry.
        server->OnAccept = [this](TCustomSimpleSocket*, TSimpleTCPClient*, bool&) {
            serverEvents.push_back("accept");
        };
        server->OnClientConnected = [this](TCustomSimpleSocket*, TSimpleTCPClient* client) {
            // The connection is already in the list at this point, so the first guest logs
            // "connected 0" and the second "connected 1".
            serverEvents.push_back("connected " + std::to_string(Index(client)));
        };
        server->OnClientDisconnected = [this](TCustomSimpleSocket*, TSimpleTCPClient* client) {
            // Logs the handle, not the index, so a test must note the handle before the connection
            // closes.
            serverEvents.push_back("disconnected " + std::to_string(client->SocketHandle()));
        };
        server->OnClientRead = [this](TCustomSimpleSocket*, TSimpleTCPClient* client,
                                      const QByteArray& stream) {
            serverEvents.push_back("read " + stream.toStdString());
            serverReads.emplace_back(client, stream);
        };
        server->OnError = [this](TCustomSimpleSocket*, std::int32_t socket, std::int32_t code,
                                 const QString& text) {
            serverEvents.push_back("error " + std::to_string(code));
            serverErrors.push_back({socket, code, text});
        };
    }

    std::int64_t Index(TSimpleTCPClient* client) const {
        // Gives -1 for a connection that is not in the list.
        return server->Connections().indexOf(client);
    }

    // Run again after the server has stopped, this also refreshes port, which may then differ. A
    // failed ASSERT ends only this helper.
    void Listen() {
        server->SetListen(true);
        ASSERT_TRUE(server->Listen());
        port = server->Port();
        ASSERT_NE(port, 0);
    }

    bool WaitForConnections(qsizetype count) {
        // Waits for the exact count, so it serves for connections leaving as well: a count of 0
        // waits until the last one is gone.
        return WaitFor([&] { return server->Connections().size() == count; });
    }
};

TEST_F(SimpleTcpTest, AServerAndTwoClientsExchangeData) {
    Listen();
    EXPECT_GE(server->SocketHandle(), 0);
    LoggedClient first(port);
    LoggedClient second(port);
    ASSERT_TRUE(first.Connect());
    // The second guest starts only after the first is listed, which fixes who is at index 0 and
    // who at index 1.
    ASSERT_TRUE(WaitForConnections(1));
    ASSERT_TRUE(second.Connect());
    ASSERT_TRUE(WaitForConnections(2));
    EXPECT_EQ(serverEvents,
              (std::vector<std::string>{"accept", "connected 0", "accept", "connected 1"}));
    EXPECT_EQ(first.events, std::vector<std::string>{"connected"});

    TSimpleTCPClient* firstConnection = server->Connections()[0];
    TSimpleTCPClient* secondConnection = server->Connections()[1];
    EXPECT_EQ(firstConnection->Host(), Loopback);
    // An accepted connection reports the port the server listens on, not the guest's own port.
    EXPECT_EQ(firstConnection->Port(), port);
    EXPECT_TRUE(firstConnection->Connected());
    EXPECT_NE(firstConnection->SocketHandle(), secondConnection->SocketHandle());

    serverEvents.clear();
    second.Send("from second");
    // Waiting between the sends fixes the order of the reads; bytes on two different sockets have
    // no order between them.
    ASSERT_TRUE(WaitFor([&] { return serverReads.size() == 1; }));
    first.Send("from first");
    ASSERT_TRUE(WaitFor([&] { return serverReads.size() == 2; }));
    EXPECT_EQ(serverReads[0], std::make_pair(secondConnection, QByteArray("from second")));
    EXPECT_EQ(serverReads[1], std::make_pair(firstConnection, QByteArray("from first")));

    const QByteArray reply = "to the first";
    EXPECT_EQ(server->SendToClient(firstConnection, reply.constData(), 12), 12);
    ASSERT_TRUE(WaitFor([&] { return first.received == reply; }));
    // Gives wrongly addressed bytes time to arrive before the second client is checked for having
    // none.
    Settle();
    EXPECT_TRUE(second.received.isEmpty());
    EXPECT_TRUE(serverErrors.empty());
    EXPECT_TRUE(first.errors.empty());
}

TEST_F(SimpleTcpTest, BytesSentInSeveralPiecesBeforeTheNotificationArriveInOneRead) {
    Listen();
    LoggedClient client(port);
    ASSERT_TRUE(client.Connect());
    ASSERT_TRUE(WaitForConnections(1));
    // No events are processed between the three sends, so 13, 4 and 2 bytes gather in the server's
    // socket before it is notified, and one read returns all 19. TCP keeps no borders between
    // sends.
    client.Send("GAMESTATUS+1;");
    client.Send("ZAR+");
    client.Send("5;");
    ASSERT_TRUE(WaitFor([&] { return !serverReads.empty(); }));
    Settle();
    ASSERT_EQ(serverReads.size(), 1u);
    EXPECT_EQ(serverReads[0].second, QByteArray("GAMESTATUS+1;ZAR+5;"));
}

TEST_F(SimpleTcpTest, ADataAvailableHandlerTakesTheBytesAndOnReadIsNeverRaised) {
    Listen();
    LoggedClient client(port);
    ASSERT_TRUE(client.Connect());
    ASSERT_TRUE(WaitForConnections(1));
    QByteArray taken;
    std::vector<std::int32_t> announced;
    // LoggedClient's OnRead stays set beside this handler, so an empty received at the end shows
    // that the data handler replaces it.
    client.client.OnDataAvailable = [&](TCustomSimpleSocket* sender, std::int32_t size) {
        announced.push_back(size);
        // The handler has to fetch the announced bytes itself; they are appended to taken.
        sender->ReceiveIntoStream(sender->SocketHandle(), taken, size);
    };
    const QByteArray bytes = "ZAR+2;ZAR+3;";
    server->SendToClient(server->Connections()[0], bytes.constData(), 12);
    ASSERT_TRUE(WaitFor([&] { return taken == bytes; }));
    Settle();
    // The 12 bytes are announced once; a second entry would mean that bytes already taken were
    // announced again.
    EXPECT_EQ(announced, std::vector<std::int32_t>{12});
    EXPECT_TRUE(client.received.isEmpty());
}

TEST_F(SimpleTcpTest, ARejectedConnectionIsNotAnnouncedAndItsBytesReachNoConnection) {
    server->OnAccept = [](TCustomSimpleSocket*, TSimpleTCPClient* client, bool& accept) {
        EXPECT_TRUE(client->Connected());
        accept = false;
    };
    Listen();
    LoggedClient client(port);
    // The guest still connects, because the kernel finishes the handshake before the server's
    // handler can refuse.
    ASSERT_TRUE(client.Connect());
    client.Send("hello");
    ASSERT_TRUE(WaitFor([&] { return !serverReads.empty(); }));
    // The connection was accepted before its bytes were read, and announced nothing.
    EXPECT_TRUE(server->Connections().empty());
    // There is no "accept" entry because the handler above replaced the fixture's, and no
    // "connected" or "disconnected" because a rejected connection is not announced.
    EXPECT_EQ(serverEvents, std::vector<std::string>{"read hello"});
    EXPECT_EQ(serverReads[0],
              std::make_pair(static_cast<TSimpleTCPClient*>(nullptr), QByteArray("hello")));
}

TEST_F(SimpleTcpTest, APeerClosingPlainlyIsAnnouncedTwiceToTheClientAndOnceByTheServer) {
    RawListener listener;
    LoggedClient client(listener.Port());
    ASSERT_TRUE(client.Connect());
    const int peer = listener.Accept();
    ASSERT_GE(peer, 0);
    close(peer);
    // Waits for the third event, since the client reports one plain close with two disconnects.
    ASSERT_TRUE(WaitFor([&] { return client.events.size() == 3; }));
    EXPECT_EQ(client.events,
              (std::vector<std::string>{"connected", "disconnected", "disconnected"}));
    EXPECT_FALSE(client.client.Connected());
    EXPECT_EQ(client.client.SocketHandle(), -1);

    Listen();
    const int guest = RawConnect(port);
    ASSERT_TRUE(WaitForConnections(1));
    // Noted before the close, because the connection leaves the list and the expected log entry
    // needs its number.
    const std::int32_t handle = server->Connections()[0]->SocketHandle();
    close(guest);
    ASSERT_TRUE(WaitForConnections(0));
    EXPECT_EQ(serverEvents, (std::vector<std::string>{"accept", "connected 0",
                                                      "disconnected " + std::to_string(handle)}));
    // A plain close costs the server only that connection, whereas a reset stops it from
    // listening.
    EXPECT_TRUE(server->Listen());
}

TEST_F(SimpleTcpTest, AfterAPlainCloseAutoTryReconnectConnectsAgain) {
    RawListener listener;
    LoggedClient client(listener.Port());
    client.client.AutoTryReconnect = true;
    ASSERT_TRUE(client.Connect());
    const int peer = listener.Accept();
    ASSERT_GE(peer, 0);
    close(peer);
    // The fourth event is the reconnect, which needs no Accept() to succeed because the listener's
    // backlog takes it.
    ASSERT_TRUE(WaitFor([&] { return client.events.size() == 4; }));
    EXPECT_EQ(client.events,
              (std::vector<std::string>{"connected", "disconnected", "disconnected", "connected"}));
    const int again = listener.Accept();
    EXPECT_GE(again, 0);
    close(again);
}

TEST_F(SimpleTcpTest, AResetIsAnErrorOnlyAndStopsNoReconnect) {
    RawListener listener;
    LoggedClient client(listener.Port());
    client.client.AutoTryReconnect = true;
    ASSERT_TRUE(client.Connect());
    const std::int32_t handle = client.client.SocketHandle();
    ResetClose(listener.Accept());
    ASSERT_TRUE(WaitFor([&] { return !client.errors.empty(); }));
    // Leaves time for a reconnect, which must not come: AutoTryReconnect acts after a plain close
    // but not after a reset.
    Settle();
    EXPECT_EQ(client.events,
              (std::vector<std::string>{"connected", "disconnected", "error 10054"}));
    EXPECT_EQ(client.errors[0].socket, handle);
    EXPECT_EQ(client.errors[0].text, "Connection reset by peer");
    EXPECT_FALSE(client.client.Connected());
    // Confirms from the peer's side that no second connection was made.
    EXPECT_EQ(listener.Accept(), -1);
}

TEST_F(SimpleTcpTest, AGuestLeavingResetsItsConnectionAndTheServerStopsButKeepsTheConnection) {
    Listen();
    LoggedClient staying(port);
    LoggedClient leaving(port);
    ASSERT_TRUE(staying.Connect());
    ASSERT_TRUE(WaitForConnections(1));
    ASSERT_TRUE(leaving.Connect());
    ASSERT_TRUE(WaitForConnections(2));
    TSimpleTCPClient* gone = server->Connections()[1];
    const std::int32_t goneHandle = gone->SocketHandle();
    serverEvents.clear();

    leaving.client.SetConnected(false);
    // Compared without waiting, since "disconnected" is raised inside SetConnected(false). That
    // call closes with a reset, which is why the server logs error 10054 and no disconnect.
    EXPECT_EQ(leaving.events, (std::vector<std::string>{"connected", "disconnected"}));
    ASSERT_TRUE(WaitFor([&] { return !serverErrors.empty(); }));
    EXPECT_EQ(serverEvents, std::vector<std::string>{"error 10054"});
    EXPECT_EQ(serverErrors[0].socket, goneHandle);
    // One guest's reset ends listening for everyone and empties the list, yet the connection
    // objects live on, so the pointer taken earlier can still be used.
    EXPECT_FALSE(server->Listen());
    EXPECT_EQ(server->SocketHandle(), -1);
    EXPECT_TRUE(server->Connections().empty());
    // The connection that was reset is still there to be told by its socket.
    EXPECT_EQ(gone->SocketHandle(), goneHandle);
    EXPECT_TRUE(gone->Connected());

    // The other guest's connection stays open; its bytes still reach the server.
    staying.Send("still here");
    ASSERT_TRUE(WaitFor([&] { return !serverReads.empty(); }));
    EXPECT_EQ(serverReads[0].second, QByteArray("still here"));
    EXPECT_TRUE(staying.client.Connected());
    EXPECT_TRUE(staying.errors.empty());
}

TEST_F(SimpleTcpTest, StoppingTheServerLeavesTheConnectionsOpenUntilItIsReleased) {
    Listen();
    LoggedClient guest(port);
    ASSERT_TRUE(guest.Connect());
    ASSERT_TRUE(WaitForConnections(1));
    TSimpleTCPClient* connection = server->Connections()[0];
    const std::int32_t handle = connection->SocketHandle();
    // Has no effect on an accepted connection: the handle stays the same and, as checked below,
    // the guest notices nothing.
    connection->SetConnected(false);
    EXPECT_EQ(connection->SocketHandle(), handle);

    server->SetListen(false);
    EXPECT_FALSE(server->Listen());
    EXPECT_TRUE(server->Connections().empty());
    EXPECT_EQ(connection->SocketHandle(), handle);
    Settle();
    EXPECT_EQ(guest.events, std::vector<std::string>{"connected"});

    serverEvents.clear();
    // Only releasing the server closes its accepted connections. The guest sees a reset, and the
    // server's own handlers stay silent.
    server.reset();
    ASSERT_TRUE(WaitFor([&] { return !guest.errors.empty(); }));
    EXPECT_EQ(guest.errors[0].code, 10054);
    EXPECT_TRUE(serverEvents.empty());
}

TEST_F(SimpleTcpTest, ReleasingComponentsRaisesNoDisconnectEvents) {
    Listen();
    std::vector<std::string> guestEvents;
    auto* guest = new TSimpleTCPClient;
    guest->SetHost(Loopback);
    guest->SetPort(port);
    guest->OnDisconnected = [&](TCustomSimpleSocket*) { guestEvents.push_back("disconnected"); };
    guest->SetConnected(true);
    ASSERT_TRUE(WaitFor([&] { return guest->Connected(); }));
    ASSERT_TRUE(WaitForConnections(1));
    delete guest;
    EXPECT_TRUE(guestEvents.empty());
    // The server hears of the reset.
    ASSERT_TRUE(WaitFor([&] { return !serverErrors.empty(); }));
    EXPECT_EQ(serverErrors[0].code, 10054);

    // The guest's reset stopped the server, so it must listen again, and port is read anew before
    // the next client uses it.
    Listen();
    LoggedClient other(port);
    ASSERT_TRUE(other.Connect());
    ASSERT_TRUE(WaitForConnections(1));
    serverEvents.clear();
    server.reset();
    EXPECT_TRUE(serverEvents.empty());
    ASSERT_TRUE(WaitFor([&] { return !other.errors.empty(); }));
    EXPECT_EQ(other.events, (std::vector<std::string>{"connected", "disconnected", "error 10054"}));
}

TEST_F(SimpleTcpTest, AClosedPortRefusesTheConnection) {
    const RefusingPort refusing;
    LoggedClient client(refusing.Port());
    // Calls SetConnected directly, because LoggedClient::Connect() would wait for a connection
    // that cannot come.
    client.client.SetConnected(true);
    const std::int32_t handle = client.client.SocketHandle();
    // The socket exists while the attempt is pending. Its number is noted now because it is back
    // to -1 once the refusal has been reported.
    EXPECT_GE(handle, 0);
    EXPECT_FALSE(client.client.Connected());
    ASSERT_TRUE(WaitFor([&] { return !client.errors.empty(); }));
    // A failed attempt also raises "disconnected", before the error, although the client was never
    // connected.
    EXPECT_EQ(client.events, (std::vector<std::string>{"disconnected", "error 10061"}));
    EXPECT_EQ(client.errors[0].socket, handle);
    EXPECT_EQ(client.errors[0].text, "Connection refused");
    EXPECT_EQ(client.client.SocketHandle(), -1);
}

TEST_F(SimpleTcpTest, ANameThatDoesNotResolveIsReportedAsNonSocketThenBadAddress) {
    LoggedClient client(port, UnresolvableName);
    client.client.SetConnected(true);
    // Both errors are raised inside SetConnected, so nothing is waited for. No socket was opened,
    // hence the -1 in both reports.
    EXPECT_EQ(client.events, (std::vector<std::string>{"error 10038", "error 10014"}));
    EXPECT_EQ(client.errors[0].socket, -1);
    EXPECT_EQ(client.errors[0].text, "Socket operation on non-socket");
    EXPECT_EQ(client.errors[1].socket, -1);
    EXPECT_EQ(client.errors[1].text, "Bad address");
    EXPECT_EQ(client.client.SocketHandle(), -1);
    // The attempt is over: connecting again tries again.
    client.client.SetConnected(true);
    // Two reports for each attempt, so 4 after the second; a count of 2 would mean the first
    // attempt was still taken as pending.
    EXPECT_EQ(client.errors.size(), 4u);
}

TEST_F(SimpleTcpTest, ConnectingWhileAConnectIsPendingDoesNothing) {
    Listen();
    LoggedClient client(port);
    client.client.SetConnected(true);
    const std::int32_t handle = client.client.SocketHandle();
    client.client.SetConnected(true);
    // An unchanged handle shows that the second call did not open another socket over the pending
    // one.
    EXPECT_EQ(client.client.SocketHandle(), handle);
    ASSERT_TRUE(WaitFor([&] { return client.client.Connected(); }));
    ASSERT_TRUE(WaitForConnections(1));
    Settle();
    EXPECT_EQ(server->Connections().size(), 1);
}

TEST_F(SimpleTcpTest, PortAndHostCannotChangeWhileOpen) {
    Listen();
    // Turns either outcome into a string, so one EXPECT_EQ covers both a refused change and an
    // allowed one.
    const auto message = [](auto write) {
        try {
            write();
        } catch (const SocketError& error) {
            return std::string(error.what());
        }
        return std::string("no exception");
    };
    EXPECT_EQ(message([&] { server->SetPort(port + 1); }), "Can not change Port while listening");
    // Writing the value already held is no change, so it is let through even while listening.
    EXPECT_EQ(message([&] { server->SetPort(port); }), "no exception");
    EXPECT_EQ(server->Port(), port);

    LoggedClient client(port);
    ASSERT_TRUE(client.Connect());
    EXPECT_EQ(message([&] { client.client.SetPort(port + 1); }),
              "Can not change Port while connected");
    EXPECT_EQ(message([&] { client.client.SetHost("localhost"); }),
              "Can not change Host while connected");
    EXPECT_EQ(message([&] { client.client.SetHost(Loopback); }), "no exception");
    EXPECT_EQ(client.client.Host(), Loopback);
    EXPECT_TRUE(client.client.Connected());

    // An accepted connection reads connected too.
    ASSERT_TRUE(WaitForConnections(1));
    EXPECT_EQ(message([&] { server->Connections()[0]->SetHost("10.0.0.1"); }),
              "Can not change Host while connected");
}

TEST_F(SimpleTcpTest, AllowedChangesCloseAndOpenAgain) {
    Listen();
    server->AllowChangeHostAndPortOnConnection = true;
    // The server holds the real port by now, so 0 counts as a change: it closes, opens again and
    // gets a new port from the system.
    server->SetPort(0);
    EXPECT_TRUE(server->Listen());
    const std::uint16_t newPort = server->Port();
    EXPECT_NE(newPort, port);
    LoggedClient client(port);
    client.client.SetConnected(true);
    ASSERT_TRUE(WaitFor([&] { return !client.errors.empty(); }));
    EXPECT_EQ(client.errors[0].code, 10061);

    LoggedClient moved(newPort);
    ASSERT_TRUE(moved.Connect());
    moved.client.AllowChangeHostAndPortOnConnection = true;
    moved.client.SetHost("localhost");
    // The close happens inside SetHost, while the new connection needs events to be processed, so
    // at this moment only the disconnect is logged.
    EXPECT_EQ(moved.events, (std::vector<std::string>{"connected", "disconnected"}));
    ASSERT_TRUE(WaitFor([&] { return moved.client.Connected(); }));
    EXPECT_EQ(moved.client.Host(), "localhost");
}

TEST_F(SimpleTcpTest, APortInUseIsReportedAndTheServerDoesNotListen) {
    Listen();
    TSimpleTCPServer second;
    second.SetPort(port);
    std::vector<ErrorReport> errors;
    second.OnError = [&](TCustomSimpleSocket*, std::int32_t socket, std::int32_t code,
                         const QString& text) {
        errors.push_back({socket, code, text});
    };
    second.SetListen(true);
    // The failed bind is reported inside SetListen, so no waiting is needed.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, 10048);
    EXPECT_EQ(errors[0].text, "Address already in use");
    EXPECT_FALSE(second.Listen());
    EXPECT_EQ(second.SocketHandle(), -1);

    // Without an OnError handler the text is raised.
    second.OnError = nullptr;
    try {
        second.SetListen(true);
        // Reached only if SetListen returned normally, which must not pass unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const SocketError& error) {
        EXPECT_STREQ(error.what(), "Address already in use");
    }
}

TEST_F(SimpleTcpTest, NothingIsSentWithoutASocketOrWithoutBytes) {
    Listen();
    LoggedClient client(port);
    ASSERT_TRUE(client.Connect());
    ASSERT_TRUE(WaitForConnections(1));
    // A missing socket gives 0, not -1, and raises no error; the empty errors list at the end
    // confirms it for the client.
    EXPECT_EQ(client.client.SendOnSocket(-1, "abc", 3), 0);
    EXPECT_EQ(client.client.SendOnSocket(client.client.SocketHandle(), "abc", 0), 0);
    EXPECT_EQ(client.client.SendBuffer("abc", 0), 0);
    EXPECT_EQ(server->SendToClient(nullptr, "abc", 3), 0);
    EXPECT_EQ(server->SendToClient(server->Connections()[0], "abc", 0), 0);
    QByteArray stream;
    EXPECT_EQ(client.client.ReceiveIntoStream(client.client.SocketHandle(), stream, 0), 0);
    // Bytes sent after them arrive first and alone.
    client.Send("after");
    server->SendToClient(server->Connections()[0], "back", 4);
    ASSERT_TRUE(WaitFor([&] { return !serverReads.empty() && client.received.size() >= 4; }));
    // Had one of the empty or socketless calls sent its "abc", those bytes would stand in front of
    // "after".
    EXPECT_EQ(serverReads[0].second, QByteArray("after"));
    EXPECT_EQ(client.received, QByteArray("back"));
    EXPECT_TRUE(client.errors.empty());
}

TEST_F(SimpleTcpTest, AHandlerMayReleaseTheClientFromInsideOnError) {
    std::vector<std::int32_t> codes;
    const TSimpleTCPErrorEvent release = [&](TCustomSimpleSocket* sender, std::int32_t,
                                             std::int32_t code, const QString&) {
        codes.push_back(code);
        // Destroys the component while its own code is still raising the event, so that code must
        // not touch the object once the handler returns.
        delete sender;
    };
    auto* refused = new TSimpleTCPClient;
    refused->SetHost(Loopback);
    const RefusingPort refusing;
    refused->SetPort(refusing.Port());
    refused->OnError = release;
    // Becomes null when the client is destroyed, so the wait can see the release without touching
    // a deleted object.
    const QPointer<TSimpleTCPClient> watched(refused);
    refused->SetConnected(true);
    ASSERT_TRUE(WaitFor([&] { return watched.isNull(); }));
    EXPECT_EQ(codes, std::vector<std::int32_t>{10061});

    // Released at the first of the two reports, the second never comes.
    codes.clear();
    auto* unresolved = new TSimpleTCPClient;
    unresolved->SetHost(UnresolvableName);
    unresolved->OnError = release;
    unresolved->SetConnected(true);
    // An unresolved name normally reports 10038 and then 10014; the release during the first must
    // also cancel the second.
    EXPECT_EQ(codes, std::vector<std::int32_t>{10038});
}

TEST_F(SimpleTcpTest, AnExceptionInAnEventIsPassedToTheProgramsHandler) {
    std::vector<QString> shown;
    // The handler is static, shared by all sockets in the program, and this one refers to a local,
    // so it is taken away again below before that local goes.
    TCustomSimpleSocket::SetExceptionHandler(
        [&](const QString& message) { shown.push_back(message); });
    const RefusingPort refusing;
    LoggedClient client(refusing.Port());
    // Without OnError the text is raised as an exception. Here that happens during event
    // processing, where the test cannot catch it, so it reaches the handler set above.
    client.client.OnError = nullptr;
    client.client.SetConnected(true);
    ASSERT_TRUE(WaitFor([&] { return !shown.empty(); }));
    TCustomSimpleSocket::SetExceptionHandler(nullptr);
    EXPECT_EQ(shown, std::vector<QString>{"Connection refused"});
}

TEST_F(SimpleTcpTest, TheLocalNameAndAddress) {
    EXPECT_EQ(server->LocalHostName(), QSysInfo::machineHostName());
    // The answer is one of the name's IPv4 addresses, and empty only when it has none.
    std::vector<QString> addresses;
    addrinfo hints{};
    // Limits the answer to IPv4, which makes the cast to sockaddr_in below valid. An address may
    // be listed more than once, which does not matter to the search.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(QSysInfo::machineHostName().toLocal8Bit().constData(), nullptr, &hints,
                      &found) == 0) {
        for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
            char dotted[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr,
                        dotted, sizeof dotted);
            addresses.push_back(QString::fromLatin1(dotted));
        }
        ::freeaddrinfo(found);
    }
    const QString address = server->LocalIP();
    if (addresses.empty()) {
        EXPECT_TRUE(address.isEmpty()) << address.toStdString();
    } else {
        // Asks only that the address is among those found, since a host name can have several and
        // their order is not fixed.
        EXPECT_NE(std::find(addresses.begin(), addresses.end(), address), addresses.end())
            << address.toStdString();
    }
}

TEST_F(SimpleTcpTest, AtDesignTimeOnlyTheValuesAreStored) {
    server->SetDesigning(true);
    server->SetListen(true);
    // While designing, the property reads back as set although no socket was opened, as the handle
    // of -1 shows.
    EXPECT_TRUE(server->Listen());
    EXPECT_EQ(server->SocketHandle(), -1);
    server->SetListen(false);

    TSimpleTCPClient client;
    client.SetDesigning(true);
    // The client differs from the server here: connecting while designing throws instead of
    // storing the value, and disconnecting is accepted without effect.
    EXPECT_THROW(client.SetConnected(true), SocketError);
    client.SetConnected(false);
    EXPECT_EQ(client.SocketHandle(), -1);
}

} // namespace
} // namespace pulograd

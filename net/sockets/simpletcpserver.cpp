/*
 * Listens on one TCP port and keeps the connections it accepts, from the accept to the closing of
 * each socket. SetListen(true) opens and watches the listening socket, DoAccept wraps a new
 * connection in a client object, and DoClose or DropClient takes it away again. Three collections
 * track different things: accepted_ the sockets still to be closed, owned_ the objects still to be
 * deleted, connections_ the ones shown to users of the server. An object can therefore outlive its
 * place in Connections. Handlers may delete the server, so code that goes on after calling one
 * first checks a QPointer to itself.
 */
#include "net/sockets/simpletcpserver.h"

#include "net/sockets/socketaddress.h"
#include "net/sockets/winsockerror.h"

#include <QPointer>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pulograd {

namespace {

constexpr int ListenBacklog = 5;

// Closes a socket so that the peer sees a reset.
void ResetSocket(int socket) {
    // Linger on with a time of 0 makes close() drop unsent data and send a reset instead of the
    // usual orderly end.
    const linger reset{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(socket);
}

} // namespace

TSimpleTCPServer::TSimpleTCPServer(QObject* owner) : TCustomSimpleSocket(owner) {}

TSimpleTCPServer::~TSimpleTCPServer() {
    BeginDestroy();
    try {
        SetListen(false);
    } catch (const std::exception& exception) {
        PassOn(exception.what());
    }
    connections_.clear();
    // The list is moved out and server_ cleared before each delete, so that Forget, which edits
    // owned_, cannot disturb this loop.
    const std::vector<TSimpleTCPClient*> owned = std::move(owned_);
    owned_.clear();
    for (TSimpleTCPClient* connection : owned) {
        connection->server_ = nullptr;
        delete connection;
    }
    for (const std::int32_t socket : accepted_) {
        Unwatch(socket);
        ResetSocket(socket);
    }
}

void TSimpleTCPServer::SetListen(bool value) {
    if (Designing()) {
        listen_ = value;
        return;
    }
    if (value == listen_) {
        return;
    }
    if (!value) {
        Stop();
        return;
    }
    // One socket for both families where the machine has IPv6; IPv4 alone where it has not.
    int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const bool dualStack = fd >= 0;
    if (!dualStack) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    }
    if (fd < 0) {
        ReportError(-1, LastWinSockError());
        return;
    }
    // Another listener on the port is still refused; a port whose last connections are only
    // winding down is not.
    const int reuse = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_storage address{};
    socklen_t length = 0;
    if (dualStack) {
        // With IPV6_V6ONLY off, IPv4 clients arrive on this socket too, as IPv4-mapped addresses,
        // which AddressText writes in dotted form.
        const int v6Only = 0;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6Only, sizeof v6Only);
        auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(port_);
        v6.sin6_addr = in6addr_any;
        length = sizeof v6;
    } else {
        auto& v4 = reinterpret_cast<sockaddr_in&>(address);
        v4.sin_family = AF_INET;
        v4.sin_port = htons(port_);
        v4.sin_addr.s_addr = htonl(INADDR_ANY);
        length = sizeof v4;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        ::listen(fd, ListenBacklog) != 0) {
        // Read before close(), which could overwrite errno.
        const std::int32_t error = LastWinSockError();
        ::close(fd);
        ReportError(fd, error);
        return;
    }
    // Port 0 asks the system for a free port: from now on Port tells which one it gave.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port_ = ntohs(dualStack ? reinterpret_cast<const sockaddr_in6&>(address).sin6_port
                                : reinterpret_cast<const sockaddr_in&>(address).sin_port);
    }
    socketHandle_ = fd;
    Watch(fd, SocketWatch::Mode::Listening);
    listen_ = true;
}

void TSimpleTCPServer::Stop() {
    const QPointer<TSimpleTCPServer> alive(this);
    // Keeps ReportError from calling SetListen(false) again while this runs, which would start a
    // second Stop inside the first.
    stopping_ = true;
    while (!connections_.isEmpty()) {
        // Newest first, and each is taken out before SetConnected(false) can run any handler, so
        // the loop stays right if a handler changes the list. The objects stay in owned_ and their
        // sockets in accepted_.
        TSimpleTCPClient* connection = connections_.takeLast();
        connection->SetConnected(false);
        if (!alive) {
            return;
        }
    }
    const std::int32_t fd = socketHandle_;
    // Unwatched before the close, since the system may give the same number to the next socket
    // opened.
    Unwatch(fd);
    ::shutdown(fd, SHUT_RDWR);
    if (::close(fd) != 0) {
        const std::int32_t error = LastWinSockError();
        ReportError(fd, error);
        if (alive) {
            stopping_ = false;
        }
        return;
    }
    socketHandle_ = -1;
    listen_ = false;
    stopping_ = false;
}

// While listening, a change of port means a full stop and start, which empties Connections.
void TSimpleTCPServer::SetPort(std::uint16_t value) {
    if (Designing() || !listen_) {
        port_ = value;
        return;
    }
    if (value == port_) {
        return;
    }
    if (!AllowChangeHostAndPortOnConnection) {
        throw SocketError("Can not change Port while listening");
    }
    const QPointer<TSimpleTCPServer> alive(this);
    SetListen(false);
    if (!alive) {
        return;
    }
    port_ = value;
    SetListen(true);
}

std::int32_t TSimpleTCPServer::SendToClient(TSimpleTCPClient* client, const char* data,
                                            std::int32_t length) {
    return SendOnSocket(client ? client->SocketHandle() : -1, data, length);
}

void TSimpleTCPServer::CloseClient(TSimpleTCPClient* client) {
    if (client && client->server_ == this) {
        DropClient(client->SocketHandle());
    }
}

void TSimpleTCPServer::DropClient(std::int32_t socket) {
    const auto found =
        std::find_if(owned_.begin(), owned_.end(),
                     [socket](TSimpleTCPClient* entry) { return entry->SocketHandle() == socket; });
    if (found != owned_.end()) {
        TSimpleTCPClient* client = *found;
        connections_.removeAll(client);
        owned_.erase(found);
        client->server_ = nullptr;
        delete client;
    }
    // erase() tells whether the number was still held: a second call for the same socket gets 0
    // and closes nothing.
    if (accepted_.erase(socket) != 0) {
        Unwatch(socket);
        ResetSocket(socket);
    }
}

// Chooses how far an error reaches. With KeepListeningOnClientError set, an error on accepted
// socket 12 is reported first and then drops that client only. With the flag clear, or for an
// error on the listening socket, the server is stopped before the report, unless a Stop is already
// running. A socket of -1 is never in accepted_, so a failed accept takes the second way.
void TSimpleTCPServer::ReportError(std::int32_t socket, std::int32_t code) {
    if (KeepListeningOnClientError && socket != socketHandle_ && accepted_.count(socket) != 0) {
        const QPointer<TSimpleTCPServer> alive(this);
        TCustomSimpleSocket::ReportError(socket, code);
        if (alive) {
            DropClient(socket);
        }
        return;
    }
    if (!stopping_) {
        const QPointer<TSimpleTCPServer> alive(this);
        SetListen(false);
        if (!alive) {
            return;
        }
    }
    TCustomSimpleSocket::ReportError(socket, code);
}

void TSimpleTCPServer::DoAccept() {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    const int fd = ::accept4(socketHandle_, reinterpret_cast<sockaddr*>(&peer), &length,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            // The connection went away before it was taken: nothing waits any more.
            return;
        }
        ReportError(-1, LastWinSockError());
        return;
    }
    accepted_.insert(fd);
    Watch(fd, SocketWatch::Mode::Connected);
    const QPointer<TSimpleTCPClient> client =
        new TSimpleTCPClient(this, fd, AddressText(peer), port_);
    // Owned before any handler runs, so that the destructor can release it even if OnAccept
    // deletes the server.
    owned_.push_back(client.data());

    const QPointer<TSimpleTCPServer> alive(this);
    bool accept = true;
    if (OnAccept) {
        // Called through a copy, because the handler may replace OnAccept or delete the server,
        // and with it the function being run.
        const TSimpleTCPAcceptEvent handler = OnAccept;
        handler(this, client.data(), accept);
        // client turns null if the handler released it, for example with CloseClient.
        if (!alive || !client) {
            return;
        }
    }
    if (!accept) {
        // Released unannounced; its socket stays open and its bytes reach no connection.
        delete client.data();
        return;
    }
    connections_.append(client.data());
    if (OnClientConnected) {
        const TSimpleTCPServerEvent handler = OnClientConnected;
        handler(this, client.data());
    }
}

void TSimpleTCPServer::DoClose(std::int32_t socket) {
    const QPointer<TSimpleTCPServer> alive(this);
    const auto found =
        std::find_if(connections_.begin(), connections_.end(),
                     [socket](TSimpleTCPClient* entry) { return entry->SocketHandle() == socket; });
    if (found != connections_.end()) {
        const QPointer<TSimpleTCPClient> client(*found);
        // Taken out before OnClientDisconnected, so the handler sees Connections without it.
        connections_.erase(found);
        if (!Destroying() && OnClientDisconnected) {
            const TSimpleTCPServerEvent handler = OnClientDisconnected;
            handler(this, client.data());
            if (!alive) {
                return;
            }
        }
        delete client.data();
    }
    CloseIfUnreferenced(socket);
}

void TSimpleTCPServer::CloseIfUnreferenced(std::int32_t socket) {
    // After a Stop the object is still in owned_ with its handle, so a later close by the peer
    // leaves the socket open.
    const bool referenced =
        std::any_of(owned_.begin(), owned_.end(), [socket](TSimpleTCPClient* connection) {
            return connection->SocketHandle() == socket;
        });
    if (referenced || accepted_.erase(socket) == 0) {
        return;
    }
    Unwatch(socket);
    ::close(socket);
}

void TSimpleTCPServer::Forget(TSimpleTCPClient* connection) {
    connections_.removeAll(connection);
    owned_.erase(std::remove(owned_.begin(), owned_.end(), connection), owned_.end());
}

// Searches connections_ and not owned_, so a connection awaiting OnAccept or left over from a Stop
// gives null.
TSimpleTCPClient* TSimpleTCPServer::ConnectionOf(std::int32_t socket) {
    for (TSimpleTCPClient* connection : connections_) {
        if (connection->SocketHandle() == socket) {
            return connection;
        }
    }
    return nullptr;
}

void TSimpleTCPServer::DoDataAvailable(TSimpleTCPClient* connection, std::int32_t count,
                                       bool& handled) {
    // Tells the caller whether a handler is set, not whether it read anything; fixed before the
    // handler runs, as no member is touched after it.
    handled = static_cast<bool>(OnClientDataAvailable);
    if (handled) {
        const TSimpleTCPServerDataAvailEvent handler = OnClientDataAvailable;
        handler(this, connection, count);
    }
}

void TSimpleTCPServer::DoRead(TSimpleTCPClient* connection, const QByteArray& stream) {
    if (OnClientRead) {
        const TSimpleTCPServerIOEvent handler = OnClientRead;
        handler(this, connection, stream);
    }
}

} // namespace pulograd

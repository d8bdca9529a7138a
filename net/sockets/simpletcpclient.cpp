/*
 * Opens, closes and reports on one TCP connection, either dialled from here or handed over by a
 * server. SetConnected is the gate: it records the wish in connectRequested_ and runs Connect or
 * Disconnect, while connected_ turns true for a dialled connection only when DoConnect arrives.
 * Errors, remote closes and changes of host or port go through the same gate. Event handlers may
 * release the component, so code that continues after one checks a QPointer first.
 */
#include "net/sockets/simpletcpclient.h"

#include "net/sockets/simpletcpserver.h"
#include "net/sockets/winsockerror.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pulograd {

namespace {

// The first address found for `host`, as `family` alone allows.
bool Resolve(const QByteArray& host, int family, int flags, sockaddr_storage& address,
             socklen_t& length) {
    addrinfo hints{};
    hints.ai_family = family;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.constData(), nullptr, &hints, &found) != 0 || !found) {
        return false;
    }
    // The result belongs to the list, so it is copied out before the list is freed. No service was
    // asked for, so the port is still to be filled in.
    length = found->ai_addrlen;
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);
    return true;
}

// The address of a host: an IPv4 or IPv6 address as written (an IPv6 one with its "%zone"), or
// else the first IPv4 address of its name, or the first IPv6 one when it has none.
bool ResolveHost(const QString& host, sockaddr_storage& address, socklen_t& length) {
    const QByteArray name = host.toUtf8();
    if (name.isEmpty()) {
        return false;
    }
    // The numeric attempt does no name lookup; a plain name fails it and moves on to the IPv4 and
    // then the IPv6 query.
    return Resolve(name, AF_UNSPEC, AI_NUMERICHOST, address, length) ||
           Resolve(name, AF_INET, 0, address, length) ||
           Resolve(name, AF_INET6, 0, address, length);
}

} // namespace

TSimpleTCPClient::TSimpleTCPClient(QObject* owner) : TCustomSimpleSocket(owner) {}

// An accepted socket is already connected, so connected_ starts true without waiting for
// DoConnect.
TSimpleTCPClient::TSimpleTCPClient(TSimpleTCPServer* server, std::int32_t socket,
                                   const QString& host, std::uint16_t port)
    : TCustomSimpleSocket(nullptr), connected_(true), server_(server) {
    socketHandle_ = socket;
    host_ = host;
    port_ = port;
}

TSimpleTCPClient::~TSimpleTCPClient() {
    // Set first so that Disconnect does not raise OnDisconnected on a half-destroyed object. An
    // error report may throw, and that must not leave the destructor.
    BeginDestroy();
    try {
        SetConnected(false);
    } catch (const std::exception& exception) {
        PassOn(exception.what());
    }
    if (server_) {
        server_->Forget(this);
    }
}

std::int32_t TSimpleTCPClient::SendBuffer(const char* data, std::int32_t length) {
    return SendOnSocket(socketHandle_, data, length);
}

void TSimpleTCPClient::SetConnected(bool value) {
    if (Designing()) {
        if (value) {
            throw SocketError("Can not connect at design-time");
        }
        return;
    }
    if (value == connectRequested_) {
        return;
    }
    // Stored before acting, which ends the recursion: when Disconnect fails, ReportError calls
    // SetConnected(false) again, finds the value unchanged and goes on to the report.
    connectRequested_ = value;
    if (value) {
        Connect();
    } else {
        Disconnect();
    }
}

void TSimpleTCPClient::Connect() {
    sockaddr_storage peer{};
    socklen_t peerLength = 0;
    if (!ResolveHost(host_, peer, peerLength)) {
        ReportError(-1, WinSock::BadAddress);
        return;
    }
    const int fd = ::socket(peer.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        ReportError(-1, LastWinSockError());
        return;
    }
    // Stored before connecting so that a failure below lets ReportError close this descriptor.
    socketHandle_ = fd;
    Watch(fd, SocketWatch::Mode::Connecting);
    // The port sits in a family-specific field in network byte order: 8080 is 0x1F90 and is stored
    // as the bytes 1F 90.
    if (peer.ss_family == AF_INET6) {
        reinterpret_cast<sockaddr_in6*>(&peer)->sin6_port = htons(port_);
    } else {
        reinterpret_cast<sockaddr_in*>(&peer)->sin_port = htons(port_);
    }
    // On a non-blocking socket EINPROGRESS means the handshake is still running; the watch
    // delivers its outcome.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), peerLength) != 0 &&
        errno != EINPROGRESS) {
        ReportError(fd, LastWinSockError());
    }
}

void TSimpleTCPClient::Disconnect() {
    const std::int32_t fd = socketHandle_;
    // The watch goes before the descriptor is closed, since the system may give the same number to
    // the next socket.
    Unwatch(fd);
    if (fd < 0) {
        // There is no socket to close.
        ReportError(socketHandle_, WinSock::NotSocket);
        return;
    }
    ::shutdown(fd, SHUT_RDWR);
    // Lingering on with a timeout of zero makes close discard unsent data instead of delivering it
    // in the background.
    const linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    if (::close(fd) != 0) {
        ReportError(socketHandle_, LastWinSockError());
        return;
    }
    // The state is cleared before the event, so a handler sees a closed component and may connect
    // again. The handler is copied because it could replace OnDisconnected or release this object
    // while running.
    socketHandle_ = -1;
    connected_ = false;
    if (!Destroying() && OnDisconnected) {
        const TNotifyEvent handler = OnDisconnected;
        handler(this);
    }
}

// Applies the change between closing and opening, so the new connection uses it. Returns false
// when a handler released the component on the way.
bool TSimpleTCPClient::Reopen(const std::function<void()>& change) {
    const QPointer<TSimpleTCPClient> alive(this);
    SetConnected(false);
    if (!alive) {
        return false;
    }
    change();
    SetConnected(true);
    return static_cast<bool>(alive);
}

void TSimpleTCPClient::SetHost(const QString& value) {
    if (Designing() || !connected_) {
        host_ = value;
        return;
    }
    if (value == host_) {
        return;
    }
    if (!AllowChangeHostAndPortOnConnection) {
        throw SocketError("Can not change Host while connected");
    }
    // The value is captured by copy, because a handler run during the close could end the life of
    // what the caller's reference names.
    Reopen([this, value] { host_ = value; });
}

void TSimpleTCPClient::SetPort(std::uint16_t value) {
    if (Designing() || !connected_) {
        port_ = value;
        return;
    }
    if (value == port_) {
        return;
    }
    if (!AllowChangeHostAndPortOnConnection) {
        throw SocketError("Can not change Port while connected");
    }
    Reopen([this, value] { port_ = value; });
}

// Closing comes first, so OnDisconnected can run before OnError; if its handler releases the
// component, the error is not reported.
void TSimpleTCPClient::ReportError(std::int32_t socket, std::int32_t code) {
    const QPointer<TSimpleTCPClient> alive(this);
    SetConnected(false);
    if (!alive) {
        return;
    }
    TCustomSimpleSocket::ReportError(socket, code);
}

void TSimpleTCPClient::DoConnect() {
    connected_ = true;
    if (OnConnected) {
        const TNotifyEvent handler = OnConnected;
        handler(this);
    }
}

void TSimpleTCPClient::DoClose(std::int32_t /*socket*/) {
    const QPointer<TSimpleTCPClient> alive(this);
    SetConnected(false);
    if (!alive) {
        return;
    }
    if (!Destroying() && OnDisconnected) {
        const TNotifyEvent handler = OnDisconnected;
        handler(this);
        if (!alive) {
            return;
        }
    }
    // The close above reset connectRequested_, so this request is not ignored as a repeat.
    // ReportError has no such step, so an error does not reconnect by itself.
    if (AutoTryReconnect) {
        SetConnected(true);
    }
}

void TSimpleTCPClient::DoDataAvailable(TSimpleTCPClient* /*connection*/, std::int32_t count,
                                       bool& handled) {
    // Tells the caller whether a handler was there to take the notification; it is set before the
    // handler runs, as this object may be gone afterwards.
    handled = static_cast<bool>(OnDataAvailable);
    if (handled) {
        const TSimpleTCPClientDataAvailEvent handler = OnDataAvailable;
        handler(this, count);
    }
}

void TSimpleTCPClient::DoRead(TSimpleTCPClient* /*connection*/, const QByteArray& stream) {
    if (OnRead) {
        const TSimpleTCPClientIOEvent handler = OnRead;
        handler(this, stream);
    }
}

} // namespace pulograd

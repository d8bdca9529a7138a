/*
 * Ties numbered connections to the clients of a socket server. An accepted client gets the next
 * number, the keep-alive settings and a send queue, and server events are translated back to that
 * number before they reach the outward callbacks. The peers_ map is the shared state: once an
 * entry is erased, later events for that client find no number and are dropped. Close and Lose
 * both erase, but only Lose leads to OnLost.
 */
#include "net/sockets/hostsockets.h"

#include "net/sockets/socketaddress.h"

#include <QTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace pulograd {

HostSockets::HostSockets() {
    server_.KeepListeningOnClientError = true;
    server_.OnClientConnected = [this](TCustomSimpleSocket*, TSimpleTCPClient* client) {
        const ConnectionId id = next_++;
        Peer& peer = peers_[id];
        peer.client = client;
        ApplyKeepAlive(client->SocketHandle(), keepAlive_);
        // The sender looks the connection up by number on each call instead of keeping the client
        // pointer, so a send after the entry is gone yields -1.
        peer.queue = std::make_unique<SendQueue>(
            client->SocketHandle(), [this, id](const char* data, std::int32_t length) {
                const auto found = peers_.find(id);
                return found == peers_.end()
                           ? -1
                           : server_.SendToClient(found->second.client, data, length);
            });
        if (OnOpened) {
            OnOpened(id);
        }
    };
    server_.OnClientRead = [this](TCustomSimpleSocket*, TSimpleTCPClient* client,
                                  const QByteArray& bytes) {
        if (const ConnectionId id = IdOf(client); id != 0 && OnReceived) {
            OnReceived(id, bytes);
        }
    };
    server_.OnClientDisconnected = [this](TCustomSimpleSocket*, TSimpleTCPClient* client) {
        if (const ConnectionId id = IdOf(client); id != 0) {
            Lose(id);
        }
    };
    server_.OnError = [this](TCustomSimpleSocket*, std::int32_t socket, std::int32_t,
                             const QString&) {
        if (const ConnectionId id = IdOfSocket(socket); id != 0) {
            Lose(id);
        }
    };
}

HostSockets::~HostSockets() {
    // server_ is declared before peers_ and so destroyed after it; a callback raised during its
    // destruction would search a map that no longer exists.
    server_.OnClientConnected = nullptr;
    server_.OnClientRead = nullptr;
    server_.OnClientDisconnected = nullptr;
    server_.OnError = nullptr;
    for (auto& [id, peer] : peers_) {
        peer.queue->Stop();
    }
}

bool HostSockets::Listen(std::uint16_t port) {
    // A port that cannot be had stops the attempt quietly: the session tells the player.
    server_.OnError = [](TCustomSimpleSocket*, std::int32_t, std::int32_t, const QString&) {};
    // An empty handler is used because an unassigned OnError would make a failure throw. The
    // outcome is read back from the server at the end.
    server_.SetPort(port);
    server_.SetListen(true);
    server_.OnError = [this](TCustomSimpleSocket*, std::int32_t socket, std::int32_t,
                             const QString&) {
        if (const ConnectionId id = IdOfSocket(socket); id != 0) {
            Lose(id);
        }
    };
    return server_.Listen();
}

std::uint16_t HostSockets::Port() const {
    return server_.Port();
}

std::int32_t HostSockets::SocketOf(ConnectionId connection) const {
    const auto found = peers_.find(connection);
    return found == peers_.end() ? -1 : found->second.client->SocketHandle();
}

QByteArray HostSockets::PeerAddress(ConnectionId connection) const {
    const std::int32_t socket = SocketOf(connection);
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (socket < 0 || ::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return {};
    }
    return AddressText(address).toLatin1();
}

ConnectionId HostSockets::IdOf(const TSimpleTCPClient* client) const {
    for (const auto& [id, peer] : peers_) {
        if (peer.client == client) {
            return id;
        }
    }
    // Numbers start at 1, which leaves 0 free to mean none.
    return 0;
}

ConnectionId HostSockets::IdOfSocket(std::int32_t socket) const {
    for (const auto& [id, peer] : peers_) {
        if (peer.client->SocketHandle() == socket) {
            return id;
        }
    }
    return 0;
}

void HostSockets::Send(ConnectionId connection, const QByteArray& bytes) {
    const auto found = peers_.find(connection);
    if (found == peers_.end()) {
        return;
    }
    // With 1,048,000 bytes waiting, a push of 1,000 of which the system takes nothing makes
    // 1,049,000, above the limit of 1,048,576.
    if (!found->second.queue->Push(bytes)) {
        // The guest does not read: it goes, the table stays.
        TSimpleTCPClient* client = found->second.client;
        // Erasing the entry first means a disconnect event raised by CloseClient finds no number,
        // so the loss is told once.
        Lose(connection);
        server_.CloseClient(client);
    }
}

void HostSockets::Close(ConnectionId connection) {
    const auto found = peers_.find(connection);
    if (found == peers_.end()) {
        return;
    }
    TSimpleTCPClient* client = found->second.client;
    found->second.queue->Stop();
    retired_.push_back(std::move(found->second.queue));
    peers_.erase(found);
    server_.CloseClient(client);
}

void HostSockets::Lose(ConnectionId connection) {
    const auto found = peers_.find(connection);
    if (found == peers_.end()) {
        return;
    }
    found->second.queue->Stop();
    // A failed send can lead here from inside the queue's own Push, so the queue is moved aside
    // rather than destroyed under its caller.
    retired_.push_back(std::move(found->second.queue));
    peers_.erase(found);
    // The context cancels the call if this object is destroyed first. Clearing before OnLost
    // leaves queues retired by that handler for a later turn.
    QTimer::singleShot(0, &context_, [this, connection] {
        retired_.clear();
        if (OnLost) {
            OnLost(connection);
        }
    });
}

} // namespace pulograd

#pragma once

#include "net/sockets/keepalive.h"
#include "net/sockets/sendqueue.h"
#include "net/sockets/simpletcpserver.h"
#include "net/sockets/tablelink.h"

#include <QObject>
#include <functional>
#include <map>
#include <memory>

namespace pulograd {

// The host's link over the socket server: each accepted connection gets a number and a queue of
// unsent bytes. An error on one connection, or a guest that lets more than SendQueue::Limit bytes
// wait unread, closes that connection only; the server goes on listening. Losses found while
// sending are told from the event loop, never from inside Send. Every accepted connection probes
// its peer with the keep-alive given, so one that vanished is lost like one that was reset.
class HostSockets : public HostLink {
  public:
    HostSockets();
    ~HostSockets() override;

    // Listens on every local address; false when the port cannot be had.
    bool Listen(std::uint16_t port);
    std::uint16_t Port() const;
    // For the connections accepted from now on.
    void SetKeepAlive(const KeepAlive& keepAlive) { keepAlive_ = keepAlive; }
    // The socket of an open connection, -1 for none.
    std::int32_t SocketOf(ConnectionId connection) const;

    void Send(ConnectionId connection, const QByteArray& bytes) override;
    void Close(ConnectionId connection) override;
    QByteArray PeerAddress(ConnectionId connection) const override;

    std::function<void(ConnectionId)> OnOpened;
    std::function<void(ConnectionId, const QByteArray&)> OnReceived;
    std::function<void(ConnectionId)> OnLost;

  private:
    struct Peer {
        TSimpleTCPClient* client = nullptr;
        std::unique_ptr<SendQueue> queue;
    };

    ConnectionId IdOf(const TSimpleTCPClient* client) const;
    ConnectionId IdOfSocket(std::int32_t socket) const;
    // Forgets a connection that failed and tells of it from the event loop.
    void Lose(ConnectionId connection);

    QObject context_;
    TSimpleTCPServer server_;
    std::map<ConnectionId, Peer> peers_;
    // Queues of lost connections, kept until no send can be running on them.
    std::vector<std::unique_ptr<SendQueue>> retired_;
    ConnectionId next_ = 1;
    KeepAlive keepAlive_;
};

} // namespace pulograd

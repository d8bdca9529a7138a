#pragma once

#include <QByteArray>
#include <cstdint>

namespace pulograd {

// A connection the host accepted, named by a number that is never used again.
using ConnectionId = std::uint64_t;

// How the host's bytes reach its guests: the socket components in the program, memory in tests.
class HostLink {
  public:
    virtual ~HostLink() = default;
    // Queues bytes for one connection, in order.
    virtual void Send(ConnectionId connection, const QByteArray& bytes) = 0;
    // Closes one connection; nothing more is heard of it.
    virtual void Close(ConnectionId connection) = 0;
    // The numeric address a connection comes from; empty when it is not known.
    virtual QByteArray PeerAddress(ConnectionId /*connection*/) const { return {}; }
};

// How a guest's bytes reach the table's host.
class GuestLink {
  public:
    virtual ~GuestLink() = default;
    virtual void Send(const QByteArray& bytes) = 0;
    // Leaves the table: the connection closes and nothing more is heard of it.
    virtual void Close() = 0;
};

} // namespace pulograd

#pragma once

#include <cstdint>

namespace pulograd {

// How a table's connection notices a peer that vanished without closing it (power off, cable
// out): the system probes a connection that has been idle for IdleSeconds, every IntervalSeconds,
// and gives up after Probes unanswered probes; data sent and not acknowledged for UserTimeoutMs
// gives up too. Either way the connection fails as if reset. The table's own values end such a
// connection within 90 seconds, and need no message of the table's own, so peers of any version
// take part.
struct KeepAlive {
    std::int32_t IdleSeconds = 30;
    std::int32_t IntervalSeconds = 10;
    std::int32_t Probes = 6;
    std::int32_t UserTimeoutMs = 90000;
};

// Turns keep-alive on for a TCP socket with these timings; false when the system refused one.
bool ApplyKeepAlive(int socket, const KeepAlive& keepAlive);

} // namespace pulograd

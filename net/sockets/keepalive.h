#pragma once

#include <cstdint>

namespace pulograd {

// How a table's connection notices a peer that vanished without closing it (power off, cable
// out): the system probes a connection that has been idle for IdleSeconds, every IntervalSeconds,
// and gives up after Probes unanswered probes; data sent and not acknowledged for UserTimeoutMs
// gives up too. Either way the connection fails as if reset. The table's own values end such a
// connection within 90 seconds: a quiet one by its probes (30 + 6 x 10 s), one with data in
// flight by the data's 80 s, and the host sends every guest something at least every 10 s, so a
// guest that vanished leaves the host's data unacknowledged within 10 s of going.
struct KeepAlive {
    std::int32_t IdleSeconds = 30;
    std::int32_t IntervalSeconds = 10;
    std::int32_t Probes = 6;
    std::int32_t UserTimeoutMs = 80000;
};

// Turns keep-alive on for a TCP socket with these timings; false when the system refused one.
bool ApplyKeepAlive(int socket, const KeepAlive& keepAlive);

} // namespace pulograd

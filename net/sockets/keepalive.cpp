/*
 * Writes a KeepAlive's timings into a TCP socket's options, one setsockopt call for each.
 */
#include "net/sockets/keepalive.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace pulograd {

namespace {

bool SetOption(int socket, int level, int name, int value) {
    return ::setsockopt(socket, level, name, &value, sizeof value) == 0;
}

} // namespace

bool ApplyKeepAlive(int socket, const KeepAlive& keepAlive) {
    bool applied = SetOption(socket, SOL_SOCKET, SO_KEEPALIVE, 1);
    // The call stands to the left of the && so that a refused option does not skip the ones after
    // it, while one refusal still makes the result false.
    applied = SetOption(socket, IPPROTO_TCP, TCP_KEEPIDLE, keepAlive.IdleSeconds) && applied;
    applied = SetOption(socket, IPPROTO_TCP, TCP_KEEPINTVL, keepAlive.IntervalSeconds) && applied;
    applied = SetOption(socket, IPPROTO_TCP, TCP_KEEPCNT, keepAlive.Probes) && applied;
    applied = SetOption(socket, IPPROTO_TCP, TCP_USER_TIMEOUT, keepAlive.UserTimeoutMs) && applied;
    return applied;
}

} // namespace pulograd

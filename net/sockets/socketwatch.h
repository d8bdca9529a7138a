#pragma once

#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <memory>

namespace pulograd {

// The socket events a component hears of, numbered as the components number them.
namespace SocketEvent {
inline constexpr std::int32_t Read = 1;
inline constexpr std::int32_t Accept = 8;
inline constexpr std::int32_t Connect = 16;
inline constexpr std::int32_t Close = 32;
} // namespace SocketEvent

// Watches one non-blocking socket on the user-interface thread's event loop and turns its
// readiness into socket events, each with the socket and an error code (0 for none, else the
// WinSock number):
// - a listening socket: a waiting connection is an accept event;
// - a connecting socket: the end of the connect attempt is a connect event, with the error when it
//   failed; after a success the socket is watched as connected;
// - a connected socket: bytes waiting are a read event; the peer's close is a close event, with
//   the error when the connection was reset or failed. After a close event the watch falls silent.
// The handler may delete the watch.
class SocketWatch {
  public:
    enum class Mode { Listening, Connecting, Connected };
    using Handler =
        std::function<void(std::int32_t socket, std::int32_t event, std::int32_t error)>;

    SocketWatch(int socket, Mode mode, Handler handler);
    ~SocketWatch();
    SocketWatch(const SocketWatch&) = delete;
    SocketWatch& operator=(const SocketWatch&) = delete;

  private:
    void Readable();
    void Writable();
    void Notify(std::int32_t event, std::int32_t error);

    int socket_;
    Mode mode_;
    Handler handler_;
    std::unique_ptr<QSocketNotifier> read_;
    std::unique_ptr<QSocketNotifier> write_;
};

} // namespace pulograd

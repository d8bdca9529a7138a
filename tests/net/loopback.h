#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <arpa/inet.h>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pulograd::testing {

using namespace std::chrono_literals;

// Processes events until `condition` holds or the time is up; whether it holds. The limit is
// generous: it only stops a test that would otherwise hang.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = 60s) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limit.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Processes events for a while, for what must not happen.
inline void Settle(std::chrono::milliseconds time = 100ms) {
    WaitFor([] { return false; }, time);
}

// A plain blocking socket on loopback that a test drives by hand.
class RawSocket {
  public:
    explicit RawSocket(int fd = -1) : fd_(fd) {}
    ~RawSocket() { Close(); }
    RawSocket(RawSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    RawSocket& operator=(RawSocket&& other) noexcept {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
        return *this;
    }

    // Connects from 127.0.0.`from` (1, the usual loopback address, unless given).
    static RawSocket Connect(std::uint16_t port, std::uint8_t from = 1) {
        RawSocket socket(::socket(AF_INET, SOCK_STREAM, 0));
        if (from != 1) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            source.sin_addr.s_addr = htonl((127U << 24) | from);
            ::bind(socket.fd_, reinterpret_cast<sockaddr*>(&source), sizeof source);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(socket.fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socket.NoDelay();
        return socket;
    }

    int Fd() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    void NoDelay() {
        const int on = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    void Send(const QByteArray& bytes) {
        qsizetype sent = 0;
        while (fd_ >= 0 && sent < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.constData() + sent,
                                     static_cast<std::size_t>(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            sent += n;
        }
    }
    // What has arrived, waiting up to `limit` for the first byte; empty when nothing came.
    QByteArray Receive(std::chrono::milliseconds limit = 0ms) {
        QByteArray bytes;
        pollfd waiting{fd_, POLLIN, 0};
        if (fd_ < 0 || ::poll(&waiting, 1, static_cast<int>(limit.count())) != 1) {
            return bytes;
        }
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            bytes.append(buffer, n);
        }
        return bytes;
    }
    // Whether the peer has closed or reset the connection (all it sent read and dropped).
    bool PeerClosed() {
        char buffer[4096];
        for (int i = 0; i < 1024; ++i) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n == 0) {
                return true;
            }
            if (n < 0) {
                return errno != EAGAIN && errno != EWOULDBLOCK;
            }
        }
        return false;
    }
    // Closes so that the peer sees a reset.
    void Reset() {
        if (fd_ >= 0) {
            const linger reset{1, 0};
            ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        }
        Close();
    }
    void Close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

  private:
    int fd_ = -1;
};

// A listening socket on a loopback port of its own.
class RawListener {
  public:
    RawListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 16);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~RawListener() { ::close(fd_); }

    std::uint16_t Port() const { return port_; }
    // The next waiting connection, or an invalid socket when none waits.
    RawSocket Accept() {
        pollfd waiting{fd_, POLLIN, 0};
        if (::poll(&waiting, 1, 0) != 1) {
            return RawSocket();
        }
        RawSocket socket(::accept(fd_, nullptr, nullptr));
        socket.NoDelay();
        return socket;
    }

  private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// A loopback port of the test's own that refuses connections: bound, never listening, and kept
// so for the object's life, so no other test can take it meanwhile.
class RefusingPort {
  public:
    RefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::uint16_t Port() const { return port_; }

  private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

} // namespace pulograd::testing

#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pulograd::testing {

// A loopback proxy in front of a table's port that can silence the connections it carries, as a
// dropped Wi-Fi link does: a silenced connection passes nothing more either way, not even a close,
// while both its sockets stay open, so neither end learns anything from the system. Connections
// accepted after a silencing pass everything on. It runs on a thread of its own until it is
// destroyed or its time is up.
class SilencingProxy {
  public:
    SilencingProxy(std::uint16_t target, std::chrono::seconds limit) : target_(target) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = Loopback(0);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, limit] { Run(limit); });
    }
    ~SilencingProxy() {
        stop_ = true;
        thread_.join();
        for (const Pair& pair : pairs_) {
            ::close(pair.fds[0]);
            ::close(pair.fds[1]);
        }
        ::close(listener_);
    }
    SilencingProxy(const SilencingProxy&) = delete;
    SilencingProxy& operator=(const SilencingProxy&) = delete;

    std::uint16_t Port() const { return port_; }

    // Silences every connection the proxy carries now; how many there were.
    std::size_t SilenceAll() {
        const std::lock_guard<std::mutex> lock(mutex_);
        std::size_t silenced = 0;
        for (Pair& pair : pairs_) {
            silenced += pair.open && !pair.silenced;
            pair.silenced = true;
        }
        return silenced;
    }

  private:
    using Clock = std::chrono::steady_clock;

    struct Pair {
        int fds[2]; // guest side, host side
        bool open = true;
        bool silenced = false;
    };

    static sockaddr_in Loopback(std::uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    void Accept() {
        const int guest = ::accept(listener_, nullptr, nullptr);
        if (guest < 0) {
            return;
        }
        const int host = ::socket(AF_INET, SOCK_STREAM, 0);
        const sockaddr_in address = Loopback(target_);
        ::connect(host, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        const int on = 1;
        ::setsockopt(guest, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        ::setsockopt(host, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        pairs_.push_back({{guest, host}, true, false});
    }

    // Passes what side `from` sent on to the other side; false when either side ended.
    static bool Pass(const Pair& pair, int from) {
        char buffer[65536];
        const ssize_t n = ::recv(pair.fds[from], buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0) {
            return false;
        }
        ssize_t sent = 0;
        while (sent < n) {
            const ssize_t part = ::send(pair.fds[1 - from], buffer + sent,
                                        static_cast<std::size_t>(n - sent), MSG_NOSIGNAL);
            if (part <= 0) {
                return false;
            }
            sent += part;
        }
        return true;
    }

    void Run(std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (!stop_ && Clock::now() < end) {
            std::vector<pollfd> watched{{listener_, POLLIN, 0}};
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                for (const Pair& pair : pairs_) {
                    const bool passing = pair.open && !pair.silenced;
                    watched.push_back({passing ? pair.fds[0] : -1, POLLIN, 0});
                    watched.push_back({passing ? pair.fds[1] : -1, POLLIN, 0});
                }
            }
            ::poll(watched.data(), watched.size(), 5);
            const std::lock_guard<std::mutex> lock(mutex_);
            if (watched[0].revents & POLLIN) {
                Accept();
            }
            for (std::size_t i = 1; i < watched.size(); ++i) {
                Pair& pair = pairs_[(i - 1) / 2];
                // A pair silenced while the proxy polled keeps what arrived meanwhile.
                if (!pair.open || pair.silenced ||
                    !(watched[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                    continue;
                }
                if (!Pass(pair, static_cast<int>((i - 1) % 2))) {
                    pair.open = false;
                    ::shutdown(pair.fds[0], SHUT_RDWR);
                    ::shutdown(pair.fds[1], SHUT_RDWR);
                }
            }
        }
    }

    std::uint16_t target_;
    std::uint16_t port_ = 0;
    int listener_ = -1;
    std::mutex mutex_;
    std::vector<Pair> pairs_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace pulograd::testing

#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pulograd::testing {

// A loopback proxy in front of a table's port that re-splits the byte stream both ways. The
// connections it accepts take turns: the first passes every byte on in a send of its own, the
// next holds the bytes a while and passes them on merged, and so on. It runs on a thread of its
// own until it is destroyed or its time is up.
class ResplitProxy {
  public:
    ResplitProxy(std::uint16_t target, std::chrono::seconds limit) : target_(target) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, limit] { Run(limit); });
    }
    ~ResplitProxy() {
        stop_ = true;
        thread_.join();
        for (const Pair& pair : pairs_) {
            ::close(pair.fds[0]);
            ::close(pair.fds[1]);
        }
        ::close(listener_);
    }

    std::uint16_t Port() const { return port_; }

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto MergeTime = std::chrono::milliseconds(30);

    struct Pair {
        int fds[2];                   // guest side, host side
        std::vector<char> pending[2]; // bytes waiting to go to fds[0], fds[1]
        Clock::time_point since[2];
        bool bytewise = false;
        bool open = true;
    };

    static void NoDelay(int fd) {
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }

    void Accept() {
        const int guest = ::accept(listener_, nullptr, nullptr);
        if (guest < 0) {
            return;
        }
        const int host = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(target_);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(host, reinterpret_cast<sockaddr*>(&address), sizeof address);
        NoDelay(guest);
        NoDelay(host);
        Pair pair{{guest, host}, {}, {}, (pairs_.size() % 2) == 0, true};
        pairs_.push_back(std::move(pair));
    }

    // Sends what waits for side `to` as the pair's mode says; false when the side failed.
    static bool Pass(Pair& pair, int to) {
        std::vector<char>& bytes = pair.pending[to];
        if (bytes.empty()) {
            return true;
        }
        if (pair.bytewise) {
            for (const char byte : bytes) {
                if (::send(pair.fds[to], &byte, 1, MSG_NOSIGNAL) != 1) {
                    return false;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        } else {
            if (Clock::now() - pair.since[to] < MergeTime) {
                return true;
            }
            std::size_t sent = 0;
            while (sent < bytes.size()) {
                const ssize_t n =
                    ::send(pair.fds[to], bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    return false;
                }
                sent += static_cast<std::size_t>(n);
            }
        }
        bytes.clear();
        return true;
    }

    void Run(std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        while (!stop_ && Clock::now() < end) {
            std::vector<pollfd> watched{{listener_, POLLIN, 0}};
            for (const Pair& pair : pairs_) {
                watched.push_back({pair.open ? pair.fds[0] : -1, POLLIN, 0});
                watched.push_back({pair.open ? pair.fds[1] : -1, POLLIN, 0});
            }
            ::poll(watched.data(), watched.size(), 5);
            if (watched[0].revents & POLLIN) {
                Accept();
            }
            for (std::size_t i = 0; i + 1 < watched.size() && i / 2 < pairs_.size(); ++i) {
                Pair& pair = pairs_[i / 2];
                const int from = static_cast<int>(i % 2);
                if (!pair.open || !(watched[i + 1].revents & (POLLIN | POLLHUP | POLLERR))) {
                    continue;
                }
                char buffer[65536];
                const ssize_t n = ::recv(pair.fds[from], buffer, sizeof buffer, MSG_DONTWAIT);
                if (n <= 0) {
                    // One side ended: pass on what waits and end the other.
                    Pass(pair, 1 - from);
                    pair.open = false;
                    ::shutdown(pair.fds[1 - from], SHUT_RDWR);
                    continue;
                }
                std::vector<char>& pending = pair.pending[1 - from];
                if (pending.empty()) {
                    pair.since[1 - from] = Clock::now();
                }
                pending.insert(pending.end(), buffer, buffer + n);
            }
            for (Pair& pair : pairs_) {
                if (pair.open && (!Pass(pair, 0) || !Pass(pair, 1))) {
                    // A side that fails ends the other too, as a broken connection would.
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
    std::vector<Pair> pairs_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace pulograd::testing

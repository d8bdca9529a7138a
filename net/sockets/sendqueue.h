#pragma once

#include <QByteArray>
#include <QSocketNotifier>
#include <cstdint>
#include <functional>
#include <memory>

namespace pulograd {

// The bytes waiting to go out on one socket. What the system does not take at once waits, in
// order, until the socket can take more; a peer that does not read lets at most Limit bytes wait.
class SendQueue {
  public:
    static constexpr qsizetype Limit = 1 << 20;
    // One send call: the bytes taken, 0 when none could be, -1 when the send failed.
    using Sender = std::function<std::int32_t(const char* data, std::int32_t length)>;

    // Turns off the delay of small segments on the socket: the table's messages are small and
    // each should leave at once.
    SendQueue(int socket, Sender sender);
    ~SendQueue();
    SendQueue(const SendQueue&) = delete;
    SendQueue& operator=(const SendQueue&) = delete;

    // Queues the bytes and sends what the system takes now; false when more than Limit bytes
    // wait unsent. A stopped queue takes nothing.
    bool Push(const QByteArray& bytes);
    // Nothing more is sent; the socket is no longer watched.
    void Stop();
    qsizetype Waiting() const { return bytes_.size() - sent_; }

  private:
    void Flush();

    Sender sender_;
    QByteArray bytes_;
    qsizetype sent_ = 0;
    bool stopped_ = false;
    std::unique_ptr<QSocketNotifier> writable_;
};

} // namespace pulograd

/*
 * Holds outgoing bytes and feeds them to the sender: Push appends and flushes, and a write
 * notifier calls Flush again once the socket can take more. sent_ marks how far into bytes_ the
 * sending has come, and Stop ends it for good.
 */
#include "net/sockets/sendqueue.h"

#include <algorithm>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace pulograd {

namespace {

// The most one send call is offered.
constexpr qsizetype Chunk = 64 * 1024;

} // namespace

SendQueue::SendQueue(int socket, Sender sender)
    : sender_(std::move(sender)),
      writable_(std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write)) {
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    writable_->setEnabled(false);
    QObject::connect(writable_.get(), &QSocketNotifier::activated, [this] { Flush(); });
}

SendQueue::~SendQueue() = default;

bool SendQueue::Push(const QByteArray& bytes) {
    if (stopped_) {
        return true;
    }
    bytes_ += bytes;
    Flush();
    return stopped_ || Waiting() <= Limit;
}

void SendQueue::Stop() {
    stopped_ = true;
    writable_->setEnabled(false);
    bytes_.clear();
    sent_ = 0;
}

void SendQueue::Flush() {
    while (!stopped_ && Waiting() > 0) {
        const auto length = static_cast<std::int32_t>(std::min(Waiting(), Chunk));
        const std::int32_t taken = sender_(bytes_.constData() + sent_, length);
        // The sender may have led to Stop, which emptied bytes_ and reset sent_; adding taken now
        // would put sent_ past the end.
        if (stopped_) {
            return;
        }
        if (taken < 0) {
            Stop();
            return;
        }
        if (taken == 0) {
            // The sent front is cut off only from 64 KiB on, so small sends do not move the rest
            // each time: at 70000 it is removed and sent_ returns to 0, at 500 it stays.
            if (sent_ >= Chunk) {
                bytes_.remove(0, sent_);
                sent_ = 0;
            }
            writable_->setEnabled(true);
            return;
        }
        sent_ += taken;
    }
    if (stopped_) {
        return;
    }
    writable_->setEnabled(false);
    bytes_.clear();
    sent_ = 0;
}

} // namespace pulograd

/*
 * Turns the raw readiness of one socket into accept, read, connect and close events for a single
 * handler. Readable and Writable are called by the notifiers and work out what the readiness
 * means; both report through Notify. A connecting watch starts with its read side disabled, and
 * Writable opens it once the attempt has succeeded.
 */
#include "net/sockets/socketwatch.h"

#include "net/sockets/winsockerror.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace pulograd {

namespace {

// The error waiting on the socket, taken off it: 0 when there is none.
int PendingError(int socket) {
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        return errno;
    }
    return error;
}

} // namespace

SocketWatch::SocketWatch(int socket, Mode mode, Handler handler)
    : socket_(socket), mode_(mode), handler_(std::move(handler)) {
    read_ = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    QObject::connect(read_.get(), &QSocketNotifier::activated, [this] { Readable(); });
    if (mode_ == Mode::Connecting) {
        read_->setEnabled(false);
        write_ = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
        QObject::connect(write_.get(), &QSocketNotifier::activated, [this] { Writable(); });
    }
}

SocketWatch::~SocketWatch() = default;

// Nothing may touch the watch's members after this call, so callers change their state first and
// notify last.
void SocketWatch::Notify(std::int32_t event, std::int32_t error) {
    // The handler may delete this watch, so it runs from a copy.
    const Handler handler = handler_;
    handler(socket_, event, error);
}

void SocketWatch::Readable() {
    if (mode_ == Mode::Listening) {
        Notify(SocketEvent::Accept, 0);
        return;
    }
    // Waiting bytes are reported before any error or close, so data sent just before the peer
    // closed is still read.
    int waiting = 0;
    if (ioctl(socket_, FIONREAD, &waiting) == 0 && waiting > 0) {
        Notify(SocketEvent::Read, 0);
        return;
    }
    int error = PendingError(socket_);
    if (error == 0) {
        // Peeking leaves the byte in place: 1 means data, 0 an orderly close, and -1 with EAGAIN a
        // wake-up with nothing to report.
        char byte = 0;
        const ssize_t peeked = recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (peeked > 0) {
            Notify(SocketEvent::Read, 0);
            return;
        }
        error = peeked == 0 ? 0 : errno;
        if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR) {
            return;
        }
    }
    // A closed socket stays readable, so without this the close event would repeat endlessly.
    read_->setEnabled(false);
    Notify(SocketEvent::Close, error == 0 ? 0 : WinSockErrorFromErrno(error));
}

void SocketWatch::Writable() {
    write_->setEnabled(false);
    const int error = PendingError(socket_);
    if (error == 0) {
        mode_ = Mode::Connected;
        read_->setEnabled(true);
    }
    Notify(SocketEvent::Connect, error == 0 ? 0 : WinSockErrorFromErrno(error));
}

} // namespace pulograd

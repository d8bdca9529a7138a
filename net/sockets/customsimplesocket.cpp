/*
 * The TCP server and client build on this base, which turns socket notifications into calls of
 * their virtual handlers. A watch set by Watch calls Notification, which catches exceptions around
 * HandleNotification; that reports an error code or picks the handler for the event. A read event
 * gathers the waiting bytes in ReadProcedure and hands them to DoRead in one piece. Failed system
 * calls on a socket go through ReportError, which calls OnError or throws, and a throw during a
 * notification ends in the one exception handler all components share.
 */
#include "net/sockets/customsimplesocket.h"

#include "net/sockets/winsockerror.h"

#include <QPointer>
#include <QtGlobal>
#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace pulograd {

namespace {

void LogException(const QString& message) {
    qWarning("%s", qPrintable(message));
}

std::function<void(const QString&)>& ExceptionHandler() {
    static std::function<void(const QString&)> handler = LogException;
    return handler;
}

} // namespace

TCustomSimpleSocket::TCustomSimpleSocket(QObject* owner) : QObject(owner) {}

TCustomSimpleSocket::~TCustomSimpleSocket() = default;

void TCustomSimpleSocket::SetExceptionHandler(std::function<void(const QString&)> handler) {
    ExceptionHandler() = handler ? std::move(handler) : LogException;
}

void TCustomSimpleSocket::PassOn(const char* message) {
    // The copy keeps the running function alive if it calls SetExceptionHandler itself.
    const std::function<void(const QString&)> handler = ExceptionHandler();
    handler(QString::fromUtf8(message));
}

std::int32_t TCustomSimpleSocket::SendOnSocket(std::int32_t socket, const char* data,
                                               std::int32_t length) {
    if (socket == -1 || length <= 0) {
        return 0;
    }
    // Without MSG_NOSIGNAL, sending to a connection the peer has closed would raise SIGPIPE, which
    // by default ends the process; with it the call fails and is reported below.
    const ssize_t sent = ::send(socket, data, static_cast<std::size_t>(length), MSG_NOSIGNAL);
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // The system's buffer is full: it took nothing this time.
        return 0;
    }
    if (sent < 0) {
        ReportError(socket, LastWinSockError());
        return -1;
    }
    return static_cast<std::int32_t>(sent);
}

std::int32_t TCustomSimpleSocket::ReceiveIntoStream(std::int32_t socket, QByteArray& stream,
                                                    std::int32_t count) {
    if (count <= 0) {
        return 0;
    }
    std::vector<char> buffer(static_cast<std::size_t>(count));
    const ssize_t received = ::recv(socket, buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (received < 0) {
        ReportError(socket, LastWinSockError());
        return -1;
    }
    stream.append(buffer.data(), static_cast<qsizetype>(received));
    return static_cast<std::int32_t>(received);
}

QString TCustomSimpleSocket::LocalHostName() {
    char name[261] = {};
    // One byte less than the zeroed array is offered, so the name stays terminated even when the
    // system cuts it short.
    if (::gethostname(name, sizeof name - 1) != 0) {
        ReportError(socketHandle_, LastWinSockError());
        return {};
    }
    return QString::fromLocal8Bit(name);
}

QString TCustomSimpleSocket::LocalIP() {
    const QString name = LocalHostName();
    if (name.isEmpty()) {
        return {};
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.toLocal8Bit().constData(), nullptr, &hints, &found) != 0 || !found) {
        return {};
    }
    char dotted[INET_ADDRSTRLEN] = {};
    // The cast holds because the hints asked for AF_INET results only.
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    ::inet_ntop(AF_INET, &address->sin_addr, dotted, sizeof dotted);
    ::freeaddrinfo(found);
    return QString::fromLatin1(dotted);
}

void TCustomSimpleSocket::ReportError(std::int32_t socket, std::int32_t code) {
    const QString text = QString::fromLatin1(WinSockErrorText(code));
    if (!OnError) {
        throw SocketError(text.toStdString());
    }
    // The handler may release this component and OnError with it, so a copy is called and no
    // member is touched afterwards.
    const TSimpleTCPErrorEvent handler = OnError;
    handler(this, socket, code, text);
}

void TCustomSimpleSocket::Watch(std::int32_t socket, SocketWatch::Mode mode) {
    watches_[socket] = std::make_unique<SocketWatch>(
        socket, mode, [this](std::int32_t notified, std::int32_t event, std::int32_t error) {
            Notification(notified, event, error);
        });
}

void TCustomSimpleSocket::Unwatch(std::int32_t socket) {
    watches_.erase(socket);
}

// Exceptions derived from std::exception stop here instead of unwinding into the event loop.
// PassOn is static, so it works even if a handler released the component before throwing.
void TCustomSimpleSocket::Notification(std::int32_t socket, std::int32_t event,
                                       std::int32_t error) {
    try {
        HandleNotification(socket, event, error);
    } catch (const std::exception& exception) {
        PassOn(exception.what());
    }
}

void TCustomSimpleSocket::HandleNotification(std::int32_t socket, std::int32_t event,
                                             std::int32_t error) {
    if (error > 10000) {
        ReportError(socket, error);
        return;
    }
    switch (event) {
    case SocketEvent::Read:
        ReadProcedure(socket);
        break;
    case SocketEvent::Accept:
        DoAccept();
        break;
    case SocketEvent::Connect:
        DoConnect();
        break;
    case SocketEvent::Close:
        DoClose(socket);
        break;
    default:
        break;
    }
}

void TCustomSimpleSocket::ReadProcedure(std::int32_t socket) {
    // Becomes null when the data-available handler deletes this component, which the loop checks
    // before it goes on.
    const QPointer<TCustomSimpleSocket> alive(this);
    TSimpleTCPClient* connection = ConnectionOf(socket);
    QByteArray stream;
    int lastHandledCount = -1;
    for (;;) {
        int count = 0;
        if (::ioctl(socket, FIONREAD, &count) != 0) {
            ReportError(socket, LastWinSockError());
            return;
        }
        if (count == 0 || stream.size() >= ReadLimit) {
            if (!stream.isEmpty()) {
                DoRead(connection, stream);
            }
            return;
        }
        // With 500 bytes waiting, a handler that takes 200 is asked again for the remaining 300;
        // one that takes none leaves 500, not fewer than before, and the loop ends.
        if (lastHandledCount >= 0 && count >= lastHandledCount) {
            // The data-available handler left the bytes waiting: the next notification asks it
            // again, rather than a loop here.
            return;
        }
        bool handled = false;
        DoDataAvailable(connection, count, handled);
        if (!alive) {
            return;
        }
        if (handled) {
            lastHandledCount = count;
            continue;
        }
        if (ReceiveIntoStream(socket, stream, count) < 0) {
            return;
        }
    }
}

} // namespace pulograd

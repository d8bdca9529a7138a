#pragma once

#include "net/sockets/socketwatch.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace pulograd {

class TCustomSimpleSocket;
class TSimpleTCPClient;

// An exception raised by the socket components; what() is one of their fixed texts.
class SocketError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The components' events. A handler may release the component that raised it; the component
// then does nothing more for that notification or call.
using TNotifyEvent = std::function<void(TCustomSimpleSocket* Sender)>;
using TSimpleTCPAcceptEvent =
    std::function<void(TCustomSimpleSocket* Sender, TSimpleTCPClient* Client, bool& Accept)>;
using TSimpleTCPServerEvent =
    std::function<void(TCustomSimpleSocket* Sender, TSimpleTCPClient* Client)>;
using TSimpleTCPServerDataAvailEvent = std::function<void(
    TCustomSimpleSocket* Sender, TSimpleTCPClient* Client, std::int32_t DataSize)>;
using TSimpleTCPClientDataAvailEvent =
    std::function<void(TCustomSimpleSocket* Sender, std::int32_t DataSize)>;
// The stream holds what one read notification received; it lives only during the event.
using TSimpleTCPServerIOEvent = std::function<void(
    TCustomSimpleSocket* Sender, TSimpleTCPClient* Client, const QByteArray& Stream)>;
using TSimpleTCPClientIOEvent =
    std::function<void(TCustomSimpleSocket* Sender, const QByteArray& Stream)>;
// Socket is the socket concerned, -1 when none; ErrorCode a WinSock number, ErrorMsg its text.
using TSimpleTCPErrorEvent = std::function<void(TCustomSimpleSocket* Sender, std::int32_t Socket,
                                                std::int32_t ErrorCode, const QString& ErrorMsg)>;

// What the TCP server and client share: a non-blocking IPv4 or IPv6 socket whose events arrive one
// at a time on the user-interface thread's event loop, the send and receive calls, and error
// reports with WinSock numbers and texts. The owner (a QObject parent) releases the component with
// itself.
class TCustomSimpleSocket : public QObject {
  public:
    explicit TCustomSimpleSocket(QObject* owner);
    ~TCustomSimpleSocket() override;

    // Whether Host and Port may change while open; the change then closes and opens again.
    bool AllowChangeHostAndPortOnConnection = false;
    TSimpleTCPErrorEvent OnError;

    const QString& Host() const { return host_; }
    std::uint16_t Port() const { return port_; }
    virtual void SetPort(std::uint16_t value) = 0;
    // -1 when there is no socket.
    std::int32_t SocketHandle() const { return socketHandle_; }

    // One send call: the number of bytes the system took, which may be fewer than `length` and is 0
    // when its buffer is full; 0 without sending when the socket is -1 or there is nothing to
    // send; -1 after reporting a failure.
    std::int32_t SendOnSocket(std::int32_t socket, const char* data, std::int32_t length);
    // One receive call of up to `count` bytes, appended to `stream`: their number; 0 when `count`
    // is not positive; -1 after reporting a failure.
    std::int32_t ReceiveIntoStream(std::int32_t socket, QByteArray& stream, std::int32_t count);

    // The machine's name, and the first IPv4 address of that name (empty when it has none).
    QString LocalHostName();
    QString LocalIP();

    // A component being laid out in a designer only stores its properties.
    bool Designing() const { return designing_; }
    void SetDesigning(bool designing) { designing_ = designing; }

    // Where an exception goes that escapes while a socket event is handled (an error reported
    // without OnError, or one thrown by an event handler): the program shows it. Without one
    // (or after setting none) it is written to the log.
    static void SetExceptionHandler(std::function<void(const QString& message)> handler);

    // One notification takes at most this many bytes; the rest comes with the next.
    static constexpr std::int32_t ReadLimit = 1 << 20;

  protected:
    // Closes the component, then raises OnError, or throws the text when OnError is unassigned.
    virtual void ReportError(std::int32_t socket, std::int32_t code);
    virtual void DoAccept() {}
    virtual void DoConnect() {}
    virtual void DoClose(std::int32_t socket) = 0;
    virtual void DoDataAvailable(TSimpleTCPClient* connection, std::int32_t count,
                                 bool& handled) = 0;
    virtual void DoRead(TSimpleTCPClient* connection, const QByteArray& stream) = 0;
    // The connection a socket's bytes belong to: none on a client.
    virtual TSimpleTCPClient* ConnectionOf(std::int32_t /*socket*/) { return nullptr; }

    // Socket events, one at a time: an error code above 10000 is reported whatever the event;
    // otherwise read, accept, connect and close go to their handlers.
    void HandleNotification(std::int32_t socket, std::int32_t event, std::int32_t error);

    void Watch(std::int32_t socket, SocketWatch::Mode mode);
    void Unwatch(std::int32_t socket);

    bool Destroying() const { return destroying_; }
    void BeginDestroy() { destroying_ = true; }
    // Passes an exception that may not leave a notification or a destructor to the handler.
    static void PassOn(const char* message);

    QString host_;
    std::uint16_t port_ = 0;
    std::int32_t socketHandle_ = -1;

  private:
    void Notification(std::int32_t socket, std::int32_t event, std::int32_t error);
    void ReadProcedure(std::int32_t socket);

    bool designing_ = false;
    bool destroying_ = false;
    std::map<std::int32_t, std::unique_ptr<SocketWatch>> watches_;
};

} // namespace pulograd

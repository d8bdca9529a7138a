#pragma once

#include "net/sockets/customsimplesocket.h"

#include <QPointer>

namespace pulograd {

class TSimpleTCPServer;

// A TCP client: SetConnected(true) connects to Host and Port, SetConnected(false) resets the
// connection. The server also represents each connection it accepted by one of these; such a
// connection reads Connected() true but was not opened by connecting, so SetConnected(false) on
// it, or releasing it, leaves its socket open: the server closes it.
class TSimpleTCPClient : public TCustomSimpleSocket {
  public:
    explicit TSimpleTCPClient(QObject* owner = nullptr);
    ~TSimpleTCPClient() override;

    // After a close by the peer, connect again at once.
    bool AutoTryReconnect = false;
    TNotifyEvent OnConnected;
    TNotifyEvent OnDisconnected;
    TSimpleTCPClientDataAvailEvent OnDataAvailable;
    TSimpleTCPClientIOEvent OnRead;

    // True from a completed connect until the socket is closed.
    bool Connected() const { return connected_; }
    virtual void SetConnected(bool value);
    virtual void SetHost(const QString& value);
    void SetPort(std::uint16_t value) override;

    std::int32_t SendBuffer(const char* data, std::int32_t length);

  protected:
    void ReportError(std::int32_t socket, std::int32_t code) override;
    void DoConnect() override;
    void DoClose(std::int32_t socket) override;
    void DoDataAvailable(TSimpleTCPClient* connection, std::int32_t count, bool& handled) override;
    void DoRead(TSimpleTCPClient* connection, const QByteArray& stream) override;

  private:
    friend class TSimpleTCPServer;

    // A connection the server accepted on `socket` from `host`.
    TSimpleTCPClient(TSimpleTCPServer* server, std::int32_t socket, const QString& host,
                     std::uint16_t port);

    void Connect();
    void Disconnect();
    // Closes and opens again around a change of Host or Port; false when that released this.
    bool Reopen(const std::function<void()>& change);

    bool connectRequested_ = false;
    bool connected_ = false;
    QPointer<TSimpleTCPServer> server_;
};

} // namespace pulograd

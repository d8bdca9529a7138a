#pragma once

#include "net/sockets/customsimplesocket.h"
#include "net/sockets/simpletcpclient.h"

#include <QList>
#include <set>
#include <vector>

namespace pulograd {

// A TCP server: SetListen(true) listens on Port on every local address; each accepted
// connection becomes a TSimpleTCPClient in Connections, whose events the server raises.
//
// The server owns every connection object it made. A connection leaves Connections when its peer
// closes it (and is then released) or when the server stops (and then stays, with its socket
// open, so that whoever keeps it can still tell it by its SocketHandle). The server closes an
// accepted socket once nothing refers to it after its peer closed it, and every accepted socket
// still open, with a reset, when it is released itself.
class TSimpleTCPServer : public TCustomSimpleSocket {
  public:
    explicit TSimpleTCPServer(QObject* owner = nullptr);
    ~TSimpleTCPServer() override;

    TSimpleTCPAcceptEvent OnAccept;
    TSimpleTCPServerEvent OnClientConnected;
    TSimpleTCPServerEvent OnClientDisconnected;
    TSimpleTCPServerDataAvailEvent OnClientDataAvailable;
    TSimpleTCPServerIOEvent OnClientRead;

    // When set, an error on one accepted connection (a reset, a failed send) closes that
    // connection only: OnError is raised while it is still in Connections, then it is taken out,
    // released and its socket reset, and the server goes on listening. When clear, every error
    // stops the server.
    bool KeepListeningOnClientError = false;

    bool Listen() const { return listen_; }
    virtual void SetListen(bool value);
    void SetPort(std::uint16_t value) override;

    // The accepted connections in order of acceptance.
    const QList<TSimpleTCPClient*>& Connections() const { return connections_; }

    std::int32_t SendToClient(TSimpleTCPClient* client, const char* data, std::int32_t length);
    // Closes one accepted connection with a reset, without OnClientDisconnected: it leaves
    // Connections and is released.
    void CloseClient(TSimpleTCPClient* client);

  protected:
    void ReportError(std::int32_t socket, std::int32_t code) override;
    void DoAccept() override;
    void DoClose(std::int32_t socket) override;
    void DoDataAvailable(TSimpleTCPClient* connection, std::int32_t count, bool& handled) override;
    void DoRead(TSimpleTCPClient* connection, const QByteArray& stream) override;
    TSimpleTCPClient* ConnectionOf(std::int32_t socket) override;

  private:
    friend class TSimpleTCPClient;

    // A connection object of this server is being released.
    void Forget(TSimpleTCPClient* connection);
    void Stop();
    // Closes an accepted socket that no connection object refers to any more.
    void CloseIfUnreferenced(std::int32_t socket);
    // Takes the connection on `socket` out of Connections, releases it and resets its socket.
    void DropClient(std::int32_t socket);

    bool listen_ = false;
    bool stopping_ = false;
    QList<TSimpleTCPClient*> connections_;
    std::vector<TSimpleTCPClient*> owned_;
    std::set<std::int32_t> accepted_;
};

} // namespace pulograd

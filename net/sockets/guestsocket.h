#pragma once

#include "net/sockets/keepalive.h"
#include "net/sockets/sendqueue.h"
#include "net/sockets/simpletcpclient.h"
#include "net/sockets/tablelink.h"

#include <QObject>
#include <functional>
#include <memory>

namespace pulograd {

// A guest's link over the client that joined the table. Any end of the connection (a close by
// the host, a reset, a failed send, a host that vanished and no longer answers the keep-alive's
// probes) is told once, from the event loop.
class GuestSocket : public GuestLink {
  public:
    explicit GuestSocket(std::unique_ptr<TSimpleTCPClient> client,
                         const KeepAlive& keepAlive = KeepAlive());
    ~GuestSocket() override;

    void Send(const QByteArray& bytes) override;
    void Close() override;

    std::function<void(const QByteArray&)> OnReceived;
    std::function<void()> OnLost;

  private:
    void Lose();
    void Detach();

    QObject context_;
    std::unique_ptr<TSimpleTCPClient> client_;
    std::unique_ptr<SendQueue> queue_;
    bool lost_ = false;
};

} // namespace pulograd

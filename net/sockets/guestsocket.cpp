/*
 * Links a guest to its table over one client socket. Send pushes bytes into a SendQueue, whose
 * sender calls the client's SendBuffer; the client's events bring received bytes in and report the
 * connection's end. A refused push, a disconnect and an error all meet in Lose, where lost_ lets
 * only the first one count.
 */
#include "net/sockets/guestsocket.h"

#include <QTimer>

namespace pulograd {

GuestSocket::GuestSocket(std::unique_ptr<TSimpleTCPClient> client, const KeepAlive& keepAlive)
    : client_(std::move(client)) {
    ApplyKeepAlive(client_->SocketHandle(), keepAlive);
    queue_ = std::make_unique<SendQueue>(client_->SocketHandle(),
                                         [this](const char* data, std::int32_t length) {
                                             return client_->SendBuffer(data, length);
                                         });
    client_->OnRead = [this](TCustomSimpleSocket*, const QByteArray& bytes) {
        if (!lost_ && OnReceived) {
            OnReceived(bytes);
        }
    };
    client_->OnDisconnected = [this](TCustomSimpleSocket*) { Lose(); };
    client_->OnError = [this](TCustomSimpleSocket*, std::int32_t, std::int32_t, const QString&) {
        Lose();
    };
    // A client that had ended before the handlers above were set is caught here; Lose posts
    // OnLost, so the owner still has time to set it.
    if (!client_->Connected()) {
        Lose();
    }
}

GuestSocket::~GuestSocket() {
    Close();
}

void GuestSocket::Send(const QByteArray& bytes) {
    if (!lost_ && !queue_->Push(bytes)) {
        Lose();
    }
}

void GuestSocket::Close() {
    Detach();
    lost_ = true;
    queue_->Stop();
    client_->SetConnected(false);
}

void GuestSocket::Detach() {
    client_->OnRead = nullptr;
    client_->OnDisconnected = nullptr;
    client_->OnError = [](TCustomSimpleSocket*, std::int32_t, std::int32_t, const QString&) {};
}

void GuestSocket::Lose() {
    if (lost_) {
        return;
    }
    lost_ = true;
    queue_->Stop();
    QTimer::singleShot(0, &context_, [this] {
        if (OnLost) {
            OnLost();
        }
    });
}

} // namespace pulograd

#include "net/session/tablejoin.h"

#include "net/protocol/seatkey.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/windows1251.h"
#include "net/session/keptseatkey.h"
#include "net/sockets/simpletcpclient.h"
#include "net/sockets/winsockerror.h"

namespace pulograd {

TableJoin::TableJoin(TSimpleTCPClient& client) : client_(client) {
    timeout_.setSingleShot(true);
    timeout_.setInterval(JoinTimeoutMs);
    QObject::connect(&timeout_, &QTimer::timeout, [this] {
        if (status_ == Pending) {
            Detach();
            client_.SetConnected(false);
            Finish(SocketFailed);
        }
    });
}

TableJoin::~TableJoin() {
    Detach();
}

void TableJoin::Start(const QString& address, std::uint16_t port, const QString& playerName) {
    Cancel();
    status_ = Pending;
    playerName_ = FromWindows1251(CleanJoinName(ToWindows1251(playerName)));
    address_ = address.trimmed();
    port_ = port;
    seatKey_ = KeptSeatKey(address_, port_, playerName_);
    tableName_.clear();
    users_ = {};
    stream_ = {};
    gamePhaseBytes_.clear();
    client_.SetHost(address);
    client_.SetPort(port);
    Attach();
    timeout_.start();
    client_.SetConnected(true);
}

void TableJoin::Cancel() {
    timeout_.stop();
    Detach();
    client_.SetConnected(false);
}

void TableJoin::Attach() {
    client_.OnConnected = [this](TCustomSimpleSocket*) {
        if (status_ == Pending && OnStatusText) {
            OnStatusText(QString::fromUtf8("Пробвам да вляза..."));
        }
    };
    client_.OnDisconnected = [this](TCustomSimpleSocket*) {
        if (status_ == Pending) {
            Finish(ConnectionClosed);
        }
    };
    client_.OnError = [this](TCustomSimpleSocket*, std::int32_t, std::int32_t code,
                             const QString&) {
        if (status_ != Joined) {
            Finish(code == WinSock::BadAddress ? HostNotFound : SocketFailed);
        }
    };
    client_.OnRead = [this](TCustomSimpleSocket*, const QByteArray& bytes) { Read(bytes); };
}

void TableJoin::Detach() {
    client_.OnConnected = nullptr;
    client_.OnDisconnected = nullptr;
    client_.OnError = nullptr;
    client_.OnRead = nullptr;
}

void TableJoin::Read(const QByteArray& bytes) {
    if (status_ == Joined) {
        gamePhaseBytes_ += bytes;
        return;
    }
    if (status_ != Pending) {
        return;
    }
    for (const JoinReply& reply : stream_.Feed(bytes)) {
        switch (reply.kind) {
        case JoinReply::Kind::Greeting: {
            if (OnStatusText) {
                OnStatusText(QString::fromUtf8("Влизам..."));
            }
            const QByteArray request = WriteKeyedJoinRequest(playerName_, seatKey_);
            client_.SendBuffer(request.constData(), static_cast<std::int32_t>(request.size()));
            break;
        }
        case JoinReply::Kind::TableFull:
            Finish(TableFull);
            return;
        case JoinReply::Kind::NameTaken:
            Finish(NameTaken);
            return;
        case JoinReply::Kind::Accepted:
            tableName_ = reply.TableName;
            break;
        case JoinReply::Kind::UsersInfo:
            users_ = reply.Table;
            gamePhaseBytes_ = stream_.TakeGamePhaseBytes();
            Finish(Joined);
            return;
        case JoinReply::Kind::Ignored:
            break;
        }
        if (status_ != Pending) {
            return;
        }
    }
}

void TableJoin::Finish(std::int32_t status) {
    timeout_.stop();
    status_ = status;
    if (OnFinished) {
        const std::function<void()> handler = OnFinished;
        handler();
    }
}

std::int32_t TableJoin::JoinStatus() const {
    return status_;
}

const QString& TableJoin::JoinedTableName() const {
    return tableName_;
}

const UserTable& TableJoin::Users() const {
    return users_;
}

const QString& TableJoin::PlayerName() const {
    return playerName_;
}

const QByteArray& TableJoin::GamePhaseBytes() const {
    return gamePhaseBytes_;
}

} // namespace pulograd

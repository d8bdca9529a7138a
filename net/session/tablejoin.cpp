/*
 * Drives the session's TCP client through a join and reduces its callbacks to one status. Start
 * connects at once to a literal address; for a name it waits until LookedUp has queued the
 * addresses, and OnError then works through that queue. Incoming bytes pass through Read into
 * stream_, whose replies send the request, store a result or end in Finish. Replies are handled
 * while status_ is Pending; bytes that arrive once it is Joined are kept for the game.
 */
#include "net/session/tablejoin.h"

#include "net/protocol/seatkey.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/tablepassword.h"
#include "net/protocol/windows1251.h"
#include "net/session/hostlookup.h"
#include "net/session/keptseatkey.h"
#include "net/sockets/simpletcpclient.h"
#include "net/sockets/winsockerror.h"

namespace pulograd {

TableJoin::TableJoin(TSimpleTCPClient& client) : client_(client) {
    timeout_.setSingleShot(true);
    timeout_.setInterval(JoinTimeoutMs);
    QObject::connect(&timeout_, &QTimer::timeout, [this] {
        if (status_ == Pending) {
            // Cancel leaves status_ at Pending, so Finish must still set the failure. It runs
            // first because the OnFinished handler may begin a new attempt, which a later Cancel
            // would end.
            Cancel();
            Finish(SocketFailed);
        }
    });
}

TableJoin::~TableJoin() {
    // The client's handlers capture this object, so they must go before it does. The connection
    // itself stays open.
    Detach();
}

void TableJoin::Start(const QString& address, std::uint16_t port, const QString& playerName,
                      const QByteArray& password) {
    // Cancel clears password_ and candidates_, so it has to come before the new values are stored.
    Cancel();
    status_ = Pending;
    playerName_ = FromWindows1251(CleanJoinName(ToWindows1251(playerName)));
    address_ = address.trimmed();
    port_ = port;
    // The kept key is looked up under the cleaned name, the same one the request sends, so the
    // fields above must be set first.
    seatKey_ = KeptSeatKey(address_, port_, playerName_);
    password_ = password;
    tableName_.clear();
    users_ = {};
    stream_ = {};
    gamePhaseBytes_.clear();
    timeout_.start();
    if (QHostAddress literal; literal.setAddress(address_)) {
        // candidates_ is empty here, so a failure to connect ends the attempt at once.
        Connect(address_);
        return;
    }
    if (OnStatusText) {
        OnStatusText(QString::fromUtf8("Търся масата..."));
    }
    lookup_ = std::make_unique<HostLookup>(
        address_, [this](const QList<QHostAddress>& addresses) { LookedUp(addresses); });
}

void TableJoin::LookedUp(const QList<QHostAddress>& addresses) {
    lookup_.reset();
    if (status_ != Pending) {
        return;
    }
    // IPv4 first: a table of an older version listens on IPv4 only.
    candidates_.clear();
    for (const QAbstractSocket::NetworkLayerProtocol family :
         {QAbstractSocket::IPv4Protocol, QAbstractSocket::IPv6Protocol}) {
        // The order within a family is kept: IPv6 a, IPv4 b, IPv6 c are tried as b, a, c.
        for (const QHostAddress& address : addresses) {
            if (address.protocol() == family) {
                candidates_.push_back(address.toString());
            }
        }
    }
    if (candidates_.isEmpty()) {
        Finish(HostNotFound);
        return;
    }
    Connect(candidates_.takeFirst());
}

void TableJoin::Connect(const QString& hostAddress) {
    client_.SetHost(hostAddress);
    client_.SetPort(port_);
    // The handlers are in place before the client opens, so that whatever it reports while
    // connecting reaches this attempt.
    Attach();
    client_.SetConnected(true);
}

void TableJoin::Cancel() {
    timeout_.stop();
    password_.clear();
    candidates_.clear();
    lookup_.reset();
    // Detached before the close below; otherwise OnDisconnected could turn a deliberate cancel
    // into ConnectionClosed while status_ is still Pending.
    Detach();
    client_.SetConnected(false);
}

void TableJoin::Attach() {
    client_.OnConnected = [this](TCustomSimpleSocket*) {
        // This address answered, so the others are dropped. From here a lost connection is final,
        // as the two handlers below fall through to Finish.
        candidates_.clear();
        if (status_ == Pending && OnStatusText) {
            OnStatusText(QString::fromUtf8("Пробвам да вляза..."));
        }
    };
    client_.OnDisconnected = [this](TCustomSimpleSocket*) {
        // Before the connection was made, an address left to try means the report that follows
        // moves on to it.
        if (status_ == Pending && candidates_.isEmpty()) {
            Finish(ConnectionClosed);
        }
    };
    client_.OnError = [this](TCustomSimpleSocket*, std::int32_t, std::int32_t code,
                             const QString&) {
        if (status_ == Pending && !candidates_.isEmpty() && code != WinSock::BadAddress) {
            // The name has another address to try; the client is left alone until its report is
            // over.
            QTimer::singleShot(0, &timeout_, [this] {
                // Checked again because the attempt may have been cancelled or timed out before
                // the event loop got here; Cancel empties candidates_. With timeout_ as context,
                // the call is dropped if this object is gone.
                if (status_ == Pending && !candidates_.isEmpty()) {
                    Connect(candidates_.takeFirst());
                }
            });
            return;
        }
        // Tests for Joined rather than Pending, so that an error may replace a status already set:
        // ConnectionClosed (-4) from OnDisconnected becomes SocketFailed (-3), with a second
        // OnFinished.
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
            const QByteArray request =
                WriteJoinRequestWithPassword(playerName_, seatKey_, password_);
            client_.SendBuffer(request.constData(), static_cast<std::int32_t>(request.size()));
            break;
        }
        case JoinReply::Kind::TableFull:
            Finish(TableFull);
            return;
        case JoinReply::Kind::NameTaken:
            Finish(NameTaken);
            return;
        case JoinReply::Kind::WrongPassword:
            Finish(WrongPassword);
            return;
        case JoinReply::Kind::Accepted:
            // Not yet the end: status_ stays Pending until the user table arrives.
            tableName_ = reply.TableName;
            break;
        case JoinReply::Kind::UsersInfo:
            users_ = reply.Table;
            // Taken before Finish, since an OnFinished handler may read them at once. Later reads
            // are appended behind them, which keeps the byte order.
            gamePhaseBytes_ = stream_.TakeGamePhaseBytes();
            Finish(Joined);
            return;
        case JoinReply::Kind::Ignored:
            break;
        }
        // Should sending the request end the attempt through the handlers, the remaining replies
        // of this batch are dropped.
        if (status_ != Pending) {
            return;
        }
    }
}

void TableJoin::Finish(std::int32_t status) {
    timeout_.stop();
    password_.clear();
    status_ = status;
    if (OnFinished) {
        // Called through a copy, so that the handler may replace OnFinished without destroying the
        // function that is running.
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

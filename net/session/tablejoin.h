#pragma once

#include "net/protocol/joinstream.h"
#include "net/protocol/userrecord.h"

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace pulograd {

class TSimpleTCPClient;

// One attempt to sit down at a table over the session's client: connect to the address, answer
// the greeting with the join request, and read the replies until the table is joined or the
// attempt fails. The join dialog and the windowless table tool both drive it.
class TableJoin {
  public:
    // JoinStatus: 0 while nothing is known, 1 joined, negative a failure.
    static constexpr std::int32_t Pending = 0;
    static constexpr std::int32_t Joined = 1;
    static constexpr std::int32_t HostNotFound = -2;
    static constexpr std::int32_t SocketFailed = -3;
    static constexpr std::int32_t ConnectionClosed = -4;
    static constexpr std::int32_t TableFull = -5;
    static constexpr std::int32_t NameTaken = -6;

    explicit TableJoin(TSimpleTCPClient& client);
    // Detaches its handlers from the client, so that the session can take the client over.
    ~TableJoin();

    // Starts connecting to `address` (a dotted IPv4 address or a host name) on `port`, as
    // `playerName` (cleaned and cut to 20 characters). A new start ends the attempt before it.
    void Start(const QString& address, std::uint16_t port, const QString& playerName);
    // Gives up: the connection is closed and JoinStatus stays what it was.
    void Cancel();

    std::int32_t JoinStatus() const;
    // The progress texts: "Пробвам да вляза..." once connected, "Влизам..." once greeted.
    std::function<void(const QString& text)> OnStatusText;
    // JoinStatus has left 0. A failure may be told more exactly right after: a connection that
    // fails reads as closed first, then as the error that closed it; each change calls this again.
    std::function<void()> OnFinished;

    // An attempt that has not ended after this long fails as a socket error.
    static constexpr int JoinTimeoutMs = 30000;

    // Once joined: the table's name from "OK+", the users from "USERSINFO+", the player's name
    // as sent, and the bytes that came after the user table, which belong to the game phase.
    const QString& JoinedTableName() const;
    const UserTable& Users() const;
    const QString& PlayerName() const;
    const QByteArray& GamePhaseBytes() const;
    // The table's address and port as given to Start.
    const QString& Address() const { return address_; }
    std::uint16_t Port() const { return port_; }

  private:
    void Attach();
    void Detach();
    void Read(const QByteArray& bytes);
    void Finish(std::int32_t status);

    TSimpleTCPClient& client_;
    std::int32_t status_ = Pending;
    QString playerName_;
    QString address_;
    std::uint16_t port_ = 0;
    // The key kept from an earlier sitting at this table under this name, sent with the request.
    QByteArray seatKey_;
    QString tableName_;
    UserTable users_;
    JoinStream stream_;
    QByteArray gamePhaseBytes_;
    QTimer timeout_;
};

} // namespace pulograd

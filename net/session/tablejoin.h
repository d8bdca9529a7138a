#pragma once

#include "net/protocol/joinstream.h"
#include "net/protocol/userrecord.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

namespace pulograd {

class HostLookup;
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
    static constexpr std::int32_t WrongPassword = -7;

    explicit TableJoin(TSimpleTCPClient& client);
    // Detaches its handlers from the client, so that the session can take the client over.
    ~TableJoin();

    // Starts connecting to `address` (an IPv4 or IPv6 address, or a host name) on `port`, as
    // `playerName` (cleaned and cut to 20 characters). A name is looked up first, away from the
    // window's thread, so nothing waits on a slow name server. A new start ends the attempt
    // before it. `password` (as TablePassword gives it, empty for none) goes with the request.
    void Start(const QString& address, std::uint16_t port, const QString& playerName,
               const QByteArray& password = {});
    // Gives up: a lookup under way is abandoned (its answer, if one ever comes, is dropped), the
    // connection is closed and JoinStatus stays what it was.
    void Cancel();
    // Whether a name is being looked up.
    bool LookingUp() const { return lookup_ != nullptr; }

    std::int32_t JoinStatus() const;
    // The progress texts: "Търся масата..." while a name is looked up, "Пробвам да вляза..." once
    // connected, "Влизам..." once greeted.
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
    void LookedUp(const QList<QHostAddress>& addresses);
    void Connect(const QString& hostAddress);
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
    QByteArray password_;
    QString tableName_;
    UserTable users_;
    JoinStream stream_;
    QByteArray gamePhaseBytes_;
    QTimer timeout_;
    // The lookup under way, if any; releasing it abandons it.
    std::unique_ptr<HostLookup> lookup_;
    // The addresses of the looked-up name not tried yet; the next is tried when one fails.
    QStringList candidates_;
};

} // namespace pulograd

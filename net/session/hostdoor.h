#pragma once

#include "net/protocol/hostreader.h"
#include "net/sockets/tablelink.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace pulograd {

// The host's door: every connection the host accepted, before and after its join. It greets a new
// connection, keeps at most MaxWaitingConnections that have not joined, and of those at most
// MaxWaitingPerAddress from one address (so that one machine cannot lock the door), reads each
// one's join request with the name wait, closes those that have not joined within JoinTimeLimit,
// holds what is sent after "OK+" for UsersInfoPause, and cuts a joined guest's bytes into messages.
// Who may sit down and what the messages mean are the session's: the door reports join requests,
// messages and leavers to it.
//
// Its timed work runs from a timer while any of it is due; tests call Tick with their own clock.
class HostDoor {
  public:
    static constexpr std::int32_t MaxWaitingConnections = 10;
    static constexpr std::int32_t MaxWaitingPerAddress = 2;
    static constexpr std::int64_t JoinTimeLimit = 10000;
    static constexpr std::int64_t UsersInfoPause = 50;

    HostDoor();
    HostDoor(const HostDoor&) = delete;
    HostDoor& operator=(const HostDoor&) = delete;

    // Opens the door over `link`; every connection it reports is then the door's.
    void Open(std::unique_ptr<HostLink> link);
    bool IsOpen() const { return link_ != nullptr; }
    // Closes every connection and the link; nothing is reported.
    void Close();

    void SetClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }
    // The table's password (as TablePassword gives it), empty for none. A join request without
    // it is answered "REJECT+PASSWORD" here and never reaches the session; its connection then
    // waits for its time limit like any refused one.
    void SetPassword(QByteArray password) { password_ = std::move(password); }

    // A complete join request of a connection that has not joined, with the seat key it carried
    // (empty for none); it is answered once, by Admit or by a rejection sent to it (the
    // connection then waits for its time limit).
    std::function<void(ConnectionId connection, const QByteArray& name, const QByteArray& key)>
        OnJoinRequest;
    // Messages of a joined guest, in order, without their ";".
    std::function<void(ConnectionId connection, const std::vector<QByteArray>& messages)>
        OnMessages;
    // A joined or waiting connection is gone: closed by its peer, failed, or closed by the door.
    std::function<void(ConnectionId connection)> OnLeft;

    // What the link tells: a connection was accepted, its bytes arrived, it is gone.
    void Connected(ConnectionId connection);
    void Read(ConnectionId connection, QByteArrayView bytes);
    void Disconnected(ConnectionId connection);
    // Join requests whose name wait is over, held bytes whose pause is over, connections that did
    // not join in time.
    void Tick();

    // The connection has joined: `acceptance` goes at once, and what follows waits UsersInfoPause,
    // so that a guest reading one message per read event gets the user table apart from it.
    void Admit(ConnectionId connection, const QByteArray& acceptance);
    // Queues bytes for a connection the door holds, in order.
    void Send(ConnectionId connection, const QByteArray& bytes);
    // Closes a connection and reports it gone.
    void Drop(ConnectionId connection);
    // Whether the connection is still the door's.
    bool Holds(ConnectionId connection) const { return guests_.contains(connection); }

  private:
    struct Guest {
        HostReader reader;
        bool joined = false;
        bool answered = false;
        std::int64_t acceptedAt = 0;
        // Where it comes from; empty when the link does not know.
        QByteArray address;
        std::int64_t holdUntil = -1;
        QByteArray held;
    };

    std::int64_t Now() const { return clock_(); }
    void AskToJoin(ConnectionId connection, Guest& guest, const QByteArray& name);
    // Whether one more connection from `address` may wait to join.
    bool RoomToWait(const QByteArray& address) const;
    void UpdateTimer();

    std::unique_ptr<HostLink> link_;
    std::map<ConnectionId, Guest> guests_;
    std::function<std::int64_t()> clock_;
    QByteArray password_;
    QTimer timer_;
};

} // namespace pulograd

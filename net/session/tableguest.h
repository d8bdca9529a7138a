#pragma once

#include "game/colours.h"
#include "net/protocol/gamestream.h"
#include "net/protocol/userrecord.h"
#include "net/session/hostsilence.h"
#include "net/session/tabledice.h"
#include "net/sockets/tablelink.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace pulograd {

class TNetwork;

// The guest's decisions at a table: the join through the dialog, the link to the host and the
// stream read from it, the check of every message the host sends, and the local seat's move
// asked of the host once per due move. It shares the users, the colour to move, Busy and the
// queue with its session.
class TableGuest {
  public:
    explicit TableGuest(TNetwork& session);
    TableGuest(const TableGuest&) = delete;
    TableGuest& operator=(const TableGuest&) = delete;

    // Joins a table through the dialog, on `port`.
    void Create(std::uint16_t port);
    void SitDown(const QString& tableName, const QString& playerName, const UserTable& users,
                 const QByteArray& gamePhaseBytes, std::unique_ptr<GuestLink> link);
    void Close();
    bool IsOpen() const { return link_ != nullptr; }

    // The turn went on: the local seat may ask for its next move.
    void TurnPassed() { moveSent_ = false; }
    // Whether a position was put on the board for the turn that follows; asking clears it.
    bool TakePositionShown();
    void AskMove(PlayerColour colour, std::int32_t number);
    // A move request naming any throw, sent as it stands (see TNetwork::SendNumberedMove).
    void SendNumberedMove(PlayerColour colour, std::int32_t number, std::int32_t throwNumber);
    // The latest throw number the host told, 0 from a host that does not number its throws.
    std::int32_t ThrowNumber() const { return throwNumber_; }
    // The seat key the host gave, empty before one came. It is never shown.
    const QByteArray& SeatKey() const { return seatKey_; }
    void SendChat(const QString& name, const QString& clean);
    // Handles one item from the host; false when it broke the session.
    bool Handle(const QByteArray& message, const std::optional<UserTable>& users);

    void Read(QByteArrayView bytes);
    void ConnectionLost();
    // The host committed to the game's die and is yet to show its secret.
    bool AwaitsDiceSecret() const { return dice_.AwaitsSecret(); }
    // The watch that ends the table when a host that beats falls silent.
    HostSilence& Silence() { return silence_; }

  private:
    TNetwork& session_;
    std::unique_ptr<GuestLink> link_;
    GameStream stream_;
    HostSilence silence_;
    bool moveSent_ = false;
    // A position was put on the board: the turn that follows plays on from it.
    bool positionShown_ = false;
    // The table's die: the answer to the host's commitment and the check of its throws.
    GuestDice dice_;
    std::int32_t throwNumber_ = 0;
    QByteArray seatKey_;
    // The address and port the seat joined by, which its key is kept for.
    QString joinedAddress_;
    std::uint16_t joinedPort_ = 0;
};

} // namespace pulograd

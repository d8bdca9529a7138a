#pragma once

#include "game/colours.h"
#include "net/protocol/gamestream.h"
#include "net/protocol/userrecord.h"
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
    void SendChat(const QString& name, const QString& clean);
    // Handles one item from the host; false when it broke the session.
    bool Handle(const QByteArray& message, const std::optional<UserTable>& users);

    void Read(QByteArrayView bytes);
    void ConnectionLost();
    // The host committed to the game's die and is yet to show its secret.
    bool AwaitsDiceSecret() const { return dice_.AwaitsSecret(); }

  private:
    TNetwork& session_;
    std::unique_ptr<GuestLink> link_;
    GameStream stream_;
    bool moveSent_ = false;
    // A position was put on the board: the turn that follows plays on from it.
    bool positionShown_ = false;
    // The table's die: the answer to the host's commitment and the check of its throws.
    GuestDice dice_;
};

} // namespace pulograd

#pragma once

#include "game/networktable.h"
#include "net/protocol/gamestream.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/userrecord.h"
#include "net/session/hostdoor.h"
#include "net/session/movedeadline.h"
#include "net/session/positioninforce.h"
#include "net/session/returningplayers.h"
#include "net/session/seatkeys.h"
#include "net/session/tablealive.h"
#include "net/session/tableui.h"
#include "net/sockets/keepalive.h"
#include "net/sockets/tablelink.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace pulograd {

class Game;

// The network session: this seat's place at a table, as its host (NetworkMode 1) or as a guest
// (2). It holds the table's name, the local player's name, the users and, on the host, the
// connection of each; it reads what the table sends, keeps the game messages in a queue, drives
// the game's networked throw and move, and on the host throws the die for every colour.
//
// The decisions sit here and take bytes in and give bytes out through a link, so that a test can
// sit a whole table of guests in one process without sockets; Create joins the links to sockets.
// Guests may be hostile: the host takes only a join request before the join and only chat lines
// and move requests after it, each checked against the user of its connection.
//
// Ending the session (a broken connection, or the player leaving) closes the links and the chat
// window and calls OnEnded; the owner then releases the object once InUse() is false, which hands
// the game back to the local table.
class TNetwork : public NetworkTable {
  public:
    TNetwork(Game& game, TableUi& ui);
    ~TNetwork() override;
    TNetwork(const TNetwork&) = delete;
    TNetwork& operator=(const TNetwork&) = delete;

    // Opens a table (mode 1) or joins one (mode 2) through the dialogs, on `port`. On success
    // NetworkMode() equals the mode and the local game has become a network game; otherwise it
    // stays 0 and the owner releases the session.
    void Create(std::int32_t mode, std::uint16_t port = TablePort);
    // The port a table opened by Create listens on: the one asked for, or the one the system
    // chose for port 0. 0 for any other session.
    std::uint16_t ListeningPort() const { return listeningPort_; }
    // How the connections Create opens notice a peer that vanished; the table's own timings
    // unless a test asks for quicker ones.
    void SetKeepAlive(const KeepAlive& keepAlive) { keepAlive_ = keepAlive; }
    // The same without dialogs and sockets: opens a table over `link`, or sits down at one that
    // was joined with the given results (the bytes after the user table go on to the game phase).
    void OpenTable(const TableSettings& settings, std::unique_ptr<HostLink> link);
    void SitDown(const QString& tableName, const QString& playerName, const UserTable& users,
                 const QByteArray& gamePhaseBytes, std::unique_ptr<GuestLink> link);

    // The session has ended; it may be released once InUse() is false.
    std::function<void()> OnEnded;
    // Whether a call of the session is on the stack (a throw, a move, the queue).
    bool InUse() const { return activeCalls_ > 0; }

    // What the table tool's timing reads: a move the host tells the table, a move a guest reads.
    std::function<void(PlayerColour colour, std::int32_t number)> OnMoveSent;
    std::function<void(const QByteArray& message)> OnMoveArrived;
    // The host's computer moves for a person whose time ran out, `elapsed` microseconds after the
    // move became due.
    std::function<void(PlayerColour colour, std::int64_t elapsed)> OnDeadlineMove;

    // The host refused a guest's move request for colour `colour` because it named throw
    // `throwNumber`, which is not the one now due.
    std::function<void(PlayerColour colour, std::int32_t throwNumber)> OnStaleMoveRefused;

    // The seconds a person has for a move at this table. The host sets it (the program gives 30,
    // the table tool what it is told) and tells its guests in its user record; a guest reads it
    // there, 0 from a host that does not tell.
    void SetMoveSeconds(std::int32_t seconds);
    std::int32_t MoveSeconds() const;

    // On a guest: the seat key the host gave it, empty before one came. It is never shown.
    const QByteArray& SeatKey() const { return seatKey_; }
    // The host's beat on every guest's connection (see TableAlive); tests shorten or fire it.
    TableAlive& Alive() { return alive_; }

    // The host's latest throw by its number; on a guest the number it was last told, 0 when none.
    std::int32_t ThrowNumber() const { return throwNumber_; }

    const QString& TableName() const { return tableName_; }
    const QString& PlayerName() const { return playerName_; }
    const UserTable& Users() const { return users_; }
    // On the host: the index in Users() of the guest that joined over `connection`, or -1.
    std::int32_t UserOf(ConnectionId connection) const;

    // The game's side of the table.
    std::int32_t NetworkMode() const override { return mode_; }
    PlayerColour GameStatus() const override { return gameStatus_; }
    std::int32_t PlayerStatus() const override { return playerStatus_; }
    bool Busy() const override { return busy_; }
    void SetBusy(bool busy) override { busy_ = busy; }
    // Sets the colour to move; the first colour of a game sets the board up afresh; on the host
    // it tells the table and throws for it.
    void SetGameStatus(PlayerColour colour) override;
    void SetPlayerStatus(std::int32_t value) override;
    // Handles the queued messages in order while not Busy, in one loop: a call made while the
    // loop runs returns at once and the loop goes on.
    void ProcessQueue() override;
    bool HeldByPerson(PlayerColour colour) const override;
    void MoveStarting(PlayerColour colour, std::int32_t number) override;
    void RequestMove(std::int32_t number) override;
    // A guest's move request naming any throw, sent as it stands: what a hostile guest may send,
    // for the table tool that tries the host with it.
    void SendNumberedMove(PlayerColour colour, std::int32_t number, std::int32_t throwNumber);

    // The host's throw for the colour to move: sent to the table, shown and played.
    void HostThrow();
    // Hands one complete message to every guest that has joined.
    void Broadcast(const QByteArray& message);
    void SendUsersInfo();
    void SendGameStatus();
    void SendPlayerStatus();
    void AddLine(const QString& line);
    void RefreshUserList();

    // The chat window's commands.
    // Sends a line of the chat input (Enter): ";" and "+" are dropped from it, pasted text too.
    void SendChatLine(const QString& text);
    // The host gives `colour` (1-4, or 0 for an onlooker) to user `userNumber` (1 for the first)
    // and takes it from whoever held it.
    void ColourClick(std::int32_t userNumber, PlayerColour colour);
    // The host asks, then starts a new game: every pawn back in its yard on every seat.
    void NewGameClick();
    // Asks whether the player leaves the table, and ends the session on Yes.
    void ChatClose();

    // The host's side of the links, handed to its door: a connection was accepted, its bytes
    // arrived, it is gone (closed by its peer or failed).
    void ClientConnected(ConnectionId connection) { door_.Connected(connection); }
    void ClientRead(ConnectionId connection, QByteArrayView bytes) {
        door_.Read(connection, bytes);
    }
    void ClientDisconnected(ConnectionId connection) { door_.Disconnected(connection); }
    // The guest's side: the host's bytes arrived; the connection ended, however it ended.
    void GuestRead(QByteArrayView bytes);
    void GuestConnectionLost();

    // The door's timed work (see HostDoor::Tick); tests call it with their clock.
    void Tick() { door_.Tick(); }
    // The time for the due move runs out at once, as when its timer fires; for the same tools.
    void RunOutMoveDeadline() { deadline_.RunOut(); }
    void SetClock(std::function<std::int64_t()> clock) { door_.SetClock(std::move(clock)); }

    static constexpr std::int32_t MaxWaitingConnections = HostDoor::MaxWaitingConnections;
    static constexpr std::int64_t JoinTimeLimit = HostDoor::JoinTimeLimit;
    static constexpr std::int64_t UsersInfoPause = HostDoor::UsersInfoPause;
    // The colours kept for people who left the running game, to give back when they return.
    const ReturningPlayers& Returning() const { return returning_; }

    static constexpr std::size_t QueueLimit = 65536;
    static constexpr std::int32_t QueuedPerGuest = 64;

  private:
    // One received message, or a user table, waiting for the game reader.
    struct Incoming {
        ConnectionId from = 0;
        QByteArray message;
        std::optional<UserTable> users;
    };
    class CallScope;

    void EnterNetworkGame();
    // Ends the session: the links and the chat window close; `message` is shown when not empty.
    void End(const QString& message);
    void Break();

    void AnswerJoin(ConnectionId connection, const QByteArray& name, const QByteArray& key);
    // The user at `index` sat down again over `connection` with its seat key: the new connection
    // replaces the old one, and the seat keeps its colour.
    void TakeSeatBack(std::int32_t index, ConnectionId connection, const QByteArray& name,
                      const QByteArray& key);
    // The index of the guest whose name is `name` after case folding, or -1.
    std::int32_t GuestNamed(const QByteArray& name) const;
    void GuestMessages(ConnectionId connection, const std::vector<QByteArray>& messages);
    void GuestLeft(ConnectionId connection);
    void RemoveUser(ConnectionId connection);
    void GuestChat(ConnectionId connection, const QString& text);

    void HandleGuestMove(ConnectionId from, PlayerColour colour, std::int32_t number,
                         std::int32_t throwNumber);
    // Handles one message from the host; false when it broke the session.
    bool HandleHostMessage(const Incoming& item);
    bool IsMovable(PlayerColour colour, std::int32_t number) const;
    void RunMove(std::int32_t number);
    void UpdateHumanColour();
    // Whether a game has been set up on the table and has not ended.
    bool GameRunning() const;
    // The host tells a guest that sat down while a game is on the table how it stands, and gives
    // a person who comes back the colour kept for their name.
    PlayerColour ColourToGiveBack(const QByteArray& name);
    void TellPosition(ConnectionId connection);
    // A person now holds the colour: its missed moves count afresh, and when its move is due the
    // whole time for it starts.
    void NewHolder(PlayerColour colour);
    void RunHostTurns();
    void StartNewGame();
    // Work left for when no call is on the stack: a new game asked for meanwhile, or the move of a
    // colour whose person has gone or whose time ran out.
    void Settle();
    // The person holding the colour to move let the time run out: every seat is told, and after
    // the third miss in a row the colour goes back to the host's computer.
    void MissedMove();
    // A line of the table's own in every seat's memo.
    void Notice(const QString& line);

    Game& game_;
    TableUi& ui_;
    std::int32_t mode_ = 0;
    QString tableName_;
    QString playerName_;
    UserTable users_;
    std::array<ConnectionId, MaxUsers> userConnections_{};

    PlayerColour gameStatus_ = -1;
    std::int32_t playerStatus_ = 0;
    bool busy_ = false;
    std::deque<Incoming> incoming_;
    bool processing_ = false;

    HostDoor door_;
    std::uint16_t listeningPort_ = 0;
    KeepAlive keepAlive_;
    // The move requests of each guest waiting in the queue.
    std::map<ConnectionId, std::int32_t> queuedMoves_;
    bool hostTurnsRunning_ = false;
    bool throwPending_ = false;
    bool newGamePending_ = false;
    MoveDeadline deadline_;
    PositionInForce inForce_;
    ReturningPlayers returning_;
    // A guest put a position on its board: the turn that follows plays on from it.
    bool positionShown_ = false;
    // The local seat's colour changed in a game: its board follows once no call is on the stack.
    bool seatChangePending_ = false;

    std::unique_ptr<GuestLink> guestLink_;
    GameStream stream_;
    bool moveSent_ = false;
    // On the host the number of its latest throw, counted for the table's whole life so that no
    // request of an old game answers a throw of a new one; on a guest the latest number it was
    // told, 0 from a host that does not number its throws.
    std::int32_t throwNumber_ = 0;
    SeatKeys seatKeys_;
    TableAlive alive_;
    // On a guest: its seat key, and the address and port it joined by, which the key is kept for.
    QByteArray seatKey_;
    QString joinedAddress_;
    std::uint16_t joinedPort_ = 0;
    // The guests that named a throw in a move request.
    std::set<ConnectionId> numberingGuests_;

    std::int32_t activeCalls_ = 0;
};

} // namespace pulograd

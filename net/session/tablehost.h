#pragma once

#include "game/colours.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/userrecord.h"
#include "net/session/hostdoor.h"
#include "net/session/movedeadline.h"
#include "net/session/positioninforce.h"
#include "net/session/returningplayers.h"
#include "net/session/seatkeys.h"
#include "net/session/tablealive.h"
#include "net/session/tabledice.h"
#include "net/session/tableui.h"
#include "net/sockets/tablelink.h"

#include <QByteArray>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace pulograd {

class TNetwork;

// The host's decisions at a table: its door and the users' connections, the throw for every
// colour and the run of turns it starts, the check of a guest's move, the time for a move, the
// position told to newcomers and the colours kept for people who come back. It shares the users,
// the colour to move, Busy and the queue with its session.
class TableHost {
  public:
    explicit TableHost(TNetwork& session);
    TableHost(const TableHost&) = delete;
    TableHost& operator=(const TableHost&) = delete;

    // Listens on `port` and opens the table the dialog asked for; nothing opens when the dialog
    // is cancelled or the port cannot be had.
    void Create(std::uint16_t port);
    void Open(const TableSettings& settings, std::unique_ptr<HostLink> link);
    // The door and every connection close; the time for a move stops.
    void Close();
    bool IsOpen() const { return door_.IsOpen(); }
    std::uint16_t ListeningPort() const { return listeningPort_; }
    HostDoor& Door() { return door_; }
    MoveDeadline& Deadline() { return deadline_; }
    const MoveDeadline& Deadline() const { return deadline_; }
    const ReturningPlayers& Returning() const { return returning_; }

    void SetMoveSeconds(std::int32_t seconds);
    // The number of the host's latest throw, counted for the table's whole life so that no request
    // of an old game answers a throw of a new one.
    std::int32_t ThrowNumber() const { return throwNumber_; }
    TableAlive& Alive() { return alive_; }
    std::int32_t UserOf(ConnectionId connection) const;

    // The session's turn, on the host.
    void GameSetUp() { inForce_.GameSetUp(); }
    void TurnPassed() { inForce_.TurnPassed(); }
    void GameStatusSet(PlayerColour colour);
    void PlayerStatusSet(std::int32_t value);
    void MoveStarting(PlayerColour colour, std::int32_t number);
    void RunMove(std::int32_t number);
    // One message a guest sent, taken from the queue.
    void Handle(ConnectionId from, const QByteArray& message);
    void Settle();

    // The host's throw for the colour to move: sent to the table, shown and played.
    void HostThrow();
    // Hands one complete message to every guest that has joined.
    void Broadcast(const QByteArray& message);
    void SendUsersInfo();
    void SendGameStatus();
    void SendPlayerStatus();
    void ColourClick(std::int32_t userNumber, PlayerColour colour);
    // Whether the colour may go to the user: a guest who holds it is only passed over on a Yes.
    bool MayTakeColour(std::int32_t userNumber, PlayerColour colour);
    void NewGameClick();
    // The host pauses the whole table or lets it go on (see TNetwork::SetTablePaused).
    void SetPaused(bool paused);
    void SendChatLine(const QString& clean);

    // The table's die: the host commits at a game's start and waits a little for the guests'
    // contributions before the first throw, and shows its secret at the game's end.
    void SetDiceClock(std::function<std::int64_t()> clock) { diceClock_ = std::move(clock); }
    void DiceTick();

  private:
    void CommitDice();
    void RevealDice();
    void TakeContribution(ConnectionId connection, QByteArrayView message);

    void AnswerJoin(ConnectionId connection, const QByteArray& name, const QByteArray& key);
    // The user at `index` sat down again over `connection` with its seat key: the new connection
    // replaces the old one, and the seat keeps its colour.
    void TakeSeatBack(std::int32_t index, ConnectionId connection, const QByteArray& name,
                      const QByteArray& key);
    // The index of the guest whose name is `name` after case folding, or -1.
    std::int32_t GuestNamed(const QByteArray& name) const;
    // Whether a move request naming `throwNumber` (0: none) may answer the throw now due.
    bool AnswersTheThrowDue(ConnectionId from, PlayerColour colour, std::int32_t throwNumber);
    void GuestMessages(ConnectionId connection, const std::vector<QByteArray>& messages);
    // A guest's connection is gone: its waiting messages go, and its user leaves the table.
    void GuestLeft(ConnectionId connection);
    void GuestChat(ConnectionId connection, const QString& text);
    // A person who comes back gets the colour kept for their name.
    PlayerColour ColourToGiveBack(const QByteArray& name);
    // Tells a guest that sat down while a game is on the table how it stands.
    void TellPosition(ConnectionId connection);
    // Tells a guest that sat down while the table is paused that it is.
    void TellPause(ConnectionId connection);
    // A person now holds the colour: its missed moves count afresh, and when its move is due the
    // whole time for it starts.
    void NewHolder(PlayerColour colour);
    // Who sits where changed: every seat and the user list are told, and what the change leaves
    // to do (a colour to move for) is done once no call runs.
    void UsersChanged();
    void RunHostTurns();
    void StartNewGame();
    // The person holding the colour to move let the time run out: every seat is told, and after
    // the third miss in a row the colour goes back to the host's computer.
    void MissedMove();
    // A line of the table's own in every seat's memo, but the memo of the guest on `except`.
    void Notice(const QString& line, ConnectionId except = 0);
    // Tells a guest the rules the table plays by; its confirmation is awaited from now on.
    void AnnounceRules(ConnectionId connection, HouseRules rules);
    // The rules a new game is played by: the host's, when every guest holding a colour has
    // confirmed them, else the classic ones, and every seat is told why.
    HouseRules RulesForNewGame();

    TNetwork& session_;
    HostDoor door_;
    std::uint16_t listeningPort_ = 0;
    std::array<ConnectionId, MaxUsers> userConnections_{};
    // The move requests of each guest waiting in the queue.
    std::map<ConnectionId, std::int32_t> queuedMoves_;
    bool hostTurnsRunning_ = false;
    bool throwPending_ = false;
    bool newGamePending_ = false;
    bool resumePending_ = false;
    MoveDeadline deadline_;
    PositionInForce inForce_;
    ReturningPlayers returning_;
    // The house rules this table was created with; per guest the rules it was last told, and the
    // guests that confirmed what they were told, which play by whatever rules a table tells.
    HouseRules offered_;
    std::map<ConnectionId, HouseRules> announced_;
    std::set<ConnectionId> confirmed_;
    HostDice hostDice_;
    std::function<std::int64_t()> diceClock_;
    QTimer diceTimer_;
    std::int32_t throwNumber_ = 0;
    // The guests that named a throw in a move request.
    std::set<ConnectionId> numberingGuests_;
    SeatKeys seatKeys_;
    TableAlive alive_;
};

} // namespace pulograd

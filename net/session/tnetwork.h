#pragma once

#include "game/networktable.h"
#include "game/tablegame.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/userrecord.h"
#include "net/session/hostdoor.h"
#include "net/session/hostsilence.h"
#include "net/session/movecountdown.h"
#include "net/session/returningplayers.h"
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
#include <memory>
#include <optional>

namespace pulograd {

class TableGuest;
class TableHost;

// The network session: this seat's place at a table, as its host (NetworkMode 1) or as a guest
// (2). It holds what both sides share: the table's name, the local player's name, the users, the
// colour to move and its phase, Busy and the queue of game messages waiting to be handled. The
// host's decisions (the door, the users' connections, the throw for every colour, the time for a
// move, the newcomers' position) are TableHost's, the guest's (its link to the host and the
// stream it reads) TableGuest's; the session hands each call to the side it plays.
//
// The decisions take bytes in and give bytes out through a link, so that a test can sit a whole
// table of guests in one process without sockets; Create joins the links to sockets. Guests may
// be hostile: the host takes only a join request before the join and only chat lines and move
// requests after it, each checked against the user of its connection.
//
// Ending the session (a broken connection, or the player leaving) closes the links and the chat
// window and calls OnEnded; the owner then hands the game back (HandBack) and releases the object
// once InUse() is false.
// The chat window's line that tells the house rules a table's game is played by.
QString RulesLine(HouseRules rules);

class TNetwork : public NetworkTable {
  public:
    TNetwork(TableGame& game, TableUi& ui);
    ~TNetwork() override;
    TNetwork(const TNetwork&) = delete;
    TNetwork& operator=(const TNetwork&) = delete;

    // Opens a table (mode 1) or joins one (mode 2) through the dialogs, on `port`. On success
    // NetworkMode() equals the mode and the local game has become a network game; otherwise it
    // stays 0 and the owner releases the session.
    void Create(std::int32_t mode, std::uint16_t port = TablePort);
    // The port a table opened by Create listens on: the one asked for, or the one the system
    // chose for port 0. 0 for any other session.
    std::uint16_t ListeningPort() const;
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
    // Ends the session if it still runs and gives the game back to the local table: it goes on
    // from the table's position when the local seat plays a colour in a game still running, else
    // it starts afresh. Only once no call of the session is on the stack.
    void HandBack();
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
    // On a guest: the host's position was put on the board (a seat taken mid-game or back).
    std::function<void()> OnPositionShown;

    // The seconds a person has for a move at this table. The host sets it (the program gives 30,
    // the table tool what it is told) and tells its guests in its user record; a guest reads it
    // there, 0 from a host that does not tell.
    void SetMoveSeconds(std::int32_t seconds);
    std::int32_t MoveSeconds() const;

    // The host's latest throw by its number; on a guest the number it was last told, 0 when none.
    std::int32_t ThrowNumber() const;
    // On a guest: the seat key the host gave it, empty before one came. It is never shown.
    const QByteArray& SeatKey() const;
    // The host's beat on every guest's connection (see TableAlive); tests shorten or fire it.
    TableAlive& Alive();
    // On a guest: the watch that ends the table when a host that beats falls silent (see
    // HostSilence); tests give it their clock and run its checks.
    HostSilence& Silence();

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

    // A line in the chat window's memo, and the user list shown afresh.
    void AddLine(const QString& line);
    // A line of the game's own course (a throw sent or received), kept apart from the chat.
    void AddPlayLine(const QString& line);
    void RefreshUserList();

    // F12 at the table: the host pauses the whole table or lets it go on; a guest's pause is its
    // own board's, except that a table the host paused stays paused.
    bool TakePauseClick() override;
    // On the host: every seat shows the pause, and no throw, no computer move and no clock for a
    // move runs until it is lifted; the due move's clock then goes on with the time it had left.
    void SetTablePaused(bool paused);
    // Whether the host holds the table paused, on either side.
    bool TablePaused() const { return tablePaused_; }

    // A person's move the table waits for: the colour, its holder's name and, when the table
    // told its time for a move, the milliseconds left (counted on this seat from when it learnt
    // of the move, the table's pauses left out).
    struct DueMove {
        PlayerColour colour = NoColour;
        QString name;
        std::optional<std::int64_t> millisecondsLeft;
    };
    std::optional<DueMove> PersonsDueMove() const;
    // The clock the due move's count runs on (milliseconds); the windows give their own.
    void SetCountdownClock(std::function<std::int64_t()> clock);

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
    // Asks whether the player leaves the table; true at once when there is no table.
    bool ConfirmLeave();

    // The host's side of the links, handed to its door: a connection was accepted, its bytes
    // arrived, it is gone (closed by its peer or failed).
    void ClientConnected(ConnectionId connection);
    void ClientRead(ConnectionId connection, QByteArrayView bytes);
    void ClientDisconnected(ConnectionId connection);
    // The guest's side: the host's bytes arrived; the connection ended, however it ended.
    void GuestRead(QByteArrayView bytes);
    void GuestConnectionLost();

    // The door's timed work (see HostDoor::Tick); tests call it with their clock.
    void Tick();
    // The time for the due move runs out at once, as when its timer fires; for the same tools.
    void RunOutMoveDeadline();
    void SetClock(std::function<std::int64_t()> clock);
    // On a guest: the host committed to the game's die and is yet to show its secret.
    bool AwaitsDiceSecret() const;

    static constexpr std::int32_t MaxWaitingConnections = HostDoor::MaxWaitingConnections;
    static constexpr std::int64_t JoinTimeLimit = HostDoor::JoinTimeLimit;
    static constexpr std::int64_t UsersInfoPause = HostDoor::UsersInfoPause;
    // The colours kept for people who left the running game, to give back when they return.
    const ReturningPlayers& Returning() const;

    static constexpr std::size_t QueueLimit = 65536;
    static constexpr std::int32_t QueuedPerGuest = 64;

  private:
    friend class TableGuest;
    friend class TableHost;

    // One received message, or a user table, waiting for the game reader.
    struct Incoming {
        ConnectionId from = 0;
        QByteArray message;
        std::optional<UserTable> users;
    };
    // Marks a call of the session as on the stack; the outermost one settles what was left for
    // later.
    class CallScope {
      public:
        explicit CallScope(TNetwork& session) : session_(session) { ++session_.activeCalls_; }
        ~CallScope() {
            if (--session_.activeCalls_ == 0) {
                session_.Settle();
            }
        }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

      private:
        TNetwork& session_;
    };

    // A table's or player's name as the table keeps it.
    static QString CleanName(const QString& name);
    void EnterNetworkGame();
    // Ends the session: the links and the chat window close; `message` is shown when not empty.
    void End(const QString& message);
    void Break();
    bool IsMovable(PlayerColour colour, std::int32_t number) const;
    void UpdateHumanColour();
    // Whether a game has been set up on the table and has not ended.
    bool GameRunning() const;
    // The index in Users() of the person holding `colour`, or -1.
    std::int32_t HolderOf(PlayerColour colour) const;
    // The table's pause as this seat shows it: the board's veil and the due move's count.
    void ShowTablePause(bool paused);
    // The due move's count starts afresh when its colour gets a new holder.
    void FollowDueHolder();
    // Work left for when no call is on the stack: the local seat's new colour, and the host's.
    void Settle();

    TableGame& game_;
    TableUi& ui_;
    std::int32_t mode_ = 0;
    QString tableName_;
    // The house rules of the game on the table, or of the next one: the host's, as told.
    HouseRules tableRules_;
    QString playerName_;
    UserTable users_;

    PlayerColour gameStatus_ = -1;
    std::int32_t playerStatus_ = 0;
    bool busy_ = false;
    std::deque<Incoming> incoming_;
    bool processing_ = false;
    KeepAlive keepAlive_;
    // The local seat's colour changed in a game: its board follows once no call is on the stack.
    bool seatChangePending_ = false;
    std::int32_t activeCalls_ = 0;
    bool tablePaused_ = false;
    MoveCountdown countdown_;
    // The name of the person whose due move the count is for.
    QByteArray dueHolder_;

    std::unique_ptr<TableHost> host_;
    std::unique_ptr<TableGuest> guest_;
};

} // namespace pulograd

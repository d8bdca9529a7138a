/*
 * Runs the table from the host's side: opens and closes it, throws the die, starts new games,
 * times the moves and tells the guests what happened. When a colour comes to move, its throw is
 * marked as due and the loop in RunHostTurns makes it. Work that must wait while another call is
 * on the stack stays behind in flags until Settle, which also has the computer move for a person
 * who left or ran out of time. The user table and the connections are parallel arrays: entry 0 is
 * the host, and the guests follow from 1. Broadcast sends nothing unless the session's mode is 1.
 */
#include "net/session/tablehost.h"

#include "net/protocol/dicemessages.h"
#include "net/protocol/thrownumber.h"
#include "net/protocol/windows1251.h"
#include "net/session/machineaddresses.h"
#include "net/session/tnetwork.h"
#include "net/sockets/hostsockets.h"

#include <QElapsedTimer>
#include <algorithm>
#include <utility>

namespace pulograd {

namespace {

const QString NoTableText =
    QString::fromUtf8("Не е възможно създаването на маса. Провери си настройките на мрежата!");
const QString NewGameQuestion =
    QString::fromUtf8("Сигурен ли си, че желаеш да започнеш нова игра?");
const QString PausedText = QString::fromUtf8("Домакинът спря играта за малко.");
const QString GoesOnText = QString::fromUtf8("Играта продължава.");
// Follows the guest's name directly, hence the leading space.
const QString NoRulesConfirmationText =
    QString::fromUtf8(" не потвърди правилата на масата: играта е по класическите правила.");

QString LateText(const QString& name) {
    return QString::fromUtf8("Времето на ") + name +
           QString::fromUtf8(" за ход изтече — мести компютърът.");
}

QString ReleasedText(const QString& name) {
    return name +
           QString::fromUtf8(" пропусна три хода подред и става кибик — компютърът поема цвета.");
}

} // namespace

TableHost::TableHost(TNetwork& session) : session_(session) {
    // Milliseconds since the first reading, which itself starts the clock. The shared pointer lets
    // copies of this function read one and the same clock, and SetDiceClock can put another in its
    // place.
    diceClock_ = [clock = std::make_shared<QElapsedTimer>()] {
        if (!clock->isValid()) {
            clock->start();
        }
        return clock->elapsed();
    };
    diceTimer_.setSingleShot(true);
    // A coarse timer may fire up to 5 % early, before the wait for contributions is over, and
    // nothing would start the first throw after it.
    diceTimer_.setTimerType(Qt::PreciseTimer);
    // The timer is a member, so this connection ends with the table host that the lambda points
    // to.
    QObject::connect(&diceTimer_, &QTimer::timeout, [this] { DiceTick(); });
    door_.OnJoinRequest = [this](ConnectionId connection, const QByteArray& name,
                                 const QByteArray& key) { AnswerJoin(connection, name, key); };
    alive_.OnBeat = [this] { Broadcast(AsBytes(AliveMessage).toByteArray()); };
    door_.OnMessages = [this](ConnectionId connection, const std::vector<QByteArray>& messages) {
        GuestMessages(connection, messages);
    };
    door_.OnLeft = [this](ConnectionId connection) { GuestLeft(connection); };
    // An expiry that comes while a call is running is not lost: Settle asks the deadline itself,
    // so the next Settle finds it.
    deadline_.OnExpired = [this] {
        if (session_.activeCalls_ == 0) {
            session_.Settle();
        }
    };
}

void TableHost::Create(std::uint16_t port) {
    const std::optional<TableSettings> settings = session_.ui_.AskTableSettings();
    if (!settings) {
        return;
    }
    auto sockets = std::make_unique<HostSockets>();
    sockets->SetKeepAlive(session_.keepAlive_);
    // A port given in the dialog wins over the caller's.
    if (!sockets->Listen(settings->Port.value_or(port))) {
        session_.ui_.ShowMessage(NoTableText);
        return;
    }
    listeningPort_ = sockets->Port();
    // Open takes the ownership of the sockets, so the handlers are set first, through a plain
    // pointer. They hand what the sockets report on to the door.
    HostSockets* link = sockets.get();
    link->OnOpened = [this](ConnectionId id) { door_.Connected(id); };
    link->OnReceived = [this](ConnectionId id, const QByteArray& bytes) { door_.Read(id, bytes); };
    link->OnLost = [this](ConnectionId id) { door_.Disconnected(id); };
    Open(*settings, std::move(sockets));
    session_.ui_.ShowTableAddress(MachineAddresses(), listeningPort_);
}

void TableHost::Open(const TableSettings& settings, std::unique_ptr<HostLink> link) {
    TNetwork& s = session_;
    s.tableName_ = TNetwork::CleanName(settings.TableName);
    s.playerName_ = TNetwork::CleanName(settings.PlayerName);
    door_.SetPassword(settings.Password);
    door_.Open(std::move(link));
    s.ui_.ShowChat(s.tableName_ + QStringLiteral(" (") + s.playerName_ + QStringLiteral(")"), true);
    s.AddLine(QStringLiteral("Quorvane Server version 0.99 loaded."));
    s.AddLine(QString::fromUtf8("Създадена е маса ") + s.tableName_ + QString::fromUtf8(" от ") +
              s.playerName_);
    if (!settings.Password.isEmpty()) {
        s.AddLine(QString::fromUtf8("Масата е с парола: сядат само тези, които я знаят."));
    }
    // Broadcast and Notice reach the guests only from here on.
    s.mode_ = 1;
    alive_.Start();
    s.users_ = {};
    s.users_.UserCount = 1;
    s.users_.Users[0].SetNameText(s.playerName_);
    s.users_.Users[0].IsTableHost = 1;
    // The time for a move travels to the guests in the host's own record, with the rest of the
    // user table.
    s.users_.Users[0].MoveSeconds = static_cast<std::uint16_t>(deadline_.Seconds());
    // The choice is fixed here for the table: RulesForNewGame offers these same rules at each new
    // game, even after one that fell back to the classic ones.
    offered_ = s.game_.ChosenHouseRules();
    s.tableRules_ = offered_;
    if (!offered_.Classic()) {
        s.AddLine(RulesLine(offered_));
    }
    s.RefreshUserList();
    s.EnterNetworkGame();
    s.UpdateHumanColour();
}

void TableHost::Close() {
    deadline_.Stop();
    // A pause ends with the table.
    deadline_.Resume();
    alive_.Stop();
    door_.Close();
    queuedMoves_.clear();
    announced_.clear();
    confirmed_.clear();
    // Zero marks an entry without a connection, as GuestLeft leaves it too.
    userConnections_.fill(0);
}

// The turn.

void TableHost::GameStatusSet(PlayerColour colour) {
    SendGameStatus();
    session_.SetPlayerStatus(0);
    // Called from inside a throw, RunHostTurns returns at once and the loop already running finds
    // the flag. A value that is no colour is told to the guests but makes no throw due.
    if (IsColour(colour)) {
        throwPending_ = true;
        RunHostTurns();
    }
}

// The time for a move runs only while the status is 1 and a person holds the colour to move; any
// other status, or a colour played by the computer, stops it.
void TableHost::PlayerStatusSet(std::int32_t value) {
    SendPlayerStatus();
    if (value == 1 && session_.HeldByPerson(session_.gameStatus_)) {
        deadline_.Start(session_.gameStatus_);
    } else {
        deadline_.Stop();
    }
}

void TableHost::RunHostTurns() {
    if (hostTurnsRunning_) {
        return;
    }
    const TNetwork::CallScope scope(session_);
    hostTurnsRunning_ = true;
    // Each throw that hands the turn on leaves the next one due rather than starting it inside
    // itself, so a long run of computer turns takes one loop, not one nesting level per turn.
    // A paused table throws nothing until the pause is over.
    while (session_.mode_ == 1 && !session_.game_.IsClosing() &&
           ((throwPending_ && !session_.tablePaused_) || newGamePending_)) {
        // Checked before the throw, because a new game drops the old game's throw and makes its
        // own due. It is also started on a paused table, which a throw is not.
        if (newGamePending_) {
            StartNewGame();
            continue;
        }
        if (hostDice_.Collecting()) {
            // The first throw waits for the guests' contributions, a few seconds at most.
            if (!hostDice_.Due(diceClock_())) {
                // The throw stays due, and DiceTick enters the loop again once the wait is over.
                break;
            }
            Broadcast(hostDice_.Mix(session_.game_.TableDice()));
        }
        // Cleared before the throw, since playing it may already make the next one due. Cleared
        // afterwards, that next throw would be lost and the game would stop.
        throwPending_ = false;
        HostThrow();
    }
    hostTurnsRunning_ = false;
    if (session_.game_.IsOver()) {
        session_.busy_ = false;
    }
}

void TableHost::HostThrow() {
    // The throw is recorded and sent before NetworkThrow plays it, because playing can lead to a
    // move, and MoveStarting broadcasts that move. The guests thus get number, throw and move in
    // this order.
    const std::int32_t value = session_.game_.DrawHostFace();
    inForce_.Thrown(session_.gameStatus_, value);
    throwNumber_ = NextThrowNumber(throwNumber_);
    // Before the throw itself: a guest may find its move due as soon as it has played the throw.
    Broadcast(WriteThrowNumber(throwNumber_));
    Broadcast(WriteZar(value));
    session_.AddPlayLine(QStringLiteral("Send: ") + QString::number(value));
    session_.game_.NetworkThrow(value);
}

void TableHost::StartNewGame() {
    // Both flags go first: SetGameStatus(Red) below makes the first throw of the new game due, and
    // a flag cleared after that would swallow it.
    newGamePending_ = false;
    throwPending_ = false;
    session_.busy_ = false;
    // Moves asked for in the old game mean nothing in the new one.
    std::erase_if(session_.incoming_, [](const TNetwork::Incoming& item) { return !item.users; });
    // These count the requests just removed from the queue; left standing, they would use up the
    // guests' share of it.
    queuedMoves_.clear();
    deadline_.ClearAllMisses();
    returning_.Clear();
    // A classic table speaks as tables always have; one with house rules tells every seat the
    // rules of each game before it starts.
    if (!offered_.Classic()) {
        // May be the classic rules although the table offers others, so what is really played is
        // kept apart from the offer, for the people who join during the game.
        const HouseRules rules = RulesForNewGame();
        session_.tableRules_ = rules;
        if (!rules.Classic()) {
            session_.AddLine(RulesLine(rules));
        }
        for (std::int32_t i = 1; i < std::min(session_.users_.UserCount, MaxUsers); ++i) {
            AnnounceRules(userConnections_[static_cast<std::size_t>(i)], rules);
        }
    }
    // The commitment goes out before the first throw is due, and the loop then holds that throw
    // back while contributions are collected.
    CommitDice();
    session_.SetGameStatus(-1);
    session_.SetGameStatus(Red);
}

HouseRules TableHost::RulesForNewGame() {
    bool allConfirmed = true;
    for (std::int32_t i = 1; i < std::min(session_.users_.UserCount, MaxUsers); ++i) {
        const auto index = static_cast<std::size_t>(i);
        const UserRecord& user = session_.users_.Users[index];
        // Guests who only look on need not confirm. The loop goes on after the first guest without
        // a confirmation, so that each of them is named: two such guests give two lines and one
        // classic game.
        if (IsColour(user.Colour) && !confirmed_.contains(userConnections_[index])) {
            Notice(user.NameText() + NoRulesConfirmationText);
            allConfirmed = false;
        }
    }
    return allConfirmed ? offered_ : HouseRules{};
}

void TableHost::AnnounceRules(ConnectionId connection, HouseRules rules) {
    // Kept for GuestMessages, which accepts a confirmation only when it names these same rules.
    announced_[connection] = rules;
    door_.Send(connection, WriteRules(rules));
}

void TableHost::NewGameClick() {
    if (!session_.ui_.Ask(NewGameQuestion)) {
        return;
    }
    // A new game lifts the table's pause, as it does a pause at one computer.
    SetPaused(false);
    // With a call on the stack the flag is enough: the running loop or the next Settle starts the
    // game.
    newGamePending_ = true;
    if (session_.activeCalls_ == 0) {
        RunHostTurns();
    }
}

void TableHost::Settle() {
    // To be called when no call is running. The steps are in order of precedence: the end of the
    // game, a throw or new game that waited, and only then a move the computer has to make for
    // someone.
    TNetwork& s = session_;
    if (s.game_.IsOver()) {
        returning_.Clear();
        RevealDice();
    }
    // The wait for contributions may have ended while a call was on the stack.
    DiceTick();
    // The pause is over: the throw it held back is due.
    if (newGamePending_ || std::exchange(resumePending_, false)) {
        RunHostTurns();
        return;
    }
    if (s.tablePaused_) {
        return;
    }
    // A colour whose person left, or was taken from them, or let the time run out, while it had to
    // move: the host's computer moves it.
    if (s.playerStatus_ != 1 || !IsColour(s.gameStatus_) || s.busy_ || s.game_.IsOver()) {
        return;
    }
    // A late person and an absent one both end in a computer turn, but only the late one is
    // charged with a miss.
    const bool late = deadline_.ExpiredFor(s.gameStatus_) && s.HeldByPerson(s.gameStatus_);
    if (late || !s.HeldByPerson(s.gameStatus_)) {
        const TNetwork::CallScope scope(s);
        if (late) {
            MissedMove();
        }
        // Set before the computer's turn, so that requests arriving meanwhile stay in the queue.
        s.busy_ = true;
        s.game_.NetworkComputerTurn();
        if (s.game_.IsOver()) {
            s.busy_ = false;
        }
    }
}

void TableHost::MissedMove() {
    TNetwork& s = session_;
    const PlayerColour colour = s.gameStatus_;
    // Read before the deadline stops, for the report at the end.
    const std::int64_t elapsed = deadline_.Elapsed();
    deadline_.Stop();
    for (std::int32_t i = 0; i < std::min(s.users_.UserCount, MaxUsers); ++i) {
        UserRecord& user = s.users_.Users[static_cast<std::size_t>(i)];
        if (user.Colour != colour) {
            continue;
        }
        Notice(LateText(user.NameText()));
        // Miss returns the count including this one. Below the limit the person keeps the colour
        // and the computer makes just this move.
        if (deadline_.Miss(colour) >= MoveDeadline::MissesBeforeRelease) {
            // Whoever gets the colour next starts without the misses of the person who lost it.
            deadline_.ClearMisses(colour);
            user.Colour = NoColour;
            s.UpdateHumanColour();
            SendUsersInfo();
            s.RefreshUserList();
            Notice(ReleasedText(user.NameText()));
        }
        // ColourClick takes a colour from its holder before giving it away, so there is no second
        // one to look for.
        break;
    }
    if (s.OnDeadlineMove) {
        s.OnDeadlineMove(colour, elapsed);
    }
}

void TableHost::SetPaused(bool paused) {
    TNetwork& s = session_;
    // Asking for the state the table is already in sends nothing and leaves the deadline alone.
    if (s.mode_ != 1 || s.tablePaused_ == paused) {
        return;
    }
    Broadcast(WritePause(paused));
    s.ShowTablePause(paused);
    if (paused) {
        deadline_.Hold();
        Notice(PausedText);
        return;
    }
    deadline_.Resume();
    // Tells Settle to enter the throw loop again; if no throw was held back, the loop makes none.
    resumePending_ = true;
    Notice(GoesOnText);
    if (s.activeCalls_ == 0) {
        s.Settle();
    }
}

void TableHost::Notice(const QString& line, ConnectionId except) {
    session_.AddLine(line);
    if (session_.mode_ != 1) {
        return;
    }
    const QByteArray message = WriteChat(QString(), line);
    for (std::int32_t i = 1; i < std::min(session_.users_.UserCount, MaxUsers); ++i) {
        if (const ConnectionId connection = userConnections_[static_cast<std::size_t>(i)];
            connection != except) {
            door_.Send(connection, message);
        }
    }
}

void TableHost::SetMoveSeconds(std::int32_t seconds) {
    // The value is read back from the deadline below, so the guests are told the time it really
    // uses. Before a table is open nothing is sent, and Open fills in the record.
    deadline_.SetSeconds(seconds);
    if (session_.mode_ == 1) {
        session_.users_.Users[0].MoveSeconds = static_cast<std::uint16_t>(deadline_.Seconds());
        SendUsersInfo();
    }
}

void TableHost::RunMove(std::int32_t number) {
    TNetwork& s = session_;
    const TNetwork::CallScope scope(s);
    s.busy_ = true;
    // The person moved in time.
    deadline_.ClearMisses(s.gameStatus_);
    s.game_.PickPawn(number);
    // While the game goes on Busy is still set on return; it is cleared here only when the game or
    // the table has ended.
    if (s.game_.IsOver() || s.mode_ != 1) {
        s.busy_ = false;
    }
}

void TableHost::MoveStarting(PlayerColour colour, std::int32_t number) {
    deadline_.Stop();
    // The position goes in together with the move, for what TellPosition sends to somebody who
    // sits down later.
    inForce_.MoveStarting(session_.game_.Position(), colour, number);
    Broadcast(WriteMove(colour, number));
    if (session_.OnMoveSent) {
        session_.OnMoveSent(colour, number);
    }
}

void TableHost::Broadcast(const QByteArray& message) {
    if (session_.mode_ != 1) {
        return;
    }
    // With a UserCount of 3 this sends to entries 1 and 2. The bound by MaxUsers keeps the index
    // inside the array.
    for (std::int32_t i = 1; i < std::min(session_.users_.UserCount, MaxUsers); ++i) {
        door_.Send(userConnections_[static_cast<std::size_t>(i)], message);
    }
}

void TableHost::SendUsersInfo() {
    Broadcast(WriteUsersInfo(session_.users_));
}

void TableHost::SendGameStatus() {
    Broadcast(WriteGameStatus(session_.gameStatus_));
}

void TableHost::SendPlayerStatus() {
    Broadcast(WritePlayerStatus(session_.playerStatus_));
}

// The table's die.

void TableHost::CommitDice() {
    // A game broken off by a new one never reached its end, so its secret is shown now, before the
    // next commitment takes its place.
    RevealDice();
    std::vector<ConnectionId> guests;
    for (std::int32_t i = 1; i < std::min(session_.users_.UserCount, MaxUsers); ++i) {
        guests.push_back(userConnections_[static_cast<std::size_t>(i)]);
    }
    Broadcast(hostDice_.Commit(session_.game_.TableDice(), std::move(guests), diceClock_()));
    // The 50 ms on top make sure that the wait is over by the host's clock when the timer fires;
    // it fires only once.
    diceTimer_.start(static_cast<int>(HostDice::ContributionTime) + 50);
}

void TableHost::DiceTick() {
    // While a call is running nothing happens here; Settle ticks again afterwards.
    if (session_.mode_ == 1 && hostDice_.Due(diceClock_()) && session_.activeCalls_ == 0) {
        diceTimer_.stop();
        RunHostTurns();
    }
}

void TableHost::RevealDice() {
    // Empty when there is no secret to show, so Settle and CommitDice may both call this.
    const std::optional<QByteArray> reveal = hostDice_.Reveal();
    if (!reveal) {
        return;
    }
    Broadcast(*reveal);
    // The host's own seat checks what it threw, as every guest does.
    const DiceSource& dice = session_.game_.TableDice();
    const DiceCheck check =
        CheckThrows(dice.Keys(), dice.Fingerprint(), dice.Secret(), dice.Throws());
    session_.AddLine(check.Honest()
                         ? QString::fromUtf8(HonestDiceLine)
                         : QString::fromStdString(CheckLine(check, dice.Throws().size())));
}

void TableHost::TakeContribution(ConnectionId connection, QByteArrayView message) {
    const std::optional<DiceMessage> read = ReadDiceMessage(message);
    if (!read || read->kind != DiceMessage::Kind::Part || UserOf(connection) < 0) {
        return;
    }
    hostDice_.Contribution(connection, read->bytes);
    // This contribution may have been the last one awaited, and then the first throw need not wait
    // for the timer.
    DiceTick();
}

} // namespace pulograd

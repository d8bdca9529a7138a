#include "net/session/tablehost.h"

#include "net/protocol/chatcleaning.h"
#include "net/protocol/dicemessages.h"
#include "net/protocol/gamereader.h"
#include "net/protocol/seatkey.h"
#include "net/protocol/thrownumber.h"
#include "net/protocol/windows1251.h"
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
const QString ComeBackText = QString::fromUtf8(" се върна на масата.");
const QString NoRulesConfirmationText =
    QString::fromUtf8(" не потвърди правилата на масата: играта е по класическите правила.");

QString TakeColourQuestion(PlayerColour colour, const QString& holder, const QString& taker) {
    return QString::fromUtf8("Цвят „") +
           QString::fromUtf8(ColourName[static_cast<std::size_t>(colour)].data()) +
           QString::fromUtf8("“ е на ") + holder +
           QString::fromUtf8(". Наистина ли желаеш да го дадеш на ") + taker + QStringLiteral("?");
}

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
    QObject::connect(&diceTimer_, &QTimer::timeout, [this] { DiceTick(); });
    door_.OnJoinRequest = [this](ConnectionId connection, const QByteArray& name,
                                 const QByteArray& key) { AnswerJoin(connection, name, key); };
    alive_.OnBeat = [this] { Broadcast(AsBytes(AliveMessage).toByteArray()); };
    door_.OnMessages = [this](ConnectionId connection, const std::vector<QByteArray>& messages) {
        GuestMessages(connection, messages);
    };
    door_.OnLeft = [this](ConnectionId connection) { GuestLeft(connection); };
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
    if (!sockets->Listen(port)) {
        session_.ui_.ShowMessage(NoTableText);
        return;
    }
    listeningPort_ = sockets->Port();
    HostSockets* link = sockets.get();
    link->OnOpened = [this](ConnectionId id) { door_.Connected(id); };
    link->OnReceived = [this](ConnectionId id, const QByteArray& bytes) { door_.Read(id, bytes); };
    link->OnLost = [this](ConnectionId id) { door_.Disconnected(id); };
    Open(*settings, std::move(sockets));
}

void TableHost::Open(const TableSettings& settings, std::unique_ptr<HostLink> link) {
    TNetwork& s = session_;
    s.tableName_ = TNetwork::CleanName(settings.TableName);
    s.playerName_ = TNetwork::CleanName(settings.PlayerName);
    door_.Open(std::move(link));
    s.ui_.ShowChat(s.tableName_ + QStringLiteral(" (") + s.playerName_ + QStringLiteral(")"), true);
    s.AddLine(QStringLiteral("Quorvane Server version 0.99 loaded."));
    s.AddLine(QString::fromUtf8("Създадена е маса ") + s.tableName_ + QString::fromUtf8(" от ") +
              s.playerName_);
    s.mode_ = 1;
    alive_.Start();
    s.users_ = {};
    s.users_.UserCount = 1;
    s.users_.Users[0].SetNameText(s.playerName_);
    s.users_.Users[0].IsTableHost = 1;
    s.users_.Users[0].MoveSeconds = static_cast<std::uint16_t>(deadline_.Seconds());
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
    alive_.Stop();
    door_.Close();
    queuedMoves_.clear();
    announced_.clear();
    confirmed_.clear();
    userConnections_.fill(0);
}

// The turn.

void TableHost::GameStatusSet(PlayerColour colour) {
    SendGameStatus();
    session_.SetPlayerStatus(0);
    if (IsColour(colour)) {
        throwPending_ = true;
        RunHostTurns();
    }
}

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
    while (session_.mode_ == 1 && !session_.game_.IsClosing() &&
           (throwPending_ || newGamePending_)) {
        if (newGamePending_) {
            StartNewGame();
            continue;
        }
        if (hostDice_.Collecting()) {
            // The first throw waits for the guests' contributions, a few seconds at most.
            if (!hostDice_.Due(diceClock_())) {
                break;
            }
            Broadcast(hostDice_.Mix(session_.game_.TableDice()));
        }
        throwPending_ = false;
        HostThrow();
    }
    hostTurnsRunning_ = false;
    if (session_.game_.IsOver()) {
        session_.busy_ = false;
    }
}

void TableHost::HostThrow() {
    const std::int32_t value = session_.game_.DrawHostFace();
    inForce_.Thrown(session_.gameStatus_, value);
    throwNumber_ = NextThrowNumber(throwNumber_);
    // Before the throw itself: a guest may find its move due as soon as it has played the throw.
    Broadcast(WriteThrowNumber(throwNumber_));
    Broadcast(WriteZar(value));
    session_.AddLine(QStringLiteral("Send: ") + QString::number(value));
    session_.game_.NetworkThrow(value);
}

void TableHost::StartNewGame() {
    newGamePending_ = false;
    throwPending_ = false;
    session_.busy_ = false;
    // Moves asked for in the old game mean nothing in the new one.
    std::erase_if(session_.incoming_, [](const TNetwork::Incoming& item) { return !item.users; });
    queuedMoves_.clear();
    deadline_.ClearAllMisses();
    returning_.Clear();
    // A classic table speaks as tables always have; one with house rules tells every seat the
    // rules of each game before it starts.
    if (!offered_.Classic()) {
        const HouseRules rules = RulesForNewGame();
        session_.tableRules_ = rules;
        if (!rules.Classic()) {
            session_.AddLine(RulesLine(rules));
        }
        for (std::int32_t i = 1; i < std::min(session_.users_.UserCount, MaxUsers); ++i) {
            AnnounceRules(userConnections_[static_cast<std::size_t>(i)], rules);
        }
    }
    CommitDice();
    session_.SetGameStatus(-1);
    session_.SetGameStatus(Red);
}

HouseRules TableHost::RulesForNewGame() {
    bool allConfirmed = true;
    for (std::int32_t i = 1; i < std::min(session_.users_.UserCount, MaxUsers); ++i) {
        const auto index = static_cast<std::size_t>(i);
        const UserRecord& user = session_.users_.Users[index];
        if (IsColour(user.Colour) && !confirmed_.contains(userConnections_[index])) {
            Notice(user.NameText() + NoRulesConfirmationText);
            allConfirmed = false;
        }
    }
    return allConfirmed ? offered_ : HouseRules{};
}

void TableHost::AnnounceRules(ConnectionId connection, HouseRules rules) {
    announced_[connection] = rules;
    door_.Send(connection, WriteRules(rules));
}

void TableHost::NewGameClick() {
    if (!session_.ui_.Ask(NewGameQuestion)) {
        return;
    }
    newGamePending_ = true;
    if (session_.activeCalls_ == 0) {
        RunHostTurns();
    }
}

void TableHost::Settle() {
    TNetwork& s = session_;
    if (s.game_.IsOver()) {
        returning_.Clear();
        RevealDice();
    }
    // The wait for contributions may have ended while a call was on the stack.
    DiceTick();
    if (newGamePending_) {
        RunHostTurns();
        return;
    }
    // A colour whose person left, or was taken from them, or let the time run out, while it had to
    // move: the host's computer moves it.
    if (s.playerStatus_ != 1 || !IsColour(s.gameStatus_) || s.busy_ || s.game_.IsOver()) {
        return;
    }
    const bool late = deadline_.ExpiredFor(s.gameStatus_) && s.HeldByPerson(s.gameStatus_);
    if (late || !s.HeldByPerson(s.gameStatus_)) {
        const TNetwork::CallScope scope(s);
        if (late) {
            MissedMove();
        }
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
    const std::int64_t elapsed = deadline_.Elapsed();
    deadline_.Stop();
    for (std::int32_t i = 0; i < std::min(s.users_.UserCount, MaxUsers); ++i) {
        UserRecord& user = s.users_.Users[static_cast<std::size_t>(i)];
        if (user.Colour != colour) {
            continue;
        }
        Notice(LateText(user.NameText()));
        if (deadline_.Miss(colour) >= MoveDeadline::MissesBeforeRelease) {
            deadline_.ClearMisses(colour);
            user.Colour = NoColour;
            s.UpdateHumanColour();
            SendUsersInfo();
            s.RefreshUserList();
            Notice(ReleasedText(user.NameText()));
        }
        break;
    }
    if (s.OnDeadlineMove) {
        s.OnDeadlineMove(colour, elapsed);
    }
}

void TableHost::Notice(const QString& line) {
    session_.AddLine(line);
    Broadcast(WriteChat(QString(), line));
}

void TableHost::SetMoveSeconds(std::int32_t seconds) {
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
    if (s.game_.IsOver() || s.mode_ != 1) {
        s.busy_ = false;
    }
}

void TableHost::MoveStarting(PlayerColour colour, std::int32_t number) {
    deadline_.Stop();
    inForce_.MoveStarting(session_.game_.Position(), colour, number);
    Broadcast(WriteMove(colour, number));
    if (session_.OnMoveSent) {
        session_.OnMoveSent(colour, number);
    }
}

void TableHost::Handle(ConnectionId from, const QByteArray& bytes) {
    if (const auto queued = queuedMoves_.find(from); queued != queuedMoves_.end()) {
        --queued->second;
    }
    // A move counts only from the user holding its colour, while it can be made.
    const GameMessage message = ReadGameMessage(bytes);
    const std::int32_t user = UserOf(from);
    if (message.kind == GameMessage::Kind::Move && user >= 0 &&
        session_.users_.Users[static_cast<std::size_t>(user)].Colour == message.Value &&
        session_.IsMovable(message.Value, message.Pawn) &&
        AnswersTheThrowDue(from, message.Value, message.Throw)) {
        RunMove(message.Pawn);
    }
}

bool TableHost::AnswersTheThrowDue(ConnectionId from, PlayerColour colour,
                                   std::int32_t throwNumber) {
    // A request answers the throw it names, never another one of the same colour. A guest that
    // numbers its requests once must go on doing so; only an older guest's go without.
    if (throwNumber == 0) {
        return !numberingGuests_.contains(from);
    }
    numberingGuests_.insert(from);
    if (throwNumber == throwNumber_) {
        return true;
    }
    if (session_.OnStaleMoveRefused) {
        session_.OnStaleMoveRefused(colour, throwNumber);
    }
    return false;
}

void TableHost::Broadcast(const QByteArray& message) {
    if (session_.mode_ != 1) {
        return;
    }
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

std::int32_t TableHost::UserOf(ConnectionId connection) const {
    const UserTable& users = session_.users_;
    for (std::int32_t i = 1; i < std::min(users.UserCount, MaxUsers); ++i) {
        if (userConnections_[static_cast<std::size_t>(i)] == connection &&
            users.Users[static_cast<std::size_t>(i)].IsTableHost == 0) {
            return i;
        }
    }
    return -1;
}

void TableHost::GuestMessages(ConnectionId connection, const std::vector<QByteArray>& messages) {
    TNetwork& s = session_;
    if (s.mode_ != 1) {
        return;
    }
    bool queued = false;
    for (const QByteArray& bytesOfMessage : messages) {
        if (IsDiceMessage(bytesOfMessage)) {
            TakeContribution(connection, bytesOfMessage);
            continue;
        }
        const GameMessage message = ReadGameMessage(bytesOfMessage);
        if (message.kind == GameMessage::Kind::Chat) {
            GuestChat(connection, message.Text);
            if (s.mode_ != 1 || !door_.Holds(connection)) {
                return;
            }
        } else if (message.kind == GameMessage::Kind::RulesConfirmed) {
            // Only the answer to what this guest was told counts.
            if (const auto told = announced_.find(connection); UserOf(connection) >= 0 &&
                                                               told != announced_.end() &&
                                                               told->second == message.Rules) {
                confirmed_.insert(connection);
            }
        } else if (message.kind == GameMessage::Kind::Move) {
            std::int32_t& sent = queuedMoves_[connection];
            if (sent < TNetwork::QueuedPerGuest && s.incoming_.size() < TNetwork::QueueLimit) {
                ++sent;
                s.incoming_.push_back({connection, bytesOfMessage, std::nullopt});
                queued = true;
            }
        }
    }
    if (queued && !s.busy_) {
        s.ProcessQueue();
    }
}

void TableHost::GuestChat(ConnectionId connection, const QString& text) {
    const std::int32_t user = UserOf(connection);
    if (user < 0) {
        return;
    }
    const QString name = session_.users_.Users[static_cast<std::size_t>(user)].NameText();
    const QString clean = CleanChatLine(text);
    session_.AddLine(name + QStringLiteral("> ") + clean);
    Broadcast(WriteChat(name, clean));
}

void TableHost::SendChatLine(const QString& clean) {
    session_.AddLine(session_.playerName_ + QStringLiteral(">") + clean);
    Broadcast(WriteChat(session_.playerName_, clean));
}

std::int32_t TableHost::GuestNamed(const QByteArray& name) const {
    const UserTable& users = session_.users_;
    for (std::int32_t i = 1; i < std::min(users.UserCount, MaxUsers); ++i) {
        if (SameName(users.Users[static_cast<std::size_t>(i)].Name(), name)) {
            return i;
        }
    }
    return -1;
}

void TableHost::AnswerJoin(ConnectionId connection, const QByteArray& name, const QByteArray& key) {
    UserTable& users = session_.users_;
    const QByteArray clean = CleanJoinName(name);
    const bool rightKey = seatKeys_.Matches(clean, key);
    if (const std::int32_t holder = GuestNamed(clean); holder > 0 && rightKey) {
        TakeSeatBack(holder, connection, clean, key);
        return;
    }
    if (const std::optional<QByteArray> rejection = RejectJoin(users, clean)) {
        door_.Send(connection, *rejection);
        return;
    }
    const auto index = static_cast<std::size_t>(users.UserCount);
    users.Users[index] = UserRecord();
    users.Users[index].SetName(clean);
    const PlayerColour givenBack = ColourToGiveBack(clean);
    users.Users[index].Colour = givenBack;
    userConnections_[index] = connection;
    ++users.UserCount;
    door_.Admit(connection, WriteAccepted(session_.tableName_));
    SendUsersInfo();
    if (!offered_.Classic()) {
        AnnounceRules(connection, IsColour(session_.gameStatus_) ? session_.tableRules_ : offered_);
    }
    if (IsColour(session_.gameStatus_)) {
        TellPosition(connection);
    }
    door_.Send(connection, WriteSeatKey(rightKey ? key : seatKeys_.Issue(clean)));
    if (IsColour(givenBack)) {
        Notice(users.Users[index].NameText() + ComeBackText);
        NewHolder(givenBack);
    }
    session_.RefreshUserList();
}

void TableHost::TakeSeatBack(std::int32_t index, ConnectionId connection, const QByteArray& name,
                             const QByteArray& key) {
    const auto seat = static_cast<std::size_t>(index);
    const ConnectionId stale = userConnections_[seat];
    // The old connection is no longer this seat's: what it sent or still sends counts for nothing.
    userConnections_[seat] = connection;
    GuestLeft(stale);
    door_.Drop(stale);
    UserRecord& user = session_.users_.Users[seat];
    user.SetName(name);
    door_.Admit(connection, WriteAccepted(session_.tableName_));
    SendUsersInfo();
    if (IsColour(session_.gameStatus_)) {
        TellPosition(connection);
    }
    door_.Send(connection, WriteSeatKey(key));
    Notice(user.NameText() + ComeBackText);
    if (IsColour(user.Colour)) {
        NewHolder(user.Colour);
    }
    session_.RefreshUserList();
}

PlayerColour TableHost::ColourToGiveBack(const QByteArray& name) {
    if (!session_.GameRunning()) {
        returning_.Clear();
        return NoColour;
    }
    // Not when the host has given the colour to someone else meanwhile.
    const PlayerColour colour = returning_.TakeColour(name);
    return session_.HeldByPerson(colour) ? NoColour : colour;
}

void TableHost::TellPosition(ConnectionId connection) {
    door_.Send(connection,
               inForce_.ForNewcomer(session_.game_.Position(), session_.gameStatus_,
                                    session_.playerStatus_, throwNumber_, session_.game_.IsOver()));
}

void TableHost::GuestLeft(ConnectionId connection) {
    queuedMoves_.erase(connection);
    announced_.erase(connection);
    confirmed_.erase(connection);
    numberingGuests_.erase(connection);
    std::erase_if(session_.incoming_,
                  [connection](const TNetwork::Incoming& item) { return item.from == connection; });
    UserTable& users = session_.users_;
    const std::int32_t user = UserOf(connection);
    if (user < 0) {
        return;
    }
    const UserRecord& leaving = users.Users[static_cast<std::size_t>(user)];
    if (session_.GameRunning()) {
        returning_.Left(leaving.Name(), leaving.Colour);
    } else {
        returning_.Clear();
    }
    session_.AddLine(leaving.NameText() + QString::fromUtf8(" става от масата."));
    for (std::int32_t i = user; i + 1 < std::min(users.UserCount, MaxUsers); ++i) {
        users.Users[static_cast<std::size_t>(i)] = users.Users[static_cast<std::size_t>(i + 1)];
        userConnections_[static_cast<std::size_t>(i)] =
            userConnections_[static_cast<std::size_t>(i + 1)];
    }
    --users.UserCount;
    users.Users[static_cast<std::size_t>(users.UserCount)] = UserRecord();
    userConnections_[static_cast<std::size_t>(users.UserCount)] = 0;
    UsersChanged();
}

void TableHost::UsersChanged() {
    SendUsersInfo();
    session_.RefreshUserList();
    if (session_.activeCalls_ == 0) {
        session_.Settle();
    }
}

void TableHost::NewHolder(PlayerColour colour) {
    deadline_.ClearMisses(colour);
    if (colour == session_.gameStatus_ && session_.playerStatus_ == 1 && !session_.busy_) {
        deadline_.Start(colour);
    }
}

void TableHost::ColourClick(std::int32_t userNumber, PlayerColour colour) {
    UserTable& users = session_.users_;
    if (userNumber < 1 || userNumber > users.UserCount || colour < NoColour || colour > Blue) {
        return;
    }
    if (!MayTakeColour(userNumber, colour)) {
        return;
    }
    if (colour > NoColour) {
        for (std::int32_t i = 0; i < users.UserCount; ++i) {
            if (users.Users[static_cast<std::size_t>(i)].Colour == colour) {
                users.Users[static_cast<std::size_t>(i)].Colour = NoColour;
            }
        }
    }
    users.Users[static_cast<std::size_t>(userNumber - 1)].Colour = colour;
    if (colour > NoColour) {
        NewHolder(colour);
    }
    session_.UpdateHumanColour();
    UsersChanged();
}

bool TableHost::MayTakeColour(std::int32_t userNumber, PlayerColour colour) {
    const UserTable& users = session_.users_;
    // The host's own colour is the host's to give; a guest's is asked about first.
    std::int32_t holder = 0;
    for (std::int32_t i = 1; i < users.UserCount && colour > NoColour; ++i) {
        if (users.Users[static_cast<std::size_t>(i)].Colour == colour && i != userNumber - 1) {
            holder = i;
        }
    }
    if (holder == 0) {
        return true;
    }
    const QByteArray holderName = users.Users[static_cast<std::size_t>(holder)].Name();
    const QByteArray takerName = users.Users[static_cast<std::size_t>(userNumber - 1)].Name();
    if (!session_.ui_.Ask(
            TakeColourQuestion(colour, users.Users[static_cast<std::size_t>(holder)].NameText(),
                               users.Users[static_cast<std::size_t>(userNumber - 1)].NameText()))) {
        return false;
    }
    // The table went on while the question was open: the answer holds only for the same two
    // people and the same colour.
    return session_.mode_ == 1 && userNumber <= users.UserCount && holder < users.UserCount &&
           users.Users[static_cast<std::size_t>(userNumber - 1)].Name() == takerName &&
           users.Users[static_cast<std::size_t>(holder)].Name() == holderName &&
           users.Users[static_cast<std::size_t>(holder)].Colour == colour;
}

// The table's die.

void TableHost::CommitDice() {
    RevealDice();
    std::vector<ConnectionId> guests;
    for (std::int32_t i = 1; i < std::min(session_.users_.UserCount, MaxUsers); ++i) {
        guests.push_back(userConnections_[static_cast<std::size_t>(i)]);
    }
    Broadcast(hostDice_.Commit(session_.game_.TableDice(), std::move(guests), diceClock_()));
    diceTimer_.start(static_cast<int>(HostDice::ContributionTime) + 50);
}

void TableHost::DiceTick() {
    if (session_.mode_ == 1 && hostDice_.Due(diceClock_()) && session_.activeCalls_ == 0) {
        diceTimer_.stop();
        RunHostTurns();
    }
}

void TableHost::RevealDice() {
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
    DiceTick();
}

} // namespace pulograd

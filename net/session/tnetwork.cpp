#include "net/session/tnetwork.h"

#include "game/game.h"
#include "net/protocol/chatcleaning.h"
#include "net/protocol/gamereader.h"
#include "net/protocol/seatkey.h"
#include "net/protocol/thrownumber.h"
#include "net/protocol/windows1251.h"
#include "net/session/keptseatkey.h"
#include "net/session/tablejoin.h"
#include "net/sockets/guestsocket.h"
#include "net/sockets/hostsockets.h"
#include "net/sockets/simpletcpclient.h"
#include "players/computerplayer.h"

#include <algorithm>
#include <utility>

namespace pulograd {

namespace {

const QString BrokenConnectionText = QString::fromUtf8("Връзката с масата се разпадна!");
const QString NoTableText =
    QString::fromUtf8("Не е възможно създаването на маса. Провери си настройките на мрежата!");
const QString NewGameQuestion =
    QString::fromUtf8("Сигурен ли си, че желаеш да започнеш нова игра?");
const QString LeaveQuestion = QString::fromUtf8("Наистина ли желаеш да станеш от масата?");
const QString ComeBackText = QString::fromUtf8(" се върна на масата.");

QString LateText(const QString& name) {
    return QString::fromUtf8("Времето на ") + name +
           QString::fromUtf8(" за ход изтече — мести компютърът.");
}

QString ReleasedText(const QString& name) {
    return name +
           QString::fromUtf8(" пропусна три хода подред и става кибик — компютърът поема цвета.");
}

QString CleanName(const QString& name) {
    return FromWindows1251(CleanJoinName(ToWindows1251(name)));
}

} // namespace

// Marks a call of the session as on the stack; the outermost one settles what was left for later.
class TNetwork::CallScope {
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

TNetwork::TNetwork(Game& game, TableUi& ui) : game_(game), ui_(ui) {
    door_.OnJoinRequest = [this](ConnectionId connection, const QByteArray& name,
                                 const QByteArray& key) { AnswerJoin(connection, name, key); };
    alive_.OnBeat = [this] { Broadcast(AsBytes(AliveMessage).toByteArray()); };
    door_.OnMessages = [this](ConnectionId connection, const std::vector<QByteArray>& messages) {
        GuestMessages(connection, messages);
    };
    door_.OnLeft = [this](ConnectionId connection) { GuestLeft(connection); };
    deadline_.OnExpired = [this] {
        if (activeCalls_ == 0) {
            Settle();
        }
    };
}

TNetwork::~TNetwork() {
    const bool wasNetworkGame = mode_ != 0 || guestLink_ || door_.IsOpen();
    OnEnded = nullptr;
    End(QString());
    if (!wasNetworkGame && game_.ColourToMove != NetworkColour) {
        return;
    }
    game_.SetNetworkTable(nullptr);
    // The local game comes back: it goes on from the network game's position when the local seat
    // plays a colour in a game still running, else it starts afresh with the colour choice. A
    // colour that threw at the table and must move keeps that throw: the player's waits for a
    // press, any other moves the pawn the computer's rules pick.
    if (IsColour(gameStatus_) && IsColour(game_.HumanColour) && !game_.GameOver) {
        // A host may have said so of a colour with nothing to move: that one throws anew.
        const bool mustMove = playerStatus_ == 1 &&
                              (gameStatus_ == game_.HumanColour ||
                               ChooseComputerPawn(game_.tools, gameStatus_, game_.DieValue) != 0);
        game_.TurnPhase = mustMove ? 1 : 0;
        game_.GiveTurn(gameStatus_);
        if (mustMove && gameStatus_ != game_.HumanColour) {
            game_.ComputerTurn();
        }
    } else {
        game_.ResetGame(false);
    }
}

void TNetwork::Create(std::int32_t mode, std::uint16_t port) {
    busy_ = false;
    mode_ = 0;
    if (mode == 1) {
        const std::optional<TableSettings> settings = ui_.AskTableSettings();
        if (!settings) {
            return;
        }
        auto sockets = std::make_unique<HostSockets>();
        sockets->SetKeepAlive(keepAlive_);
        if (!sockets->Listen(port)) {
            ui_.ShowMessage(NoTableText);
            return;
        }
        listeningPort_ = sockets->Port();
        HostSockets* link = sockets.get();
        link->OnOpened = [this](ConnectionId id) { ClientConnected(id); };
        link->OnReceived = [this](ConnectionId id, const QByteArray& bytes) {
            ClientRead(id, bytes);
        };
        link->OnLost = [this](ConnectionId id) { ClientDisconnected(id); };
        OpenTable(*settings, std::move(sockets));
    } else if (mode == 2) {
        auto client = std::make_unique<TSimpleTCPClient>();
        client->SetPort(port);
        QString tableName;
        QString playerName;
        UserTable users;
        QByteArray gamePhaseBytes;
        {
            TableJoin join(*client);
            if (!ui_.JoinTable(join) || join.JoinStatus() != TableJoin::Joined ||
                !client->Connected()) {
                return;
            }
            tableName = join.JoinedTableName();
            joinedAddress_ = join.Address();
            joinedPort_ = join.Port();
            playerName = join.PlayerName();
            users = join.Users();
            gamePhaseBytes = join.GamePhaseBytes();
        }
        auto socket = std::make_unique<GuestSocket>(std::move(client), keepAlive_);
        socket->OnReceived = [this](const QByteArray& bytes) { GuestRead(bytes); };
        socket->OnLost = [this] { GuestConnectionLost(); };
        SitDown(tableName, playerName, users, gamePhaseBytes, std::move(socket));
    }
}

void TNetwork::OpenTable(const TableSettings& settings, std::unique_ptr<HostLink> link) {
    tableName_ = CleanName(settings.TableName);
    playerName_ = CleanName(settings.PlayerName);
    door_.Open(std::move(link));
    ui_.ShowChat(tableName_ + QStringLiteral(" (") + playerName_ + QStringLiteral(")"), true);
    AddLine(QStringLiteral("Quorvane Server version 0.99 loaded."));
    AddLine(QString::fromUtf8("Създадена е маса ") + tableName_ + QString::fromUtf8(" от ") +
            playerName_);
    mode_ = 1;
    alive_.Start();
    users_ = {};
    users_.UserCount = 1;
    users_.Users[0].SetNameText(playerName_);
    users_.Users[0].IsTableHost = 1;
    users_.Users[0].MoveSeconds = static_cast<std::uint16_t>(deadline_.Seconds());
    RefreshUserList();
    EnterNetworkGame();
    UpdateHumanColour();
}

void TNetwork::SitDown(const QString& tableName, const QString& playerName, const UserTable& users,
                       const QByteArray& gamePhaseBytes, std::unique_ptr<GuestLink> link) {
    tableName_ = CleanName(tableName);
    playerName_ = CleanName(playerName);
    guestLink_ = std::move(link);
    mode_ = 2;
    users_ = users;
    ui_.ShowChat(tableName_ + QStringLiteral(" (") + playerName_ + QStringLiteral(")"), false);
    AddLine(QStringLiteral("Quorvane Client version 0.99 loaded."));
    AddLine(QString::fromUtf8("Сядаш на маса ") + tableName_ +
            QString::fromUtf8(", създадена от ") +
            (users_.UserCount > 0 ? users_.Users[0].NameText() : QString()));
    RefreshUserList();
    EnterNetworkGame();
    UpdateHumanColour();
    if (!gamePhaseBytes.isEmpty()) {
        GuestRead(gamePhaseBytes);
    }
}

void TNetwork::EnterNetworkGame() {
    game_.ResetGame(false);
    game_.GiveTurn(NetworkColour);
    game_.SetNetworkTable(this);
}

void TNetwork::End(const QString& message) {
    if (mode_ == 0 && !door_.IsOpen() && !guestLink_) {
        return;
    }
    mode_ = 0;
    deadline_.Stop();
    alive_.Stop();
    door_.Close();
    queuedMoves_.clear();
    if (guestLink_) {
        guestLink_->Close();
        guestLink_.reset();
    }
    incoming_.clear();
    users_.UserCount = 0;
    userConnections_.fill(0);
    ui_.CloseChat();
    if (!message.isEmpty()) {
        ui_.ShowMessage(message);
    }
    if (OnEnded) {
        const std::function<void()> handler = OnEnded;
        handler();
    }
}

void TNetwork::Break() {
    End(BrokenConnectionText);
}

void TNetwork::AddLine(const QString& line) {
    ui_.AddLine(line);
}

void TNetwork::RefreshUserList() {
    ui_.RefreshUserList(users_);
}

bool TNetwork::HeldByPerson(PlayerColour colour) const {
    if (!IsColour(colour)) {
        return false;
    }
    for (std::int32_t i = 0; i < std::min(users_.UserCount, MaxUsers); ++i) {
        if (users_.Users[static_cast<std::size_t>(i)].Colour == colour) {
            return true;
        }
    }
    return false;
}

void TNetwork::UpdateHumanColour() {
    const QByteArray name = ToWindows1251(playerName_);
    PlayerColour colour = NoColour;
    for (std::int32_t i = 0; i < std::min(users_.UserCount, MaxUsers); ++i) {
        const UserRecord& user = users_.Users[static_cast<std::size_t>(i)];
        if (user.Name() == name) {
            colour = user.Colour;
        }
    }
    if (colour != game_.HumanColour && IsColour(gameStatus_)) {
        seatChangePending_ = true;
    }
    game_.HumanColour = colour;
}

bool TNetwork::GameRunning() const {
    return IsColour(gameStatus_) && !game_.GameOver;
}

// The turn.

void TNetwork::SetGameStatus(PlayerColour colour) {
    const bool positionShown = std::exchange(positionShown_, false);
    if (gameStatus_ <= 0 && colour > 0 && !positionShown) {
        game_.NetworkSetUp();
        inForce_.GameSetUp();
        seatChangePending_ = false;
    }
    gameStatus_ = colour;
    inForce_.TurnPassed();
    moveSent_ = false;
    if (mode_ != 1) {
        // A new turn has no move due until the host says so: a press in between would answer
        // the turn before.
        playerStatus_ = 0;
        return;
    }
    SendGameStatus();
    SetPlayerStatus(0);
    if (IsColour(colour)) {
        throwPending_ = true;
        RunHostTurns();
    }
}

void TNetwork::SetPlayerStatus(std::int32_t value) {
    playerStatus_ = value;
    moveSent_ = false;
    if (mode_ == 1) {
        SendPlayerStatus();
        if (value == 1 && HeldByPerson(gameStatus_)) {
            deadline_.Start(gameStatus_);
        } else {
            deadline_.Stop();
        }
    }
    if (value == 1 && IsColour(game_.HumanColour) && gameStatus_ == game_.HumanColour &&
        mode_ != 0) {
        ui_.MoveDue();
    }
}

void TNetwork::RunHostTurns() {
    if (hostTurnsRunning_) {
        return;
    }
    const CallScope scope(*this);
    hostTurnsRunning_ = true;
    // Each throw that hands the turn on leaves the next one due rather than starting it inside
    // itself, so a long run of computer turns takes one loop, not one nesting level per turn.
    while (mode_ == 1 && !game_.Closing && (throwPending_ || newGamePending_)) {
        if (newGamePending_) {
            StartNewGame();
            continue;
        }
        throwPending_ = false;
        HostThrow();
    }
    hostTurnsRunning_ = false;
    if (game_.GameOver) {
        busy_ = false;
    }
}

void TNetwork::HostThrow() {
    if (mode_ != 1) {
        return;
    }
    game_.Random.Discard(99);
    const std::int32_t value = DieFromDraw(game_.Random.RandomInt(DieDrawRange));
    throwNumber_ = NextThrowNumber(throwNumber_);
    inForce_.Thrown(gameStatus_, value);
    // Before the throw itself: a guest may find its move due as soon as it has played the throw.
    Broadcast(WriteThrowNumber(throwNumber_));
    Broadcast(WriteZar(value));
    AddLine(QStringLiteral("Send: ") + QString::number(value));
    game_.NetworkThrow(value);
}

void TNetwork::StartNewGame() {
    newGamePending_ = false;
    throwPending_ = false;
    busy_ = false;
    // Moves asked for in the old game mean nothing in the new one.
    std::erase_if(incoming_, [](const Incoming& item) { return !item.users; });
    queuedMoves_.clear();
    deadline_.ClearAllMisses();
    returning_.Clear();
    SetGameStatus(-1);
    SetGameStatus(Red);
}

void TNetwork::NewGameClick() {
    if (mode_ != 1 || !ui_.Ask(NewGameQuestion)) {
        return;
    }
    newGamePending_ = true;
    if (activeCalls_ == 0) {
        RunHostTurns();
    }
}

void TNetwork::Settle() {
    if (seatChangePending_ && mode_ != 0) {
        seatChangePending_ = false;
        game_.NetworkSeatChanged();
    }
    if (mode_ != 1) {
        return;
    }
    if (game_.GameOver) {
        returning_.Clear();
    }
    if (newGamePending_) {
        RunHostTurns();
        return;
    }
    // A colour whose person left, or was taken from them, or let the time run out, while it had to
    // move: the host's computer moves it.
    if (playerStatus_ != 1 || !IsColour(gameStatus_) || busy_ || game_.GameOver) {
        return;
    }
    const bool late = deadline_.ExpiredFor(gameStatus_) && HeldByPerson(gameStatus_);
    if (late || !HeldByPerson(gameStatus_)) {
        const CallScope scope(*this);
        if (late) {
            MissedMove();
        }
        busy_ = true;
        game_.NetworkComputerTurn();
        if (game_.GameOver) {
            busy_ = false;
        }
    }
}

void TNetwork::MissedMove() {
    const PlayerColour colour = gameStatus_;
    const std::int64_t elapsed = deadline_.Elapsed();
    deadline_.Stop();
    for (std::int32_t i = 0; i < std::min(users_.UserCount, MaxUsers); ++i) {
        UserRecord& user = users_.Users[static_cast<std::size_t>(i)];
        if (user.Colour != colour) {
            continue;
        }
        Notice(LateText(user.NameText()));
        if (deadline_.Miss(colour) >= MoveDeadline::MissesBeforeRelease) {
            deadline_.ClearMisses(colour);
            user.Colour = NoColour;
            UpdateHumanColour();
            SendUsersInfo();
            RefreshUserList();
            Notice(ReleasedText(user.NameText()));
        }
        break;
    }
    if (OnDeadlineMove) {
        OnDeadlineMove(colour, elapsed);
    }
}

void TNetwork::Notice(const QString& line) {
    AddLine(line);
    Broadcast(WriteChat(QString(), line));
}

void TNetwork::SetMoveSeconds(std::int32_t seconds) {
    deadline_.SetSeconds(seconds);
    if (mode_ == 1) {
        users_.Users[0].MoveSeconds = static_cast<std::uint16_t>(deadline_.Seconds());
        SendUsersInfo();
    }
}

std::int32_t TNetwork::MoveSeconds() const {
    if (mode_ == 2) {
        return users_.UserCount > 0 ? users_.Users[0].MoveSeconds : 0;
    }
    return deadline_.Seconds();
}

bool TNetwork::IsMovable(PlayerColour colour, std::int32_t number) const {
    return !game_.GameOver && IsColour(colour) && colour == gameStatus_ && playerStatus_ == 1 &&
           number >= 1 && number <= 4 && game_.CanMove(game_.tools.Pawn(colour, number));
}

void TNetwork::RunMove(std::int32_t number) {
    const CallScope scope(*this);
    busy_ = true;
    // The person moved in time.
    deadline_.ClearMisses(gameStatus_);
    game_.NetworkMove(number);
    if (game_.GameOver || mode_ != 1) {
        busy_ = false;
    }
}

void TNetwork::MoveStarting(PlayerColour colour, std::int32_t number) {
    if (mode_ != 1) {
        return;
    }
    deadline_.Stop();
    inForce_.MoveStarting(game_.tools, colour, number);
    Broadcast(WriteMove(colour, number));
    if (OnMoveSent) {
        OnMoveSent(colour, number);
    }
}

void TNetwork::RequestMove(std::int32_t number) {
    const PlayerColour colour = game_.HumanColour;
    if (busy_ || !IsMovable(colour, number)) {
        return;
    }
    if (mode_ == 1) {
        RunMove(number);
    } else if (mode_ == 2 && !moveSent_) {
        moveSent_ = true;
        // A host that numbers its throws is told which one this answers.
        guestLink_->Send(IsThrowNumber(throwNumber_)
                             ? WriteNumberedMove(colour, number, throwNumber_)
                             : WriteMove(colour, number));
    }
}

void TNetwork::SendNumberedMove(PlayerColour colour, std::int32_t number,
                                std::int32_t throwNumber) {
    if (mode_ == 2) {
        guestLink_->Send(WriteNumberedMove(colour, number, throwNumber));
    }
}

// The queue.

void TNetwork::ProcessQueue() {
    if (processing_) {
        return;
    }
    const CallScope scope(*this);
    processing_ = true;
    while (!incoming_.empty() && !busy_ && mode_ != 0) {
        const Incoming item = std::move(incoming_.front());
        incoming_.pop_front();
        if (mode_ == 1) {
            if (const auto queued = queuedMoves_.find(item.from); queued != queuedMoves_.end()) {
                --queued->second;
            }
            const GameMessage message = ReadGameMessage(item.message);
            if (message.kind == GameMessage::Kind::Move) {
                HandleGuestMove(item.from, message.Value, message.Pawn, message.Throw);
            }
        } else if (!HandleHostMessage(item)) {
            Break();
        }
    }
    processing_ = false;
}

void TNetwork::HandleGuestMove(ConnectionId from, PlayerColour colour, std::int32_t number,
                               std::int32_t throwNumber) {
    const std::int32_t user = UserOf(from);
    if (user < 0 || users_.Users[static_cast<std::size_t>(user)].Colour != colour ||
        !IsMovable(colour, number)) {
        return;
    }
    // A request answers the throw it names, never another one of the same colour. A guest that
    // numbers its requests once must go on doing so; only an older guest's go without.
    if (throwNumber != 0) {
        numberingGuests_.insert(from);
        if (throwNumber != throwNumber_) {
            if (OnStaleMoveRefused) {
                OnStaleMoveRefused(colour, throwNumber);
            }
            return;
        }
    } else if (numberingGuests_.contains(from)) {
        return;
    }
    RunMove(number);
}

bool TNetwork::HandleHostMessage(const Incoming& item) {
    if (item.users) {
        users_ = *item.users;
        UpdateHumanColour();
        RefreshUserList();
        return true;
    }
    const GameMessage message = ReadGameMessage(item.message);
    switch (message.kind) {
    case GameMessage::Kind::Dropped:
        return true;
    case GameMessage::Kind::Broken:
        return false;
    case GameMessage::Kind::Chat:
        AddLine(message.Line);
        return true;
    case GameMessage::Kind::GameStatus:
        if (message.Value < -1 || message.Value > Blue) {
            return false;
        }
        SetGameStatus(message.Value);
        return true;
    case GameMessage::Kind::PlayerStatus:
        if (message.Value != 0 && message.Value != 1) {
            return false;
        }
        SetPlayerStatus(message.Value);
        return true;
    case GameMessage::Kind::Zar:
        AddLine(message.Line);
        game_.NetworkThrow(message.Value);
        return true;
    case GameMessage::Kind::ThrowNumber:
        throwNumber_ = message.Value;
        return true;
    case GameMessage::Kind::SeatKey:
        seatKey_ = message.Key;
        KeepSeatKey(joinedAddress_, joinedPort_, playerName_, seatKey_);
        return true;
    case GameMessage::Kind::Move: {
        if (!IsMovable(message.Value, message.Pawn)) {
            return false;
        }
        const CallScope scope(*this);
        busy_ = true;
        game_.NetworkMove(message.Pawn);
        busy_ = false;
        return true;
    }
    case GameMessage::Kind::Position:
        game_.NetworkShowPosition(message.Position);
        positionShown_ = true;
        seatChangePending_ = false;
        return true;
    }
    return true;
}

// The host's connections.

void TNetwork::Broadcast(const QByteArray& message) {
    if (mode_ != 1) {
        return;
    }
    for (std::int32_t i = 1; i < std::min(users_.UserCount, MaxUsers); ++i) {
        door_.Send(userConnections_[static_cast<std::size_t>(i)], message);
    }
}

void TNetwork::SendUsersInfo() {
    if (mode_ == 1) {
        Broadcast(WriteUsersInfo(users_));
    }
}

void TNetwork::SendGameStatus() {
    if (mode_ == 1) {
        Broadcast(WriteGameStatus(gameStatus_));
    }
}

void TNetwork::SendPlayerStatus() {
    if (mode_ == 1) {
        Broadcast(WritePlayerStatus(playerStatus_));
    }
}

std::int32_t TNetwork::UserOf(ConnectionId connection) const {
    for (std::int32_t i = 1; i < std::min(users_.UserCount, MaxUsers); ++i) {
        if (userConnections_[static_cast<std::size_t>(i)] == connection &&
            users_.Users[static_cast<std::size_t>(i)].IsTableHost == 0) {
            return i;
        }
    }
    return -1;
}

void TNetwork::GuestMessages(ConnectionId connection, const std::vector<QByteArray>& messages) {
    if (mode_ != 1) {
        return;
    }
    bool queued = false;
    for (const QByteArray& bytesOfMessage : messages) {
        const GameMessage message = ReadGameMessage(bytesOfMessage);
        if (message.kind == GameMessage::Kind::Chat) {
            GuestChat(connection, message.Text);
            if (mode_ != 1 || !door_.Holds(connection)) {
                return;
            }
        } else if (message.kind == GameMessage::Kind::Move) {
            std::int32_t& sent = queuedMoves_[connection];
            if (sent < QueuedPerGuest && incoming_.size() < QueueLimit) {
                ++sent;
                incoming_.push_back({connection, bytesOfMessage, std::nullopt});
                queued = true;
            }
        }
    }
    if (queued && !busy_) {
        ProcessQueue();
    }
}

void TNetwork::GuestChat(ConnectionId connection, const QString& text) {
    const std::int32_t user = UserOf(connection);
    if (user < 0) {
        return;
    }
    const QString name = users_.Users[static_cast<std::size_t>(user)].NameText();
    const QString clean = CleanChatLine(text);
    AddLine(name + QStringLiteral("> ") + clean);
    Broadcast(WriteChat(name, clean));
}

std::int32_t TNetwork::GuestNamed(const QByteArray& name) const {
    for (std::int32_t i = 1; i < std::min(users_.UserCount, MaxUsers); ++i) {
        if (SameName(users_.Users[static_cast<std::size_t>(i)].Name(), name)) {
            return i;
        }
    }
    return -1;
}

void TNetwork::AnswerJoin(ConnectionId connection, const QByteArray& name, const QByteArray& key) {
    const QByteArray clean = CleanJoinName(name);
    const bool rightKey = seatKeys_.Matches(clean, key);
    if (const std::int32_t holder = GuestNamed(clean); holder > 0 && rightKey) {
        TakeSeatBack(holder, connection, clean, key);
        return;
    }
    if (const std::optional<QByteArray> rejection = RejectJoin(users_, clean)) {
        door_.Send(connection, *rejection);
        return;
    }
    const auto index = static_cast<std::size_t>(users_.UserCount);
    users_.Users[index] = UserRecord();
    users_.Users[index].SetName(clean);
    const PlayerColour givenBack = ColourToGiveBack(clean);
    users_.Users[index].Colour = givenBack;
    userConnections_[index] = connection;
    ++users_.UserCount;
    door_.Admit(connection, WriteAccepted(tableName_));
    SendUsersInfo();
    if (IsColour(gameStatus_)) {
        TellPosition(connection);
    }
    door_.Send(connection, WriteSeatKey(rightKey ? key : seatKeys_.Issue(clean)));
    if (IsColour(givenBack)) {
        Notice(users_.Users[index].NameText() + ComeBackText);
        NewHolder(givenBack);
    }
    RefreshUserList();
}

void TNetwork::TakeSeatBack(std::int32_t index, ConnectionId connection, const QByteArray& name,
                            const QByteArray& key) {
    const auto seat = static_cast<std::size_t>(index);
    const ConnectionId stale = userConnections_[seat];
    // The old connection is no longer this seat's: what it sent or still sends counts for nothing.
    userConnections_[seat] = connection;
    GuestLeft(stale);
    door_.Drop(stale);
    UserRecord& user = users_.Users[seat];
    user.SetName(name);
    door_.Admit(connection, WriteAccepted(tableName_));
    SendUsersInfo();
    if (IsColour(gameStatus_)) {
        TellPosition(connection);
    }
    door_.Send(connection, WriteSeatKey(key));
    Notice(user.NameText() + ComeBackText);
    if (IsColour(user.Colour)) {
        NewHolder(user.Colour);
    }
    RefreshUserList();
}

PlayerColour TNetwork::ColourToGiveBack(const QByteArray& name) {
    if (!GameRunning()) {
        returning_.Clear();
        return NoColour;
    }
    // Not when the host has given the colour to someone else meanwhile.
    const PlayerColour colour = returning_.TakeColour(name);
    return HeldByPerson(colour) ? NoColour : colour;
}

void TNetwork::TellPosition(ConnectionId connection) {
    door_.Send(connection, inForce_.ForNewcomer(game_.tools, gameStatus_, playerStatus_,
                                                throwNumber_, game_.GameOver));
}

void TNetwork::GuestLeft(ConnectionId connection) {
    queuedMoves_.erase(connection);
    numberingGuests_.erase(connection);
    std::erase_if(incoming_,
                  [connection](const Incoming& item) { return item.from == connection; });
    RemoveUser(connection);
}

void TNetwork::RemoveUser(ConnectionId connection) {
    const std::int32_t user = UserOf(connection);
    if (user < 0) {
        return;
    }
    const UserRecord& leaving = users_.Users[static_cast<std::size_t>(user)];
    if (GameRunning()) {
        returning_.Left(leaving.Name(), leaving.Colour);
    } else {
        returning_.Clear();
    }
    AddLine(leaving.NameText() + QString::fromUtf8(" става от масата."));
    for (std::int32_t i = user; i + 1 < std::min(users_.UserCount, MaxUsers); ++i) {
        users_.Users[static_cast<std::size_t>(i)] = users_.Users[static_cast<std::size_t>(i + 1)];
        userConnections_[static_cast<std::size_t>(i)] =
            userConnections_[static_cast<std::size_t>(i + 1)];
    }
    --users_.UserCount;
    users_.Users[static_cast<std::size_t>(users_.UserCount)] = UserRecord();
    userConnections_[static_cast<std::size_t>(users_.UserCount)] = 0;
    SendUsersInfo();
    RefreshUserList();
    if (activeCalls_ == 0) {
        Settle();
    }
}

// The chat window.

void TNetwork::SendChatLine(const QString& text) {
    const QString clean = CleanChatLine(text);
    if (mode_ == 1) {
        AddLine(playerName_ + QStringLiteral(">") + clean);
        Broadcast(WriteChat(playerName_, clean));
    } else if (mode_ == 2) {
        guestLink_->Send(WriteChat(playerName_, clean));
    }
}

void TNetwork::NewHolder(PlayerColour colour) {
    deadline_.ClearMisses(colour);
    if (colour == gameStatus_ && playerStatus_ == 1 && !busy_) {
        deadline_.Start(colour);
    }
}

void TNetwork::ColourClick(std::int32_t userNumber, PlayerColour colour) {
    if (mode_ != 1 || userNumber < 1 || userNumber > users_.UserCount || colour < NoColour ||
        colour > Blue) {
        return;
    }
    if (colour > NoColour) {
        for (std::int32_t i = 0; i < users_.UserCount; ++i) {
            if (users_.Users[static_cast<std::size_t>(i)].Colour == colour) {
                users_.Users[static_cast<std::size_t>(i)].Colour = NoColour;
            }
        }
    }
    users_.Users[static_cast<std::size_t>(userNumber - 1)].Colour = colour;
    if (colour > NoColour) {
        NewHolder(colour);
    }
    UpdateHumanColour();
    SendUsersInfo();
    RefreshUserList();
    if (activeCalls_ == 0) {
        Settle();
    }
}

void TNetwork::ChatClose() {
    if (mode_ != 0 && ui_.Ask(LeaveQuestion)) {
        End(QString());
    }
}

// The guest's connection.

void TNetwork::GuestRead(QByteArrayView bytes) {
    if (mode_ != 2) {
        return;
    }
    for (StreamItem& item : stream_.Feed(bytes)) {
        if (item.kind == StreamItem::Kind::UsersInfo) {
            incoming_.push_back({0, {}, item.Table});
            continue;
        }
        if (OnMoveArrived && item.Message.startsWith(AsBytes(MovePrefix))) {
            OnMoveArrived(item.Message);
        }
        incoming_.push_back({0, std::move(item.Message), std::nullopt});
    }
    if (stream_.Broken() || incoming_.size() > QueueLimit) {
        Break();
        return;
    }
    if (!busy_) {
        ProcessQueue();
    }
}

void TNetwork::GuestConnectionLost() {
    if (mode_ == 2) {
        Break();
    }
}

} // namespace pulograd

/*
 * Holds the state both sides of a table share and routes calls by mode_: 1 to TableHost, 2 to
 * TableGuest, 0 when no table is running. Received messages wait in incoming_ until ProcessQueue
 * hands them, one at a time, to the side in play. SetGameStatus passes the turn and
 * SetPlayerStatus its phase; a phase of 1 means a person's move is due and starts the countdown. A
 * change of the local seat's colour waits for Settle, which runs when the outermost CallScope
 * ends. End closes both sides and reports through OnEnded, after which HandBack returns the game
 * to local play.
 */
#include "net/session/tnetwork.h"

#include "net/protocol/chatcleaning.h"
#include "net/protocol/windows1251.h"
#include "net/session/tableguest.h"
#include "net/session/tablehost.h"

#include <algorithm>
#include <utility>

namespace pulograd {

QString RulesLine(HouseRules rules) {
    return QString::fromUtf8("Правила на играта: ") + QString::fromStdString(rules.Names());
}

namespace {

const QString BrokenConnectionText = QString::fromUtf8("Връзката с масата се разпадна!");
const QString LeaveQuestion = QString::fromUtf8("Наистина ли желаеш да станеш от масата?");

} // namespace

// Both sides exist whatever the mode, so calls can be forwarded without a null check. They are
// declared last in the class: the state they reach through the session is initialised before them
// and destroyed after them.
TNetwork::TNetwork(TableGame& game, TableUi& ui)
    : game_(game), ui_(ui), host_(std::make_unique<TableHost>(*this)),
      guest_(std::make_unique<TableGuest>(*this)) {}

TNetwork::~TNetwork() {
    // Cleared first, so that End does not call back into the owner during destruction.
    OnEnded = nullptr;
    End(QString());
    game_.DropTable(*this);
}

void TNetwork::HandBack() {
    // Read before End, which sets mode_ to 0 and closes both sides.
    const bool wasNetworkGame = mode_ != 0 || guest_->IsOpen() || host_->IsOpen();
    OnEnded = nullptr;
    End(QString());
    // A session that had already ended, say by a broken connection, has mode_ 0 here; InTableGame
    // then still shows that the game must be given back.
    if (!wasNetworkGame && !game_.InTableGame()) {
        return;
    }
    // End leaves gameStatus_ and playerStatus_ alone, so they still describe the table's last turn
    // and whether a move was due.
    game_.LeaveTable(gameStatus_, playerStatus_ == 1);
}

void TNetwork::Create(std::int32_t mode, std::uint16_t port) {
    // A mode other than 1 or 2 opens nothing and leaves mode_ at 0.
    busy_ = false;
    mode_ = 0;
    if (mode == 1) {
        host_->Create(port);
    } else if (mode == 2) {
        guest_->Create(port);
    }
}

void TNetwork::OpenTable(const TableSettings& settings, std::unique_ptr<HostLink> link) {
    host_->Open(settings, std::move(link));
}

void TNetwork::SitDown(const QString& tableName, const QString& playerName, const UserTable& users,
                       const QByteArray& gamePhaseBytes, std::unique_ptr<GuestLink> link) {
    guest_->SitDown(tableName, playerName, users, gamePhaseBytes, std::move(link));
}

QString TNetwork::CleanName(const QString& name) {
    return FromWindows1251(CleanJoinName(ToWindows1251(name)));
}

void TNetwork::EnterNetworkGame() {
    game_.JoinTable(*this);
}

void TNetwork::End(const QString& message) {
    // Makes a repeated End do nothing, so OnEnded is not called again for the same ending. The
    // IsOpen checks let a side that is open while mode_ is 0 be closed too.
    if (mode_ == 0 && !host_->IsOpen() && !guest_->IsOpen()) {
        return;
    }
    // Set before the links close, so that the loop in ProcessQueue stops after its current message
    // and calls that test the mode do nothing.
    mode_ = 0;
    host_->Close();
    guest_->Close();
    incoming_.clear();
    // The table's pause is over with the table; a seat's own goes on.
    if (tablePaused_) {
        ShowTablePause(false);
    }
    // The records stay in the array, but HolderOf and UpdateHumanColour look no further than
    // UserCount, so no colour counts as held any more.
    users_.UserCount = 0;
    ui_.CloseChat();
    if (!message.isEmpty()) {
        ui_.ShowMessage(message);
    }
    if (OnEnded) {
        // A copy, because the handler may reset OnEnded while it runs.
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

void TNetwork::AddPlayLine(const QString& line) {
    ui_.AddPlayLine(line);
}

void TNetwork::RefreshUserList() {
    // Comes first, so that a new holder's countdown has restarted by the time the windows redraw.
    FollowDueHolder();
    ui_.RefreshUserList(users_);
}

std::int32_t TNetwork::HolderOf(PlayerColour colour) const {
    // Without this test a value of 0 would match the first onlooker, whose record also holds
    // colour 0.
    if (!IsColour(colour)) {
        return -1;
    }
    // The count is capped at MaxUsers so that the index stays inside the array whatever UserCount
    // says.
    for (std::int32_t i = 0; i < std::min(users_.UserCount, MaxUsers); ++i) {
        if (users_.Users[static_cast<std::size_t>(i)].Colour == colour) {
            return i;
        }
    }
    return -1;
}

// The pause and the turn every seat shows.

bool TNetwork::TakePauseClick() {
    // True means the press has been dealt with. A guest at a paused table has it swallowed; at a
    // table that is not paused, false leaves it to the guest's own board.
    if (mode_ == 1) {
        SetTablePaused(!tablePaused_);
        return true;
    }
    return mode_ == 2 && tablePaused_;
}

void TNetwork::SetTablePaused(bool paused) {
    if (mode_ == 1) {
        host_->SetPaused(paused);
    }
}

void TNetwork::ShowTablePause(bool paused) {
    tablePaused_ = paused;
    countdown_.Hold(paused);
    game_.SetTablePause(paused);
}

std::optional<TNetwork::DueMove> TNetwork::PersonsDueMove() const {
    const std::int32_t holder = HolderOf(gameStatus_);
    // A holder of -1 means no person plays the colour to move, so there is nobody to wait for.
    if (mode_ == 0 || playerStatus_ != 1 || holder < 0 || game_.IsOver()) {
        return std::nullopt;
    }
    DueMove due;
    due.colour = gameStatus_;
    due.name = users_.Users[static_cast<std::size_t>(holder)].NameText();
    if (const std::int64_t seconds = MoveSeconds(); seconds > 0) {
        // With 30 seconds and 12500 ms elapsed, 17500 ms are left; after 31000 ms the result is
        // held at 0. A table that tells no time (0 seconds) leaves the field empty.
        due.millisecondsLeft = std::max<std::int64_t>(seconds * 1000 - countdown_.Elapsed(), 0);
    }
    return due;
}

void TNetwork::SetCountdownClock(std::function<std::int64_t()> clock) {
    countdown_.SetClock(std::move(clock));
}

void TNetwork::FollowDueHolder() {
    const std::int32_t holder = HolderOf(gameStatus_);
    const QByteArray name =
        holder >= 0 ? users_.Users[static_cast<std::size_t>(holder)].Name() : QByteArray();
    // Compares names, not indexes, so a user who merely moves to another record gets no fresh
    // time. The name is remembered below even when no move is due.
    if (playerStatus_ == 1 && name != dueHolder_) {
        countdown_.Start();
    }
    dueHolder_ = name;
}

bool TNetwork::HeldByPerson(PlayerColour colour) const {
    return HolderOf(colour) >= 0;
}

void TNetwork::UpdateHumanColour() {
    const QByteArray name = ToWindows1251(playerName_);
    PlayerColour colour = NoColour;
    for (std::int32_t i = 0; i < std::min(users_.UserCount, MaxUsers); ++i) {
        const UserRecord& user = users_.Users[static_cast<std::size_t>(i)];
        // Matched on Windows-1251 bytes, as the records hold them. Without a match the local seat
        // becomes an onlooker.
        if (user.Name() == name) {
            colour = user.Colour;
        }
    }
    // Must be tested before SetLocalColour overwrites the old colour. Outside a game there is no
    // position to adapt, so nothing is left pending.
    if (colour != game_.LocalColour() && IsColour(gameStatus_)) {
        seatChangePending_ = true;
    }
    game_.SetLocalColour(colour);
}

bool TNetwork::GameRunning() const {
    return IsColour(gameStatus_) && !game_.IsOver();
}

// The turn.

void TNetwork::SetGameStatus(PlayerColour colour) {
    const bool positionShown = guest_->TakePositionShown();
    // gameStatus_ starts at -1, so going from -1 or 0 to a colour begins a game, while 2 to 3 just
    // passes the turn. A guest that has already been shown the host's position skips this, or the
    // set-up would wipe it.
    if (gameStatus_ <= 0 && colour > 0 && !positionShown) {
        game_.NetworkSetUp(tableRules_);
        host_->GameSetUp();
        seatChangePending_ = false;
        ui_.GameSetUp();
    }
    gameStatus_ = colour;
    host_->TurnPassed();
    guest_->TurnPassed();
    if (mode_ == 1) {
        host_->GameStatusSet(colour);
    } else {
        // A new turn has no move due until the host says so: a press in between would answer
        // the turn before.
        playerStatus_ = 0;
    }
}

void TNetwork::SetPlayerStatus(std::int32_t value) {
    playerStatus_ = value;
    if (value == 1) {
        countdown_.Start();
        const std::int32_t holder = HolderOf(gameStatus_);
        // Recorded here so that the next RefreshUserList sees the same holder and does not restart
        // the count.
        dueHolder_ =
            holder >= 0 ? users_.Users[static_cast<std::size_t>(holder)].Name() : QByteArray();
    }
    guest_->TurnPassed();
    if (mode_ == 1) {
        host_->PlayerStatusSet(value);
    }
    // Comes last because the answer to MoveDue may come straight back as RequestMove, which needs
    // the new phase in place.
    if (value == 1 && IsColour(game_.LocalColour()) && gameStatus_ == game_.LocalColour() &&
        mode_ != 0) {
        ui_.MoveDue();
    }
}

void TNetwork::NewGameClick() {
    if (mode_ == 1) {
        host_->NewGameClick();
    }
}

void TNetwork::Settle() {
    if (seatChangePending_ && mode_ != 0) {
        // Cleared before the call, so that a nested CallScope ending inside it does not apply the
        // change twice.
        seatChangePending_ = false;
        game_.NetworkSeatChanged();
    }
    if (mode_ == 1) {
        host_->Settle();
    }
}

void TNetwork::SetMoveSeconds(std::int32_t seconds) {
    host_->SetMoveSeconds(seconds);
}

std::int32_t TNetwork::MoveSeconds() const {
    if (mode_ == 2) {
        // Record 0 is the host's. An empty table gives 0, which PersonsDueMove takes as no time
        // told.
        return users_.UserCount > 0 ? users_.Users[0].MoveSeconds : 0;
    }
    return host_->Deadline().Seconds();
}

bool TNetwork::IsMovable(PlayerColour colour, std::int32_t number) const {
    // IsColour is needed besides the comparison: an onlooker's 0 would equal a gameStatus_ of 0.
    return IsColour(colour) && colour == gameStatus_ && game_.MayPick(number);
}

void TNetwork::MoveStarting(PlayerColour colour, std::int32_t number) {
    if (mode_ == 1) {
        host_->MoveStarting(colour, number);
    }
}

void TNetwork::RequestMove(std::int32_t number) {
    const PlayerColour colour = game_.LocalColour();
    // While Busy a further request is dropped, not queued. The host then runs the move itself,
    // whereas a guest asks the host for it.
    if (busy_ || !IsMovable(colour, number)) {
        return;
    }
    if (mode_ == 1) {
        host_->RunMove(number);
    } else if (mode_ == 2) {
        guest_->AskMove(colour, number);
    }
}

// The queue.

void TNetwork::ProcessQueue() {
    if (processing_) {
        return;
    }
    // Opened after the re-entry test and destroyed after processing_ is false again, so Settle may
    // itself call ProcessQueue and start a fresh loop.
    const CallScope scope(*this);
    processing_ = true;
    // Tested before each message, since handling one may set Busy or end the session. Messages
    // left behind by Busy wait for the next ProcessQueue call.
    while (!incoming_.empty() && !busy_ && mode_ != 0) {
        // Moved out and popped before handling, because the handler may add to incoming_ or End
        // may clear it.
        const Incoming item = std::move(incoming_.front());
        incoming_.pop_front();
        if (mode_ == 1) {
            host_->Handle(item.from, item.message);
        } else if (!guest_->Handle(item.message, item.users)) {
            // A message the guest's side rejects ends the session just as a lost connection does.
            Break();
        }
    }
    processing_ = false;
}

// The host's side.

std::uint16_t TNetwork::ListeningPort() const {
    return host_->ListeningPort();
}

std::int32_t TNetwork::UserOf(ConnectionId connection) const {
    return host_->UserOf(connection);
}

void TNetwork::ColourClick(std::int32_t userNumber, PlayerColour colour) {
    if (mode_ == 1) {
        host_->ColourClick(userNumber, colour);
    }
}

void TNetwork::ClientConnected(ConnectionId connection) {
    host_->Door().Connected(connection);
}

void TNetwork::ClientRead(ConnectionId connection, QByteArrayView bytes) {
    host_->Door().Read(connection, bytes);
}

void TNetwork::ClientDisconnected(ConnectionId connection) {
    host_->Door().Disconnected(connection);
}

void TNetwork::Tick() {
    host_->Door().Tick();
    host_->DiceTick();
}

void TNetwork::RunOutMoveDeadline() {
    host_->Deadline().RunOut();
}

void TNetwork::SetClock(std::function<std::int64_t()> clock) {
    // The dice take a copy first; the line below moves the clock away and leaves it unspecified.
    host_->SetDiceClock(clock);
    host_->Door().SetClock(std::move(clock));
}

bool TNetwork::AwaitsDiceSecret() const {
    return mode_ == 2 && guest_->AwaitsDiceSecret();
}

const ReturningPlayers& TNetwork::Returning() const {
    return host_->Returning();
}

std::int32_t TNetwork::ThrowNumber() const {
    return mode_ == 2 ? guest_->ThrowNumber() : host_->ThrowNumber();
}

const QByteArray& TNetwork::SeatKey() const {
    return guest_->SeatKey();
}

TableAlive& TNetwork::Alive() {
    return host_->Alive();
}

HostSilence& TNetwork::Silence() {
    return guest_->Silence();
}

void TNetwork::SendNumberedMove(PlayerColour colour, std::int32_t number,
                                std::int32_t throwNumber) {
    if (mode_ == 2) {
        guest_->SendNumberedMove(colour, number, throwNumber);
    }
}

// The chat window.

void TNetwork::SendChatLine(const QString& text) {
    // Cleaned once for both sides. The guest's side is given the player's name along with the
    // line, the host's side the line alone.
    const QString clean = CleanChatLine(text);
    if (mode_ == 1) {
        host_->SendChatLine(clean);
    } else if (mode_ == 2) {
        guest_->SendChat(playerName_, clean);
    }
}

void TNetwork::ChatClose() {
    // The mode is tested first because ConfirmLeave answers true when there is no table. If the
    // session ends while the question is open, End returns at its own guard.
    if (mode_ != 0 && ConfirmLeave()) {
        End(QString());
    }
}

bool TNetwork::ConfirmLeave() {
    return mode_ == 0 || ui_.Ask(LeaveQuestion);
}

// The guest's side.

void TNetwork::GuestRead(QByteArrayView bytes) {
    guest_->Read(bytes);
}

void TNetwork::GuestConnectionLost() {
    guest_->ConnectionLost();
}

} // namespace pulograd

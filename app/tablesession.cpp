#include "app/tablesession.h"

#include "game/game.h"
#include "game/turnprompt.h"
#include "net/session/tnetwork.h"

#include <optional>

namespace pulograd {

namespace {

constexpr int PromptTickInterval = 100;
// How often a session that ended is looked at until no call of it runs any more.
constexpr int ReleaseRetryInterval = 20;

} // namespace

TableSession::TableSession(Game& game, GameWindow& window, BoardView& view, QWidget* mainWindow)
    : game_(game), window_(window), view_(view), ui_(mainWindow) {
    ui_.OnChatLine = [this](const QString& text) {
        if (session_) {
            session_->SendChatLine(text);
        }
    };
    ui_.OnColourClick = [this](std::int32_t user, PlayerColour colour) {
        if (session_) {
            session_->ColourClick(user, colour);
        }
    };
    ui_.OnNewGameClick = [this] {
        if (session_) {
            session_->NewGameClick();
        }
    };
    ui_.OnChatClose = [this] {
        if (session_) {
            session_->ChatClose();
        }
    };
    ui_.OnMoveDue = [this] { MoveDue(); };
    ui_.OnGameSetUp = [this] {
        if (OnGameSetUp) {
            OnGameSetUp();
        }
    };
    release_.setSingleShot(true);
    release_.setInterval(ReleaseRetryInterval);
    QObject::connect(&release_, &QTimer::timeout, [this] { ReleaseWhenIdle(); });
    prompt_.setInterval(PromptTickInterval);
    QObject::connect(&prompt_, &QTimer::timeout, [this] { PromptTick(); });
}

TableSession::~TableSession() {
    if (session_) {
        session_->HandBack();
        session_.reset();
    }
}

void TableSession::SetTablePort(std::uint16_t port) {
    port_ = port;
    ui_.joinPort = port;
}

void TableSession::Open(std::int32_t mode) {
    // Not while a computer colour or a person's own throw or move is under way.
    if (session_ || game_.HumanBusy ||
        (game_.ColourToMove != NoColour && !game_.IsPersonHere(game_.ColourToMove))) {
        return;
    }
    session_ = std::make_unique<TNetwork>(game_, ui_);
    session_->OnEnded = [this] { Ended(); };
    session_->Create(mode, port_);
    if (session_->NetworkMode() != mode) {
        session_->HandBack();
        session_.reset();
        return;
    }
    if (OnSessionChanged) {
        OnSessionChanged(true);
    }
}

void TableSession::Leave() {
    if (!session_) {
        return;
    }
    HidePrompt();
    session_->OnEnded = nullptr;
    ReleaseWhenIdle();
}

void TableSession::Ended() {
    HidePrompt();
    // The session ends from inside one of its own calls: it is released once that is over.
    release_.start();
}

void TableSession::ReleaseWhenIdle() {
    if (!session_) {
        return;
    }
    if (session_->InUse()) {
        release_.start();
        return;
    }
    release_.stop();
    session_->HandBack();
    session_.reset();
    if (OnSessionChanged) {
        OnSessionChanged(false);
    }
}

void TableSession::MoveDue() {
    if (!LocalSeatMustMove()) {
        return;
    }
    dueAt_ = window_.Now();
    reminder_.Restart(dueAt_);
    if (!game_.Paused) {
        window_.SetStatusText(PromptText());
    }
    window_.SetStatusVisible(true);
    prompt_.start();
    game_.RefreshMoveMarks();
}

void TableSession::PromptTick() {
    // The marks of the local seat's move go once it is no longer due.
    game_.RefreshMoveMarks();
    if (!LocalSeatMustMove()) {
        HidePrompt();
        return;
    }
    // As in the game on one computer, the reminder starts afresh once the pause is over.
    if (game_.Paused) {
        reminder_.Restart(window_.Now());
        return;
    }
    // While the move runs the prompt has done its work.
    const std::string text = session_->Busy() ? std::string() : PromptText();
    if (window_.StatusText() != text) {
        window_.SetStatusText(text);
    }
    if (session_->Busy()) {
        reminder_.PutOff(window_.Now());
        return;
    }
    if (reminder_.Due(window_.Now())) {
        view_.PlayCue(4, true);
    }
}

std::string TableSession::PromptText() const {
    // A host that does not tell its time for a move gives no countdown.
    const std::int64_t seconds = session_ ? session_->MoveSeconds() : 0;
    const std::optional<std::int64_t> left =
        seconds > 0 ? std::optional(seconds * 1000 - (window_.Now() - dueAt_)) : std::nullopt;
    // The host throws for every seat: what is left to the local one is the move.
    return TurnPrompt(1, left);
}

bool TableSession::LocalSeatMustMove() const {
    return session_ && game_.LocalSeatMustMove() && game_.ColourToMove == NetworkColour;
}

void TableSession::HidePrompt() {
    if (!prompt_.isActive()) {
        return;
    }
    prompt_.stop();
    if (game_.ColourToMove == NetworkColour && !game_.Paused) {
        window_.SetStatusText({});
        window_.SetStatusVisible(false);
    }
}

} // namespace pulograd

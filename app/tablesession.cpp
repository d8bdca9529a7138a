#include "app/tablesession.h"

#include "game/colours.h"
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
    session_->SetCountdownClock([this] { return window_.Now(); });
    session_->OnEnded = [this] { Ended(); };
    session_->Create(mode, port_);
    if (session_->NetworkMode() != mode) {
        session_->HandBack();
        session_.reset();
        return;
    }
    // Every seat shows whose move the table waits for, and how long it has left.
    prompt_.start();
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
    localDue_ = true;
    reminder_.Restart(window_.Now());
    game_.RefreshMoveMarks();
    PromptTick();
}

void TableSession::PromptTick() {
    if (!session_) {
        return;
    }
    if (localDue_ && !LocalSeatMustMove()) {
        localDue_ = false;
        // The marks of the local seat's move go once it is no longer due.
        game_.RefreshMoveMarks();
    }
    // As in the game on one computer, the reminder starts afresh once the pause is over.
    if (game_.Paused) {
        if (localDue_) {
            reminder_.Restart(window_.Now());
        }
        // "Пауза!" shows even while no move is due, when the status line is otherwise hidden.
        if (game_.ColourToMove == NetworkColour) {
            window_.SetStatusVisible(true);
            statusShown_ = true;
        }
        return;
    }
    ShowStatus(TurnText());
    if (!localDue_) {
        return;
    }
    if (session_->Busy()) {
        reminder_.PutOff(window_.Now());
        return;
    }
    if (reminder_.Due(window_.Now())) {
        view_.PlayCue(4, true);
    }
}

std::string TableSession::TurnText() const {
    const std::optional<TNetwork::DueMove> due = session_->PersonsDueMove();
    if (localDue_) {
        // While the move runs the prompt has done its work. The host throws for every seat:
        // what is left to the local one is the move.
        return session_->Busy() ? std::string()
                                : TurnPrompt(1, due ? due->millisecondsLeft : std::nullopt);
    }
    if (!due) {
        return {};
    }
    std::string text = "Чакаме " + due->name.toStdString() + " (" +
                       std::string(ColourName[static_cast<std::size_t>(due->colour)]) + ")";
    if (due->millisecondsLeft) {
        text += ": " + std::to_string((*due->millisecondsLeft + 999) / 1000) + " с";
    }
    return text;
}

void TableSession::ShowStatus(const std::string& text) {
    if (text.empty()) {
        if (statusShown_ && game_.ColourToMove == NetworkColour) {
            window_.SetStatusText({});
            window_.SetStatusVisible(false);
        }
        statusShown_ = false;
        return;
    }
    if (window_.StatusText() != text) {
        window_.SetStatusText(text);
    }
    window_.SetStatusVisible(true);
    statusShown_ = true;
}

bool TableSession::LocalSeatMustMove() const {
    return session_ && game_.LocalSeatMustMove() && game_.ColourToMove == NetworkColour;
}

void TableSession::HidePrompt() {
    prompt_.stop();
    localDue_ = false;
    if (!game_.Paused) {
        ShowStatus({});
    }
    statusShown_ = false;
}

} // namespace pulograd

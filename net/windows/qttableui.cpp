/*
 * Shows the table to the player and passes the player's actions back. Dialogs run modally and hand
 * over their values on return, while the one chat window is made by the first ShowChat and lives
 * until CloseChat or the destructor. The chat window's events go through lambdas to this object's
 * own handlers. chat_ is a QPointer, and updates that arrive while no chat window exists do
 * nothing.
 */
#include "net/windows/qttableui.h"

#include "net/windows/tfrmchat.h"
#include "net/windows/tfrmclientsettings.h"
#include "net/windows/tfrmserversettings.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace pulograd {

namespace {

// Between the main window and the chat window beside it.
constexpr int ChatGap = 8;

QString Title() {
    return QStringLiteral("Пулоград!");
}

} // namespace

QtTableUi::QtTableUi(QWidget* mainWindow) : joinTimeout(JoinTimeout), mainWindow_(mainWindow) {}

QtTableUi::~QtTableUi() {
    // The chat window is made without a parent that would delete it; a null chat_ is harmless
    // here.
    delete chat_;
}

TfrmChat* QtTableUi::Chat() const {
    return chat_;
}

std::optional<TableSettings> QtTableUi::AskTableSettings() {
    TfrmServerSettings dialog(mainWindow_, joinPort);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return TableSettings{dialog.TableName(), dialog.PlayerName(), dialog.Port(), dialog.Password()};
}

void QtTableUi::ShowTableAddress(const QStringList& addresses, std::uint16_t port) {
    if (chat_) {
        chat_->ShowTableAddress(addresses, port);
    }
}

bool QtTableUi::JoinTable(TableJoin& join) {
    TfrmClientSettings dialog(join, mainWindow_, joinPort);
    dialog.SetJoinTimeout(joinTimeout);
    return dialog.exec() == QDialog::Accepted;
}

void QtTableUi::ShowChat(const QString& caption, bool host) {
    if (!chat_) {
        chat_ = new TfrmChat;
        // The lambda looks up OnChatLine on each call, so a handler set or replaced after the
        // window was made still takes effect; the test avoids calling an empty function, which
        // would throw.
        chat_->OnChatLine = [this](const QString& text) {
            if (OnChatLine) {
                OnChatLine(text);
            }
        };
        chat_->OnColourClick = [this](std::int32_t user, PlayerColour colour) {
            if (OnColourClick) {
                OnColourClick(user, colour);
            }
        };
        chat_->OnNewGameClick = [this] {
            if (OnNewGameClick) {
                OnNewGameClick();
            }
        };
        chat_->OnChatClose = [this] {
            if (OnChatClose) {
                OnChatClose();
            }
        };
        // Only a new window is placed; one already open stays where the player moved it.
        PlaceChat();
    }
    chat_->setWindowTitle(caption);
    if (!host) {
        chat_->SetGuestForm();
    }
    chat_->show();
    chat_->raise();
    chat_->activateWindow();
}

void QtTableUi::PlaceChat() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!mainWindow_ || !mainWindow_->isVisible() || !screen) {
        return;
    }
    // Beside the board, on its right or else on its left, where the screen has room for it;
    // centred on the screen otherwise.
    const QRect frame = mainWindow_->frameGeometry();
    const QRect room = screen->availableGeometry();
    const QSize size = chat_->frameGeometry().size();
    // right() is the last column inside the frame: with left 100 and width 800 it is 899, so the
    // chat starts at 908 and columns 900 to 907 stay free.
    for (const QPoint place : {QPoint(frame.right() + 1 + ChatGap, frame.top()),
                               QPoint(frame.left() - ChatGap - size.width(), frame.top())}) {
        if (room.contains(QRect(place, size))) {
            chat_->move(place);
            return;
        }
    }
}

void QtTableUi::AddLine(const QString& line) {
    if (chat_) {
        chat_->AddLine(line);
    }
}

void QtTableUi::AddPlayLine(const QString& line) {
    if (chat_) {
        chat_->AddPlayLine(line);
    }
}

void QtTableUi::RefreshUserList(const UserTable& table) {
    if (chat_) {
        chat_->RefreshUserList(table);
    }
}

void QtTableUi::CloseChat() {
    if (!chat_) {
        return;
    }
    // The window may be the one whose close asked for this: it goes once its event is over.
    chat_->OnChatClose = nullptr;
    chat_->hide();
    chat_->deleteLater();
    // Cleared at once, ahead of the deferred delete, so calls in between find no window and a new
    // ShowChat makes a fresh one.
    chat_ = nullptr;
}

void QtTableUi::GameSetUp() {
    if (OnGameSetUp) {
        OnGameSetUp();
    }
}

void QtTableUi::MoveDue() {
    if (OnMoveDue) {
        OnMoveDue();
    }
}

QWidget* QtTableUi::DialogParent() const {
    if (chat_ && chat_->isVisible()) {
        return chat_;
    }
    return mainWindow_;
}

bool QtTableUi::Ask(const QString& question) {
    QMessageBox box(QMessageBox::Warning, Title(), question, QMessageBox::Yes | QMessageBox::No,
                    DialogParent());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Не"));
    // Every question of the table changes something for good on a Yes: Return and Esc say No.
    box.setDefaultButton(QMessageBox::No);
    // Closing the box by its title bar counts as the escape button too, so that is also a No.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtTableUi::ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, Title(), text, QMessageBox::Ok, DialogParent());
    box.exec();
}

} // namespace pulograd

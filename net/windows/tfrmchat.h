#pragma once

#include "game/colours.h"
#include "net/protocol/userrecord.h"

#include <QWidget>
#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QToolButton;

namespace pulograd {

// The window of a network table, with a task-bar button of its own: the memo with the table's
// log and chat lines, the chat input, the user list with the colour each user plays, and on the
// table's host the new-game button and the popup that gives colours. It knows nothing of the
// session: what the player does reaches the session through the handlers below.
class TfrmChat : public QWidget {
  public:
    TfrmChat();

    // Enter in the chat input: its text, without "+" and ";"; the input is emptied.
    std::function<void(const QString& text)> OnChatLine;
    // A colour of the popup (0 for "Кибик") given to the selected user, by the user's place in
    // the table's users counted from 1.
    std::function<void(std::int32_t user, PlayerColour colour)> OnColourClick;
    std::function<void()> OnNewGameClick;
    // The player closes the window. With a handler the window stays open: the handler decides
    // whether the player leaves the table, and the table then closes the window.
    std::function<void()> OnChatClose;

    // The guest's form: no new-game button and no colour popup.
    void SetGuestForm();
    bool IsGuestForm() const { return guest_; }

    // The most lines the memo keeps; older ones are dropped from its top.
    static constexpr int MemoLineLimit = 2000;

    // On the host: the addresses and port guests sit down at, as selectable text beside the
    // new-game button, every address with its port in the tooltip.
    void ShowTableAddress(const QStringList& addresses, std::uint16_t port);
    QString TableAddressText() const;

    // Appends a line to the memo.
    void AddLine(const QString& text);
    // Appends a line of the game's course to the "Ход на играта" view under the memo, which is
    // collapsed until the player opens it; it keeps as many lines as the memo.
    void AddPlayLine(const QString& text);
    // Shows the table's users, sorted by name, each with the mark of its colour; the selection
    // stays on the same name.
    void RefreshUserList(const UserTable& table);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildColourPopup();
    void pmColorsPopup(const QPoint& place);
    void ColourClick(PlayerColour colour);
    void ChatReturn();

    QFrame* Panel1;
    QToolButton* btNewGame;
    QLabel* lAddress;
    QSplitter* Splitter1;
    QPlainTextEdit* Memo;
    QToolButton* btPlayLog;
    QPlainTextEdit* PlayLog;
    QLineEdit* Edit;
    QListWidget* List;
    QMenu* pmColors;
    bool guest_ = false;
};

} // namespace pulograd

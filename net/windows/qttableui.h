#pragma once

#include "net/protocol/tablemessages.h"
#include "net/session/tableui.h"

#include <QPointer>
#include <chrono>
#include <cstdint>
#include <functional>

class QWidget;

namespace pulograd {

class TfrmChat;

// The table as the program shows it: the create-table and join-table dialogs over the main
// window, the chat window beside it, and message boxes. What the player does in the chat window
// is passed on through the handlers below, whichever chat window is open.
class QtTableUi : public TableUi {
  public:
    explicit QtTableUi(QWidget* mainWindow);
    ~QtTableUi() override;

    // The port the create dialog offers and the join dialog connects to unless told another,
    // and how long a join waits; other values only in tests (port 0: the system chooses).
    std::uint16_t joinPort = TablePort;
    std::chrono::milliseconds joinTimeout;

    std::function<void(const QString& text)> OnChatLine;
    std::function<void(std::int32_t user, PlayerColour colour)> OnColourClick;
    std::function<void()> OnNewGameClick;
    std::function<void()> OnChatClose;
    // The local seat must now move a pawn.
    std::function<void()> OnMoveDue;
    std::function<void()> OnGameSetUp;

    // The chat window while the table shows one.
    TfrmChat* Chat() const;

    std::optional<TableSettings> AskTableSettings() override;
    void ShowTableAddress(const QStringList& addresses, std::uint16_t port) override;
    bool JoinTable(TableJoin& join) override;
    void ShowChat(const QString& caption, bool host) override;
    void AddLine(const QString& line) override;
    void AddPlayLine(const QString& line) override;
    void RefreshUserList(const UserTable& table) override;
    void CloseChat() override;
    void MoveDue() override;
    void GameSetUp() override;
    bool Ask(const QString& question) override;
    void ShowMessage(const QString& text) override;

  private:
    // The chat window if it shows, else the main window.
    QWidget* DialogParent() const;
    void PlaceChat();

    QPointer<QWidget> mainWindow_;
    QPointer<TfrmChat> chat_;
};

} // namespace pulograd

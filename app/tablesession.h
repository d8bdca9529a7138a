#pragma once

#include "game/reminder.h"
#include "net/protocol/tablemessages.h"
#include "net/windows/qttableui.h"

#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace pulograd {

class BoardView;
class Game;
class GameWindow;
class TNetwork;

// The main window's network table: the two commands that open a table or sit down at one, the
// session while it lasts, and the turn on the status line in a network game: the local seat's
// prompt ("Мести!" and the reminder chime while its colour must move a pawn, with the seconds
// left in the last ten of the table's time for a move), or whose move the table waits for with
// its seconds left.
class TableSession {
  public:
    TableSession(Game& game, GameWindow& window, BoardView& view, QWidget* mainWindow);
    ~TableSession();
    TableSession(const TableSession&) = delete;
    TableSession& operator=(const TableSession&) = delete;

    // A session began (true) or has been released (false): the network menu follows it.
    std::function<void(bool active)> OnSessionChanged;
    // The host set up a new game at the table.
    std::function<void()> OnGameSetUp;

    QtTableUi& Ui() { return ui_; }
    // The session, while there is one.
    TNetwork* Session() const { return session_.get(); }
    // Where tables are opened and joined; another port than the table port only in tests.
    void SetTablePort(std::uint16_t port);

    void miServerClick() { Open(1); }
    void miClientClick() { Open(2); }
    // The program ends: the table is left, at once or as soon as no call of the session runs.
    void Leave();

  private:
    void Open(std::int32_t mode);
    void Ended();
    void ReleaseWhenIdle();
    void MoveDue();
    void PromptTick();
    bool LocalSeatMustMove() const;
    // The status line's text for the turn: the local seat's prompt, or whom the table waits for
    // ("Чакаме Мария (Жълт): 23 с"), or nothing.
    std::string TurnText() const;
    void ShowStatus(const std::string& text);
    void HidePrompt();

    Game& game_;
    GameWindow& window_;
    BoardView& view_;
    QtTableUi ui_;
    std::uint16_t port_ = TablePort;
    std::unique_ptr<TNetwork> session_;
    QTimer release_;
    QTimer prompt_;
    Reminder reminder_;
    // The local seat's move is due and prompted.
    bool localDue_ = false;
    // The status line shows the turn's text.
    bool statusShown_ = false;
};

} // namespace pulograd

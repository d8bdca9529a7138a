#pragma once

#include "app/gamefiles.h"
#include "app/recordkeeper.h"
#include "app/tablesession.h"
#include "app/whoplayssetting.h"
#include "dice/qtdiekeys.h"
#include "game/game.h"
#include "game/gamewindow.h"
#include "view/cueplayer.h"
#include "view/programpictures.h"
#include "view/spriteboardview.h"
#include "view/spriteview.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <atomic>
#include <functional>
#include <vector>

class QAction;
class QEventLoop;
class QKeyEvent;
class QLabel;
class QMenu;

namespace pulograd {

class AboutWindow;
class ResultsWindow;
class TfrmGameOver;
class DiceLine;
class DiceWindow;
class RulesPage;

// The main window: the board filling the client area, the two status labels over it, the menu,
// the reminder timer and the sounds; it owns the game and is the window the game talks to.
class TfrmMain : public QMainWindow, public GameWindow {
  public:
    explicit TfrmMain(const ProgramPictures& pictures, QWidget* parent = nullptr);
    ~TfrmMain() override;

    Game& game() { return game_; }
    SpriteView& Image() { return *Image_; }
    SpriteBoardView& BoardView() { return boardView_; }
    GameFiles& Files() { return files_; }
    TableSession& Table() { return table_; }
    RecordKeeper& Record() { return record_; }

    // Asks the player a yes-or-no question, "Не" the default; true for "Да".
    std::function<bool(const QString& question)> ask;

    // The menu commands, by their items.
    QAction* MenuItem(const char* name) const;
    QMenu* PlayersMenu() const { return miPlayers_; }
    QMenu* NetworkMenu() const { return miNetwork_; }
    const QLabel& StatusLabel() const { return *lStatus_; }
    const QLabel& ColourNameLabel() const { return *lStatus2_; }
    bool ReminderRunning() const { return tDelay_.isActive(); }

    // The game's window.
    std::string StatusText() const override;
    void SetStatusText(std::string_view text) override;
    void SetStatusVisible(bool visible) override;
    void SetColourLabel(std::string_view text, std::uint32_t rgb) override;
    void SetColourLabelVisible(bool visible) override;
    void ResetLabels() override;
    std::int32_t CheckedPlayerCount() const override;
    void CheckPlayerCount(std::int32_t count) override;
    void SetPlayersMenuEnabled(bool enabled) override;
    void SetPauseChecked(bool checked) override;
    void StartReminderTimer() override;
    void StopReminderTimer() override;
    void ProcessEvents() override;
    void WaitForEvents() override;
    void ProcessEventsFor(std::int32_t milliseconds) override;
    void Sleep(std::int32_t milliseconds) override;
    std::int64_t Now() const override;
    double LocalDateTime() const override;
    void SetClientArea550() override;
    void ShowMessage(std::string_view text) override;
    void BossKey() override;
    void DeleteAutosave() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildMenu();
    // "Правила на играта...": the house rules of the next games, kept in the settings.
    void miHouseRulesClick();
    // "Кой играе...": who plays each colour from the next game on, kept in the settings.
    void miWhoPlaysClick();
    // The people, their names and the computer's levels go to the game.
    void ApplyWhoPlays(const WhoPlays& choice);
    // A key the game takes: the colour pick, the throw and the move; whether it was taken.
    bool GameKey(const QKeyEvent& key);
    void SetPace(Pace pace);
    void PawnMouseDown(SpriteLayer& sprite, QPointF point);
    void ShowGameOver(bool win);
    // At a table the picture holds up neither the game nor the table, and goes by itself when
    // the host sets up a new game.
    void ShowTableGameOver(const QImage& picture);
    // Whether a game of the player's own runs that a new game or a load would throw away.
    bool OwnGameWouldBeLost() const;
    // Asks before a command that would throw away a running game; true when it may go on.
    bool MayLeaveGame(const QString& question);
    // After a finished game: a new one with the same colour and settings.
    void StartNextGame();
    bool OwnGameOver() const;
    void ShowResults();
    // Opens one of the windows that do not hold up the game, made the first time it is asked for.
    template <typename Window>
    void ShowOwnWindow(Window*& window) {
        if (!window) {
            window = new Window(this);
        }
        window->show();
        window->raise();
        window->activateWindow();
    }
    std::string ChooseFile(bool save);
    void SetClientArea(int width, int height);
    // Fits the board to the client area: square and centred, scaled to the smaller side. A window
    // in its normal state is made square too, when `snap`; a maximised or full-screen one keeps
    // the size the screen gives it. Whether the board was scaled and painted anew.
    bool FitBoard(bool snap);
    // A window larger than its screen, as a denser screen or a smaller one than the last run's
    // makes it, is made to fit, its board whole, and its corner is brought onto the screen.
    void FitOnScreen();
    // The choices kept from the last run: sounds, number of colours, light and the window.
    void RestoreKeptChoices();
    void ScaleLabels(int statusPoints, int colourNamePoints);

    const ProgramPictures& pictures_;
    QWidget* boardArea_;
    SpriteView* Image_;
    QLabel* lStatus_;
    QLabel* lStatus2_;
    QTimer tDelay_;
    CuePlayer MP_;
    QElapsedTimer clock_;
    QtDieKeys dieKeys_;
    Game game_;
    SpriteBoardView boardView_;
    GameFiles files_;
    TableSession table_;
    RecordKeeper record_;
    DiceLine* diceLine_ = nullptr;
    // Made by BuildMenu.
    QMenu* miPlayers_ = nullptr;
    // The player counts' items, two to four.
    std::array<QAction*, 3> miCounts_{};
    std::array<QAction*, ComputerLevelCount> miLevels_{};
    QMenu* miNetwork_ = nullptr;
    QAction* miPause_ = nullptr;
    // Made the first time the player asks for them.
    DiceWindow* dice_ = nullptr;
    RulesPage* rules_ = nullptr;
    AboutWindow* about_ = nullptr;
    ResultsWindow* results_ = nullptr;
    // The game-over picture at a table, open until closed or a new game is set up.
    QPointer<TfrmGameOver> tableGameOver_;
    // The waits under way, innermost last; a close ends them all.
    std::vector<QEventLoop*> waits_;
    bool shown_ = false;
    // Read by the worker thread that draws the board's pictures.
    std::atomic<bool> colourMarks_ = true;
    bool sizing_ = false;
    // A snap the window manager does not grant leaves the board centred in the area it gives.
    QTimer snapRefused_;
    // The kept game waits for the board's first paint.
    bool resumePending_ = false;
    // The boss key closes the window: a table is left without a question.
    bool bossKeyPressed_ = false;
};

} // namespace pulograd

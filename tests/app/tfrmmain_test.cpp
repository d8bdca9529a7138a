/*
 * Drives the main window as a player would, with simulated mouse and key events, then checks the
 * game's state, the labels, the menu and the layout that result. Most tests share a fixture that
 * shows a fresh window for each of them; those about stored state build their own windows, so that
 * one can close before the next opens. Two things outlive a window, the autosaved game and the
 * stored computer level, so tests that rely on either set it up or clear it themselves. Effects
 * that arrive through the event loop are waited for before they are checked.
 */
#include "app/bulgarianqt.h"
#include "app/clientsizing.h"
#include "app/tfrmmain.h"
#include "players/pawnchooser.h"
#include "saves/snapshotfiles.h"
#include "tests/app/quickwindow.h"
#include "tests/net/widgetinput.h"
#include "tests/support/gamefixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace pulograd::testing {
namespace {

// GoogleTest builds a new fixture for each test, so every test begins with its own window, already
// on screen and with no colour picked.
class MainWindowTest : public ::testing::Test {
  protected:
    QuickWindow window;

    MainWindowTest() {
        window.show();
        // EXPECT is used because the ASSERT macros return from the function on failure, which a
        // constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Sends both the press and the release. With the left button on a corner, one call therefore
    // picks that colour and also throws its die; tests that need the state between the two use
    // PickColour instead.
    void ClickOnBoard(QPoint point, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(&window.Image(), button, Qt::NoModifier, point);
    }

    // Picks the human's colour as a press in its corner does, leaving the throw to the test.
    void PickColour(QPoint corner) { window.game().ImageMouseDown(false, corner.x(), corner.y()); }
};

// The board lies under the menu bar; the window must show it where the view lies, not shifted by
// the view's place in the window.
TEST_F(MainWindowTest, TheWindowShowsTheBoardWhereTheViewLies) {
    // Both grabs are brought to the same pixel format, so the comparison below is about colours
    // alone and not about how each image happens to be stored.
    const QImage view = window.Image().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown =
        window.grab()
            .toImage()
            .convertToFormat(QImage::Format_RGB32)
            .copy(QRect(window.Image().mapTo(&window, QPoint(0, 0)), window.Image().size()));
    // Stops on different sizes, since the comparison after it would then say nothing about a
    // shift.
    ASSERT_EQ(shown.size(), view.size());
    EXPECT_TRUE(shown == view);
    // The view draws the board's top arm, with its frame, near its own top.
    const QRgb armFrame = view.pixel(275, 11);
    // A dark pixel here shows that the view really drew the board; two equally blank images would
    // pass the comparison above.
    EXPECT_LT(qGray(armFrame), 80);
}

TEST_F(MainWindowTest, OpensOnTheBoardWithTheMenuAsItStands) {
    EXPECT_EQ(window.windowTitle(), "Пулоград!");
    EXPECT_EQ(window.Image().size(), QSize(550, 550));
    EXPECT_EQ(window.StatusLabel().text(), "Избери си цвят!");
    QStringList menus;
    for (QAction* action : window.menuBar()->actions()) {
        menus << action->text();
    }
    // Each opens with Alt and its first letter.
    EXPECT_EQ(menus, (QStringList{"&Тефтер", "&Игра", "&Помагач", "&Мераци", "&Лично"}));
    // Each row holds an action's object name, then the caption, shortcut, check mark and enabled
    // state expected in a window nobody has touched. An empty shortcut means that the action must
    // have none.
    const struct {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        bool checked;
        bool enabled;
    } items[] = {
        {"miSave", "Запиши си...", {}, false, true},
        {"miLoad", "Припомни си...", {}, false, true},
        {"miClose", "Изход (Ако шефа дойде - ESC или Десен бутон на мишката)", {}, false, true},
        {"miNewGame", "Нова игра", {}, false, true},
        {"mi2", "Двойка", {}, false, true},
        {"mi3", "Тройка", {}, false, true},
        {"mi4", "Каре", {}, true, true},
        {"N6", "Отборно...", {}, false, false},
        {"miServer", "Направи си маса...", {}, false, true},
        {"miClient", "Седни на друга...", {}, false, true},
        {"miPause", "П-ш пауза", QKeySequence(Qt::Key_F12), false, true},
        {"miUndo", "Ооопс! Дай назад", QKeySequence(Qt::Key_F9), false, true},
        {"miHint", "Подскажи ми", QKeySequence(Qt::Key_F5), false, true},
        {"miRules", "Правила", {}, false, true},
        {"miLightIncrease", "Повече", QKeySequence(Qt::Key_F1), false, true},
        {"miLightDecrease", "По-малко", QKeySequence(Qt::Key_F2), false, true},
        {"miSounds", "Звуци", {}, false, true},
        {"miFullScreen", "На цял екран", QKeySequence(Qt::Key_F11), false, true},
        {"miEasy", "Лесен", {}, false, true},
        {"miNormal", "Нормален", {}, true, true},
        {"miStrong", "Силен", {}, false, true},
        {"miColourMarks", "Знаци за цветовете", {}, true, true},
        {"miSlow", "Бавно", {}, false, true},
        {"miNormalPace", "Нормално", {}, true, true},
        {"miFast", "Бързо", {}, false, true},
        {"miAbout", "Тази игра бе създадена за Ваше удоволствие от", {}, false, true},
    };
    for (const auto& item : items) {
        const QAction* action = window.MenuItem(item.name);
        // Ends the test at a missing item, because the checks that follow dereference the pointer.
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.caption)) << item.name;
        EXPECT_EQ(action->shortcut(), item.shortcut) << item.name;
        EXPECT_EQ(action->isChecked(), item.checked) << item.name;
        EXPECT_EQ(action->isEnabled(), item.enabled) << item.name;
    }
    // The network table is offered from the start.
    EXPECT_TRUE(window.NetworkMenu()->isEnabled());
    EXPECT_TRUE(window.PlayersMenu()->isEnabled());
}

TEST_F(MainWindowTest, APressInACornerPicksTheColourAndTheClickThrows) {
    // Before a colour is chosen, moving the pointer alone names the colour whose part of the board
    // lies beneath it.
    QTest::mouseMove(&window.Image(), QPoint(300, 300));
    EXPECT_EQ(window.ColourNameLabel().text(), "Син");
    QTest::mouseMove(&window.Image(), QPoint(100, 100));
    EXPECT_EQ(window.ColourNameLabel().text(), "Жълт");
    // The press picks red; its release completes a click on the board, which throws red's die.
    ClickOnBoard(QPoint(400, 100));
    // The human's colour and the colour to move are the same after the pick, so the player who
    // chooses has the first turn.
    EXPECT_EQ(window.game().HumanColour, Red);
    EXPECT_EQ(window.game().ColourToMove, Red);
    EXPECT_FALSE(window.game().UndoSnapshot.Empty());
    EXPECT_GT(window.game().DieFace, 0);
    EXPECT_FALSE(window.PlayersMenu()->isEnabled());
    EXPECT_FALSE(window.ColourNameLabel().isVisible());
    EXPECT_NE(window.StatusLabel().text(), "Избери си цвят!");
}

TEST_F(MainWindowTest, SpaceIsTheGamesWhateverHasTheFocus) {
    PickColour(QPoint(100, 400));
    ASSERT_TRUE(window.game().UndoSnapshot.Empty());
    // The key goes to the menu bar, which has the focus, and not to the board. The throw happens
    // only if the window takes Space before the focused widget can use it.
    window.menuBar()->setFocus();
    QTest::keyClick(window.menuBar(), Qt::Key_Space);
    // The record taken right after the human's throw exists only once the die was thrown.
    EXPECT_FALSE(window.game().UndoSnapshot.Empty());
    EXPECT_EQ(window.game().ColourToMove, Green);
}

TEST_F(MainWindowTest, F5LightsThePawnTheHintPointsAt) {
    PickColour(QPoint(100, 400));
    Game& game = window.game();
    // Green 1 would stop two squares ahead of a yellow pawn; green 2 moves in safety.
    for (const auto& [colour, number, square] :
         {std::tuple{Yellow, 1, 48}, std::tuple{Green, 1, 46}, std::tuple{Green, 2, 20}}) {
        // With a 4, green 1 would go from 46 to 50, two past yellow on 48, while green 2 would go
        // from 20 to 24. The position is put straight into the game, so each pawn is drawn by hand
        // to give it a matching sprite.
        game.PutPawn(colour, number, Track, square);
        window.BoardView().DrawPawn(game.tools.Pawn(colour, number), false);
    }
    // Phase 1 with a die of 4 owned by the side to move is the state after a throw, when a pawn is
    // to be chosen and a hint has something to point at.
    game.PutPhase(1);
    game.PutDieValue(4);
    game.PutDieFace(4, game.DieOwner);
    QTest::keyClick(&window, Qt::Key_F5);
    const SpriteLayer* light = window.BoardView().HintSprite();
    ASSERT_NE(light, nullptr);
    const SpriteLayer* pawn = window.BoardView().Sprite(game.tools.Pawn(Green, 2).sprite);
    ASSERT_NE(pawn, nullptr);
    // The light's corner lies 10 pixels left of and above the pawn's, so adding 10 to both
    // coordinates must give the pawn's own corner.
    EXPECT_EQ(QPoint(light->left + 10, light->top + 10), QPoint(pawn->left, pawn->top));
    // The hint only points: the pawn is still on the square it was put on.
    EXPECT_EQ(game.tools.Pawn(Green, 2).square, 20);
}

TEST_F(MainWindowTest, FunctionKeysReachPauseAndLight) {
    QTest::keyClick(&window, Qt::Key_F12);
    EXPECT_FALSE(window.game().Paused); // no game yet
    EXPECT_FALSE(window.MenuItem("miPause")->isChecked());
    // Picking a colour starts the game, and from then on the same key does pause.
    PickColour(QPoint(100, 400));
    QTest::keyClick(&window, Qt::Key_F12);
    EXPECT_TRUE(window.game().Paused);
    EXPECT_TRUE(window.MenuItem("miPause")->isChecked());
    EXPECT_EQ(window.StatusLabel().text(), "Пауза!");
    // The reminder stands still during a pause and must run again once the pause ends, as the
    // checks after the second F12 show.
    EXPECT_FALSE(window.ReminderRunning());
    QTest::keyClick(&window, Qt::Key_F12);
    EXPECT_EQ(window.StatusLabel().text(), "Хвърляй!");
    EXPECT_TRUE(window.ReminderRunning());
    // The pause ended by setting every sprite to 300, from which the light counts on.
    QTest::keyClick(&window, Qt::Key_F2);
    // One press changes the light by 10: F2 takes 300 to 290, and F1 brings it back to 300.
    EXPECT_EQ(window.BoardView().BoardLayer()->masterAlpha, 290u);
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(window.BoardView().BoardLayer()->masterAlpha, 300u);
}

TEST(ClientSizingTest, SquareOnceAGameRunsAndFontsScaledHalfToEven) {
    // The shorter side decides: 800 by 600 gives a 600 square and a scale of 600/550, about 1.09.
    // The status font then goes from 12 to 13.09, rounded to 13, and the colour name from 10 to
    // 10.9, rounded to 11.
    const ClientSizing during = SizeClientArea(800, 600, true);
    EXPECT_EQ(during.width, 600);
    EXPECT_EQ(during.height, 600);
    EXPECT_TRUE(during.rescale);
    EXPECT_FLOAT_EQ(during.scale, 600.0f / 550.0f);
    EXPECT_EQ(during.statusPoints, 13);
    EXPECT_EQ(during.colourNamePoints, 11);
    // Here the width is the shorter side, so the height is cut to 660. The scale is 1.2, which
    // gives 14.4 and 12 points before rounding.
    const ClientSizing tall = SizeClientArea(660, 900, true);
    EXPECT_EQ(tall.height, 660);
    EXPECT_EQ(tall.statusPoints, 14); // 14.4
    EXPECT_EQ(tall.colourNamePoints, 12);
    // 12 * 625/550 = 13.636..., 10 * 605/550 = 11: halves only go to even when exact.
    EXPECT_EQ(SizeClientArea(605, 605, true).colourNamePoints, 11);
    // Before the window has been shown the board keeps its own size.
    const ClientSizing before = SizeClientArea(800, 600, false);
    // With the last argument false, the 800 by 600 offered is ignored and nothing is to be
    // rescaled.
    EXPECT_EQ(before.width, 550);
    EXPECT_EQ(before.height, 550);
    EXPECT_FALSE(before.rescale);
}

TEST_F(MainWindowTest, TheWindowStaysSquareBeforeAndDuringAGame) {
    for (const bool during : {false, true}) {
        SCOPED_TRACE(during);
        if (during) {
            PickColour(QPoint(100, 400));
        }
        // The menu bar takes its height from the window, so it is added to leave exactly 800 by
        // 600 for the board's area.
        window.resize(800, 600 + window.menuBar()->height());
        // The window becomes square through later events, so the test keeps the event loop running
        // until the size fits. The minute is only an upper limit for slow machines; the wait ends
        // as soon as the condition holds.
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return window.Image().size() == QSize(600, 600); }, 60000));
        // The expected value is a single-precision quotient widened to double. Writing 600.0 /
        // 550.0 would give a slightly different number and fail this strict comparison.
        EXPECT_DOUBLE_EQ(window.Image().Scale(), 600.0f / 550.0f);
        EXPECT_EQ(window.StatusLabel().font().pointSize(), 13);
        EXPECT_EQ(window.ColourNameLabel().font().pointSize(), 11);
        // Returning to 550 makes the second pass start from the same size, so its wait cannot be
        // met by the size left over from the first.
        window.resize(550, 550 + window.menuBar()->height());
        EXPECT_TRUE(
            QTest::qWaitFor([this] { return window.Image().size() == QSize(550, 550); }, 60000));
    }
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
  public:
    // Counting starts at construction. Qt drops the filter when this object is destroyed, so a
    // counter made inside a loop begins at zero in each pass and leaves nothing behind on the
    // widget.
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // False passes the event on, so the widget still paints as usual while being counted.
        return false;
    }
};

// A size the window is then snapped square from is painted once: a second paint of the same
// board for the snapped size would hold a drag of the window's corner for twice as long.
TEST_F(MainWindowTest, ASnappedSizePaintsTheBoardOnce) {
    PickColour(QPoint(100, 400));
    // Runs what the colour pick has queued, so that its repaint is not counted for the first size.
    ASSERT_TRUE(RunQueuedEvents());
    // Wider than high, as a window dragged square by its corner is below its menu bar.
    for (const QSize size : {QSize(800, 600), QSize(700, 640), QSize(600, 560)}) {
        SCOPED_TRACE(size.width());
        // The side expected after the snap is the smaller one: 600, 640 and 560 for the three
        // sizes.
        const int side = std::min(size.width(), size.height());
        PaintCounter counter(window.Image());
        window.resize(size.width(), size.height() + window.menuBar()->height());
        // Both the central widget and the board must have reached the square, and at least one
        // paint must have come, before the count means anything.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return window.centralWidget()->size() == QSize(side, side) &&
                       window.Image().size() == QSize(side, side) && counter.paints > 0;
            },
            60000));
        // Gives a second paint the chance to arrive. Without this the count could be read at 1
        // just before it rose to 2.
        ASSERT_TRUE(RunQueuedEvents());
        EXPECT_EQ(counter.paints, 1);
        // The board must fill the square from its top left corner, with no margin left from the
        // wider size.
        EXPECT_EQ(window.Image().geometry(), QRect(0, 0, side, side));
    }
}

// Too small a window would make the board's places too small to hit and hide menus behind "»".
TEST_F(MainWindowTest, TheWindowKeepsTheBoardAndTheWholeMenuBarUsable) {
    // Asks for far less than the window may shrink to, so the sizes checked next are the window's
    // own lower limits.
    window.resize(80, 80);
    EXPECT_TRUE(QTest::qWaitFor([this] { return window.Image().width() >= 330; }, 60000));
    EXPECT_GE(window.width(), window.menuBar()->sizeHint().width());
    EXPECT_EQ(window.Image().width(), window.Image().height());
}

// A maximised or full-screen window is not made square: the board lies centred in it, whole.
TEST_F(MainWindowTest, AMaximisedOrFullScreenWindowCentresTheWholeBoard) {
    PickColour(QPoint(100, 400));
    // Two ways to fill the screen, held as functions so that the same checks run for both.
    const struct {
        const char* how;
        std::function<void()> fill;
    } ways[] = {
        {"maximised", [this] { window.showMaximized(); }},
        {"F11", [this] { QTest::keyClick(&window, Qt::Key_F11); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        way.fill();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return window.isMaximized() || window.isFullScreen(); }, 60000));
        const QWidget& area = *window.centralWidget();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The area must also have unequal sides. In a square one the board would fill it
                // completely, and the centring checks would prove nothing.
                return window.Image().width() == std::min(area.width(), area.height()) &&
                       area.width() != area.height();
            },
            60000));
        const QRect board = window.Image().geometry();
        EXPECT_TRUE(area.rect().contains(board));
        // One pixel of difference is allowed, since an odd remainder cannot be split equally
        // between the two sides.
        EXPECT_LE(std::abs(board.center().x() - area.rect().center().x()), 1);
        EXPECT_LE(std::abs(board.center().y() - area.rect().center().y()), 1);
        // The check mark follows the window's real state: set after F11, clear when the window is
        // merely maximised.
        EXPECT_EQ(window.MenuItem("miFullScreen")->isChecked(), window.isFullScreen());
        // The window must be back to normal before the next pass, or that pass's wait would be met
        // at once by the state this one left.
        window.showNormal();
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !window.isMaximized() && !window.isFullScreen(); }, 60000));
    }
}

TEST_F(MainWindowTest, UndoLoadAndNewGameKeepTheWindowsSize) {
    // Answers yes to whatever the window asks, so no question box holds up the test.
    window.ask = [](const QString&) { return true; };
    const std::string saved = (QDir::tempPath() + QStringLiteral("/scale.pgd")).toStdString();
    // Stands in for the file dialog by naming the saved game directly.
    window.Files().chooseLoadFile = [&saved] { return saved; };
    const struct {
        const char* what;
        std::function<void()> command;
    } commands[] = {
        {"undo", [this] { QTest::keyClick(&window, Qt::Key_F9); }},
        {"load", [this] { window.MenuItem("miLoad")->trigger(); }},
        {"new game", [this] { window.MenuItem("miNewGame")->trigger(); }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.what);
        // Every command starts from a new game with one throw made, so no pass depends on what the
        // command before it did.
        window.game().ResetGame(false);
        PickColour(QPoint(100, 400));
        // A fixed seed makes the throw the same in every run.
        window.game().PutSeed(1);
        QTest::keyClick(&window, Qt::Key_Space);
        ASSERT_FALSE(window.game().UndoSnapshot.Empty());
        // The record taken after the throw serves twice: F9 goes back to it in the game, and the
        // load command reads it from this file.
        ASSERT_TRUE(WriteSnapshotFileAtomically(saved, window.game().UndoSnapshot));
        // 660 is 1.2 times 550. A size other than the board's own is needed here, because a
        // command that wrongly reset the window to 550 would otherwise go unnoticed.
        window.resize(660, 660 + window.menuBar()->height());
        ASSERT_TRUE(QTest::qWaitFor([this] { return window.Image().Scale() > 1.1; }, 60000));

        command.command();
        ASSERT_TRUE(RunQueuedEvents());
        EXPECT_EQ(window.Image().size(), QSize(660, 660));
        EXPECT_FLOAT_EQ(static_cast<float>(window.Image().Scale()), 660.0f / 550.0f);
        // At a scale of 1.2 the fonts are 12 times 1.2, or 14.4 rounded to 14, and 10 times 1.2,
        // or 12.
        EXPECT_EQ(window.StatusLabel().font().pointSize(), 14);
        EXPECT_EQ(window.ColourNameLabel().font().pointSize(), 12);
        window.resize(550, 550 + window.menuBar()->height());
        ASSERT_TRUE(QTest::qWaitFor([this] { return window.Image().Scale() == 1.0; }, 60000));
    }
}

TEST_F(MainWindowTest, TheMiddleButtonDoesNothingOnTheBoard) {
    // Points at green's corner, where a left press would pick the colour; the colour to move must
    // stay 0, meaning that nobody has been chosen.
    ClickOnBoard(QPoint(100, 400), Qt::MiddleButton);
    EXPECT_EQ(window.game().ColourToMove, 0);
    PickColour(QPoint(100, 400));
    // Seeds the dice so that the first throw is a 6, the one that lets a pawn out of the yard. The
    // left click below needs it to reach phase 1.
    window.game().Dice.StartGame(SeedForThrows({6}));
    ClickOnBoard(QPoint(275, 275), Qt::MiddleButton);
    EXPECT_TRUE(window.game().UndoSnapshot.Empty());
    EXPECT_EQ(window.game().TurnPhase, 0);
    // The left button throws the six, which leaves green to enter a pawn.
    ClickOnBoard(QPoint(275, 275));
    ASSERT_EQ(window.game().TurnPhase, 1);
    const SpriteLayer* pawn = window.BoardView().Sprite(window.game().tools.Pawn(Green, 1).sprite);
    ASSERT_NE(pawn, nullptr);
    // The middle of the pawn's sprite is used as the point to click, so both buttons are tried on
    // the very same spot and only the button makes the difference.
    const QPoint centre((pawn->left + pawn->right) / 2, (pawn->top + pawn->bottom) / 2);
    ClickOnBoard(centre, Qt::MiddleButton);
    EXPECT_EQ(window.game().tools.Pawn(Green, 1).state, Yard);
    ClickOnBoard(centre);
    EXPECT_EQ(window.game().tools.Pawn(Green, 1).state, Track);
}

TEST_F(MainWindowTest, EscIsTheBossKeyAndClosesTheWindow) {
    // Pressed with no colour picked, so the key must work before a game has begun.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.game().Closing);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindowTest, TheRightButtonOnTheBoardIsTheBossKeyToo) {
    PickColour(QPoint(100, 400));
    ASSERT_EQ(window.game().ColourToMove, Green);
    const QString autosave = QString::fromStdString(window.Files().AutosavePath());
    // Any older file is removed first, so that finding one afterwards proves that this close wrote
    // it.
    QFile::remove(autosave);
    ClickOnBoard(QPoint(300, 300), Qt::RightButton);
    EXPECT_TRUE(window.game().Closing);
    EXPECT_FALSE(window.isVisible());
    // The right click must not count as a throw or pass the turn on.
    EXPECT_EQ(window.game().ColourToMove, Green);
    EXPECT_TRUE(QFile::exists(autosave));
    // Left in place, the file would be taken up as a kept game by a window shown in a later test.
    QFile::remove(autosave);
}

TEST_F(MainWindowTest, AClosedWindowEndsTheTumblingAndStartsNoOtherThrow) {
    PickColour(QPoint(100, 400));
    ASSERT_EQ(window.game().TurnPhase, 0);
    // The timer cannot fire until events are processed, and nothing does so before ImageClick. The
    // close therefore arrives while the die is tumbling inside that call.
    QTimer::singleShot(0, &window, [this] { window.close(); });
    window.game().ImageClick();
    EXPECT_TRUE(window.game().Closing);
    // The throw that was cut short leaves phase -1, neither waiting for a throw nor for a pawn,
    // and the turn has not passed from green.
    EXPECT_EQ(window.game().TurnPhase, -1);
    EXPECT_EQ(window.game().ColourToMove, Green);
}

TEST_F(MainWindowTest, TheLoadAndSaveDialogsAreQtsOwnAndSpeakBulgarian) {
    ASSERT_TRUE(InstallBulgarianQt(*QCoreApplication::instance()));
    PickColour(QPoint(100, 400)); // the human's throw prompt: saving is allowed
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"load", [this] { window.Files().miLoadClick(); }},
        {"save", [this] { window.Files().miSaveClick(); }},
    };
    for (const auto& [what, command] : commands) {
        SCOPED_TRACE(what);
        QStringList texts;
        bool ownDialog = false;
        // Has to be set up before the command runs, because a modal dialog keeps the command from
        // returning until it is closed. The guard rejects the dialog even when the ASSERT inside
        // leaves the lambda early; otherwise the test would hang.
        OnNextModal<QFileDialog>([&texts, &ownDialog](QFileDialog& dialog) {
            // Closed however the reading ends.
            const auto close = qScopeGuard([&dialog] { dialog.reject(); });
            ownDialog = dialog.testOption(QFileDialog::DontUseNativeDialog);
            texts << dialog.windowTitle();
            for (const char* label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
                texts << Find<QLabel>(dialog, label).text();
            }
            const auto* buttons = dialog.findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            for (const QAbstractButton* button : buttons->buttons()) {
                texts << button->text();
            }
        });
        command();
        EXPECT_TRUE(ownDialog);
        // The title, three labels and two buttons make six. A failed read inside the lambda leaves
        // fewer and is caught here.
        ASSERT_EQ(texts.size(), 6);
        for (const QString& text : texts) {
            // One Cyrillic letter alone would let a half-translated text through, so Latin letters
            // are ruled out as well.
            EXPECT_TRUE(text.contains(QRegularExpression("\\p{Cyrillic}"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QRegularExpression("[A-Za-z]"))) << text.toStdString();
        }
    }
}

// Notes the first pawn that starts a move.
class FirstMove : public GameObserver {
  public:
    std::int32_t number = 0;
    void MoveStarted(PlayerColour, std::int32_t moved) override {
        // Zero means that no move has been seen yet, so moves started later in the same call do
        // not replace the first.
        if (number == 0) {
            number = moved;
        }
    }
};

// The settings each test starts from and leaves behind: the level the user has not chosen yet.
class ComputerLevelMenuTest : public ::testing::Test {
  protected:
    // The stored level lives outside the test process, so it is cleared before the test as well: a
    // run that was broken off could have left one behind.
    ComputerLevelMenuTest() { ForgetLevel(); }
    ~ComputerLevelMenuTest() override { ForgetLevel(); }

    static void StoreRaw(const QVariant& value) { Settings().setValue(LevelKey, value); }
    static void ForgetLevel() { Settings().remove(LevelKey); }

    // The pawn red moves with a 4 when blue stands two squares ahead of red 1, so that four more
    // squares would put red 1 within a throw of 2 of blue, and red 2 can move in safety. The
    // normal computer moves red 1, nearest its home row; the strong one moves red 2.
    static std::int32_t RedsPick(QuickWindow& window) {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        Game& game = window.game();
        // The human takes green, which leaves red to be played by the computer.
        game.ImageMouseDown(false, 100, 400);
        EXPECT_EQ(game.HumanColour, Green);
        // A 4 takes red 1 from 18 to 22, two past blue on 20, and red 2 from 48 to 52.
        game.PutPawn(Blue, 1, Track, 20);
        game.PutPawn(Red, 1, Track, 18);
        game.PutPawn(Red, 2, Track, 48);
        // Turn, phase and die are set by hand as they stand after a throw, so the choice of pawn
        // is the first thing ComputerTurn has to do and no chance enters into it.
        game.PutColourToMove(Red);
        game.PutPhase(1);
        game.PutDieValue(4);
        game.PutDieFace(4, Red);
        FirstMove first;
        game.SetObserver(&first);
        game.ComputerTurn();
        // The observer is a local of this function, so the game must let go of it before it goes
        // out of scope.
        game.SetObserver(nullptr);
        return first.number;
    }

    static bool Checked(const QuickWindow& window, const char* name) {
        const QAction* action = window.MenuItem(name);
        // A missing item counts as unchecked instead of crashing the test.
        return action != nullptr && action->isChecked();
    }

  private:
    static inline const QString LevelKey = QStringLiteral("computer/level");
    // Opens the same user-scoped store on every call. QSettings cannot be copied, so the object is
    // returned as an unnamed value built directly in the caller.
    static QSettings Settings() {
        return QSettings(QSettings::UserScope, QStringLiteral("Pulograd"),
                         QStringLiteral("Pulograd"));
    }
};

TEST_F(ComputerLevelMenuTest, TheComputerPlaysNormallyUntilAnotherLevelIsChosen) {
    QuickWindow window;
    EXPECT_TRUE(Checked(window, "miNormal"));
    // The check mark alone does not show how the computer plays, so the pawn it picks is checked
    // too: 1 for normal, 2 for strong.
    EXPECT_EQ(RedsPick(window), 1);
}

TEST_F(ComputerLevelMenuTest, StrongTakesEffectAtOnceAndIsKeptForTheNextWindow) {
    {
        // The inner block destroys this window before the next is built, so the second can know
        // the level only from the store.
        QuickWindow window;
        window.MenuItem("miStrong")->trigger();
        EXPECT_TRUE(Checked(window, "miStrong"));
        EXPECT_FALSE(Checked(window, "miNormal"));
        EXPECT_EQ(RedsPick(window), 2);
    }
    QuickWindow next;
    EXPECT_TRUE(Checked(next, "miStrong"));
    EXPECT_FALSE(Checked(next, "miNormal"));
    EXPECT_EQ(RedsPick(next), 2);
}

TEST_F(ComputerLevelMenuTest, ALevelChosenAgainReplacesTheKeptOne) {
    {
        QuickWindow window;
        window.MenuItem("miStrong")->trigger();
        // The second choice must overwrite the stored one, not merely move the check mark in the
        // open window.
        window.MenuItem("miEasy")->trigger();
    }
    QuickWindow next;
    EXPECT_TRUE(Checked(next, "miEasy"));
    EXPECT_FALSE(Checked(next, "miStrong"));
}

TEST_F(ComputerLevelMenuTest, ADamagedStoredLevelFallsBackToNormal) {
    // Words that are no level of ours, a number, and a list of two words.
    for (const QVariant& damaged :
         {QVariant(QStringLiteral("mighty")), QVariant(QString()),
          QVariant(QStringLiteral("Strong")), QVariant(2),
          QVariant(QStringList{QStringLiteral("strong"), QStringLiteral("easy")})}) {
        // Stored before the window is built, since the check mark is read right after
        // construction. The capitalised word in the list shows that the match is case-sensitive.
        StoreRaw(damaged);
        QuickWindow window;
        EXPECT_TRUE(Checked(window, "miNormal")) << damaged.toString().toStdString();
        EXPECT_FALSE(Checked(window, "miStrong")) << damaged.toString().toStdString();
        EXPECT_EQ(RedsPick(window), 1) << damaged.toString().toStdString();
    }
}

} // namespace
} // namespace pulograd::testing

namespace pulograd::testing {
namespace {

// The main window with its real pauses, which presses Esc as the first one-second pause begins
// and times how long that pause lasted.
class EscInPauseWindow : public TfrmMain {
  public:
    EscInPauseWindow() : TfrmMain(Pictures()) {}
    // Stays at -1 until a one-second pause has been timed, which also tells the test whether there
    // was such a pause at all.
    qint64 pauseLasted = -1;

    void ProcessEventsFor(std::int32_t milliseconds) override {
        // Pauses of other lengths, and those after the first timed one, run as they normally
        // would.
        if (milliseconds != 1000 || pauseLasted >= 0) {
            TfrmMain::ProcessEventsFor(milliseconds);
            return;
        }
        // Posted, not sent: the key waits in the queue and is handled only when the pause below
        // processes events. Qt owns and deletes a posted event.
        QCoreApplication::postEvent(
            this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QElapsedTimer clock;
        clock.start();
        TfrmMain::ProcessEventsFor(milliseconds);
        pauseLasted = clock.elapsed();
    }
};

TEST(MainWindowPauseTest, EscDuringThePauseAfterAUselessThrowClosesWithoutWaitingItOut) {
    EscInPauseWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Picks green, so the throw below is the human's own.
    window.game().ImageMouseDown(false, 100, 400);
    // A first throw that is not a six: with every pawn in the yard it cannot be used.
    window.game().Dice.StartGame(SeedForThrows({3}));
    window.game().ImageClick();
    // Without a timed pause the value would still be -1 and would pass the upper limit below, so
    // this check has to come first.
    ASSERT_GE(window.pauseLasted, 0);
    // The pause ended with the close, well before its second was out.
    EXPECT_LT(window.pauseLasted, 1000);
    EXPECT_TRUE(window.game().Closing);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.game().ColourToMove, Green);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(window.Files().AutosavePath())));
    QFile::remove(QString::fromStdString(window.Files().AutosavePath()));
}

TEST(MainWindowStartTest, AGameLeftByTheBossKeyIsTakenUpAtTheNextStart) {
    std::string autosave;
    {
        QuickWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        autosave = window.Files().AutosavePath();
        // This corner is blue's. The next window must bring back blue both as the human's colour
        // and as the colour to move.
        window.game().ImageMouseDown(false, 400, 400);
        QTest::keyClick(&window, Qt::Key_Escape);
        ASSERT_TRUE(QFile::exists(QString::fromStdString(autosave)));
    }
    QuickWindow next;
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    // The kept game is taken up some time after the window appears, so the test waits for a colour
    // to move instead of looking at once.
    ASSERT_TRUE(QTest::qWaitFor([&next] { return next.game().ColourToMove != 0; }, 60000));
    EXPECT_EQ(next.game().HumanColour, Blue);
    EXPECT_EQ(next.game().ColourToMove, Blue);
    EXPECT_EQ(next.StatusLabel().text(), "Хвърляй!");
    // Taking the game up uses the file up, so the same position is not offered again at a later
    // start.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(autosave)));
}

} // namespace
} // namespace pulograd::testing

namespace pulograd::testing {
namespace {

// Tells, at the first paint of a widget, what the game looked like then.
class FirstPaintWatch : public QObject {
  public:
    std::function<void()> atFirstPaint;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A filter sees the event before the widget does, so the callback runs just ahead of the
        // first drawing. Clearing it afterwards keeps later paints from calling it again.
        if (event->type() == QEvent::Paint && atFirstPaint) {
            atFirstPaint();
            atFirstPaint = nullptr;
        }
        return false;
    }
};

// The position right after green threw a 3 with every pawn in the yard: resumed, it goes
// straight on with the computers' turns.
GameSnapshot UselessThrowOfGreen() {
    // The view and the headless window are declared before the game, so they are destroyed after
    // it.
    RecordingView view;
    HeadlessWindow headless;
    Game recorded(view, headless, MakeComputerPlayer);
    QtDieKeys keys(1);
    recorded.SetDieKeys(keys);
    recorded.FormShow(1);
    recorded.ImageMouseDown(false, 100, 400);
    // The die is written straight into the game instead of being thrown, which keeps the turn from
    // going on before the record is taken.
    recorded.DieFace = 3;
    recorded.DieOwner = Green;
    GameSnapshot record;
    recorded.BuildSnapshot(record, 1);
    return record;
}

TEST(MainWindowStartTest, AResumedGameGoesOnOnlyOnceTheWindowHasBeenPainted) {
    QuickWindow window;
    const QString autosave = QString::fromStdString(window.Files().AutosavePath());
    // The directory may not exist on a machine where the game has never run, and writing the file
    // would then fail.
    ASSERT_TRUE(MakePrivateDirectory(PlayerStateDirectory()));
    ASSERT_TRUE(WriteSnapshotFileAtomically(autosave.toStdString(), UselessThrowOfGreen()));
    bool painted = false;
    // Starts at a value other than the expected 0, so the check below cannot pass unless the
    // callback has stored something.
    PlayerColour colourAtFirstPaint = -2;
    bool autosaveAtFirstPaint = false;
    FirstPaintWatch watch;
    watch.atFirstPaint = [&] {
        painted = true;
        colourAtFirstPaint = window.game().ColourToMove;
        autosaveAtFirstPaint = QFile::exists(autosave);
    };
    // Installed before the window is shown, so the first paint cannot be missed.
    window.Image().installEventFilter(&watch);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted; }, 60000));
    // The board was painted at the colour choice, before the resumed game went on.
    EXPECT_EQ(colourAtFirstPaint, 0);
    // The file still being there at the first paint shows that the kept game had not yet been
    // taken up.
    EXPECT_TRUE(autosaveAtFirstPaint);
    // Then the computers played their turns, and the turn is green's again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.game().ColourToMove == Green && window.game().TurnPhase == 0; },
        60000));
    // The record names green as the die's owner, so another owner now proves that the computers
    // have thrown in between, and that the wait did not end on green's own turn as first resumed.
    EXPECT_NE(window.game().DieOwner, Green);
    EXPECT_FALSE(QFile::exists(autosave));
}

TEST(MainWindowStartTest, AWindowClosedBeforeTheKeptGameIsTakenUpLeavesItForTheNextStart) {
    QuickWindow window;
    const QString autosave = QString::fromStdString(window.Files().AutosavePath());
    ASSERT_TRUE(MakePrivateDirectory(PlayerStateDirectory()));
    ASSERT_TRUE(WriteSnapshotFileAtomically(autosave.toStdString(), UselessThrowOfGreen()));
    FirstPaintWatch watch;
    // Closes the window from within its first paint, the last moment before the kept game would go
    // on.
    watch.atFirstPaint = [&window] { window.close(); };
    window.Image().installEventFilter(&watch);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.game().Closing; }, 60000));
    // Anything still queued gets its chance to run, so a resumption that ignored the close would
    // show in the checks below.
    ASSERT_TRUE(RunQueuedEvents());
    EXPECT_EQ(window.game().ColourToMove, 0);
    // The unused game must still be on disk for the next start; it is then removed so that no
    // later test finds it.
    EXPECT_TRUE(QFile::exists(autosave));
    QFile::remove(autosave);
}

} // namespace
} // namespace pulograd::testing

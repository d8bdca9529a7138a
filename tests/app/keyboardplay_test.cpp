#include "app/placeswindow.h"
#include "game/boardgeometry.h"
#include "game/pawnspot.h"
#include "tests/app/quickwindow.h"
#include "view/tfrmgameover.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace pulograd::testing {
namespace {

// Counts every mouse event that reaches any object of the program.
class MouseWatch : public QObject {
  public:
    int events = 0;
    MouseWatch() { qApp->installEventFilter(this); }
    ~MouseWatch() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            ++events;
            break;
        default:
            break;
        }
        return false;
    }
};

// The settings this test changes go back to none, so every test starts as a first start does.
void ForgetPlaySettings() {
    QSettings settings(QSettings::UserScope, QStringLiteral("Pulograd"),
                       QStringLiteral("Pulograd"));
    settings.remove(QStringLiteral("view"));
}

class KeyboardPlayTest : public ::testing::Test {
  protected:
    KeyboardPlayTest() {
        ForgetPlaySettings();
        window.reset();
        window = std::make_unique<QuickWindow>();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    ~KeyboardPlayTest() override {
        window.reset();
        ForgetPlaySettings();
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&window->Image(), key, modifiers);
    }

    // Green 1 on square 10 and 3 on square 20 can move a 4, and a red pawn stands on 24; green 2
    // waits in the yard and green 4 stands where a 4 takes it nowhere.
    void TwoCanMove() {
        // The first arrow lights yellow, top left; down from there is green.
        Press(Qt::Key_Down);
        Press(Qt::Key_Down);
        Press(Qt::Key_Return);
        Game& game = window->game();
        ASSERT_EQ(game.HumanColour, Green);
        const auto put = [this, &game](PlayerColour colour, std::int32_t number, PawnState state,
                                       std::int32_t square) {
            PawnRecord& pawn = game.tools.Pawn(colour, number);
            pawn.state = state;
            pawn.square = square;
            window->BoardView().DrawPawn(pawn, false);
        };
        put(Green, 1, Track, 10);
        put(Green, 3, Track, 20);
        put(Green, 4, HomeRow, 5);
        put(Red, 1, Track, 24);
        game.TurnPhase = 1;
        game.DieValue = 4;
        game.DieFace = 4;
        game.RefreshMoveMarks();
    }

    // A sprite's middle in board pixels.
    static QPoint Middle(const SpriteLayer& sprite) {
        return {(sprite.left + sprite.right) / 2, (sprite.top + sprite.bottom) / 2};
    }

    QPoint PawnMiddle(const PawnRecord& pawn) const {
        const BoardPoint spot = *PawnSpot(window->game().tools, pawn);
        return {spot.x + 15, spot.y + 15};
    }

    std::unique_ptr<QuickWindow> window;
};

TEST_F(KeyboardPlayTest, AWholeFourColourGameIsPlayedWithKeysAloneToItsGameOverWindow) {
    MouseWatch mice;
    Game& game = window->game();
    bool gameOverSeen = false;
    // The game-over window and the places after it are modal: keys close them, as a player
    // would, the places window with Esc, which starts no new game.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&gameOverSeen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* over = dynamic_cast<TfrmGameOver*>(modal)) {
            gameOverSeen = true;
            QTest::keyClick(over, Qt::Key_Return);
        } else if (auto* places = dynamic_cast<PlacesWindow*>(modal)) {
            QTest::keyClick(places, Qt::Key_Escape);
        }
    });
    closer.start();

    // Arrows walk the corners; Return picks blue, bottom right.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
        Press(key);
    }
    EXPECT_EQ(game.HighlightedColour(), Blue);
    Press(Qt::Key_Return);
    ASSERT_EQ(game.HumanColour, Blue);

    int selectionSteps = 0;
    int numberMoves = 0;
    QElapsedTimer clock;
    clock.start();
    for (int press = 0; press < 20000 && !game.GameOver && clock.elapsed() < 180000; ++press) {
        if (!game.HumanMoveDue()) {
            Press(press % 2 == 0 ? Qt::Key_Space : Qt::Key_Return);
            continue;
        }
        const std::int32_t before = game.SelectedPawn();
        switch (press % 5) {
        case 0:
            Press(Qt::Key_Tab);
            break;
        case 1:
            Press(Qt::Key_Right);
            break;
        case 2:
            Press(Qt::Key_Tab, Qt::ShiftModifier);
            break;
        case 3:
            Press(Qt::Key_Left);
            break;
        default:
            // Every other move by its number, the rest by Space or Return on the selection.
            if (++numberMoves % 2 == 0) {
                Press(static_cast<Qt::Key>(Qt::Key_0 + game.SelectedPawn()));
            } else {
                Press(numberMoves % 4 == 1 ? Qt::Key_Return : Qt::Key_Space);
            }
            continue;
        }
        selectionSteps += game.SelectedPawn() != before;
        // The selection only ever stands on a pawn that can move.
        ASSERT_TRUE(game.CanMove(game.tools.Pawn(Blue, game.SelectedPawn())));
    }
    // The game-over window came inside the last key press and closed with a key.
    QElapsedTimer wait;
    wait.start();
    while (!gameOverSeen && wait.elapsed() < 30000) {
        QTest::qWait(20);
    }
    EXPECT_TRUE(game.GameOver);
    EXPECT_TRUE(gameOverSeen);
    EXPECT_GT(selectionSteps, 0);
    EXPECT_GT(numberMoves, 0);
    EXPECT_EQ(mice.events, 0);
}

TEST_F(KeyboardPlayTest, TabStepsTheSelectionAndTheLandingWithoutMovingTheFocus) {
    TwoCanMove();
    Game& game = window->game();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(game.SelectedPawn(), 1);
    Press(Qt::Key_Tab);
    EXPECT_EQ(game.SelectedPawn(), 3);
    EXPECT_EQ(QApplication::focusWidget(), focused);

    // A ring on each movable pawn, the selection on green 3, its shadow and the burst on square
    // 24, where red 1 stands.
    const std::vector<SpriteLayer*>& marks = window->BoardView().MoveMarkSprites();
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(Middle(*marks[0]), PawnMiddle(game.tools.Pawn(Green, 1)));
    EXPECT_EQ(Middle(*marks[1]), PawnMiddle(game.tools.Pawn(Green, 3)));
    const TrackSpot target = game.tools.Geometry.TrackSpots[24];
    EXPECT_EQ(Middle(*marks[3]), QPoint(target.x + 15, target.y + 15));
    EXPECT_EQ(window->game().tools.Pawn(Red, 1).square, 24);

    // The computers play on at once after the move: the table is taken as the move settles.
    struct FirstSettle : GameObserver {
        const Game& game;
        std::optional<Tools> settled;
        explicit FirstSettle(const Game& watched) : game(watched) {}
        void MoveSettled() override {
            if (!settled) {
                settled = game.tools;
            }
        }
    } first(game);
    game.SetObserver(&first);
    Press(Qt::Key_Return);
    game.SetObserver(nullptr);
    ASSERT_TRUE(first.settled);
    EXPECT_EQ(first.settled->Pawn(Green, 3).square, 24);
    EXPECT_EQ(first.settled->Pawn(Red, 1).state, Yard);
    EXPECT_TRUE(window->BoardView().MoveMarkSprites().empty() || game.HumanMoveDue());
}

TEST_F(KeyboardPlayTest, APressOnAPawnThatCannotMoveShowsASignForAMomentAndNoMessage) {
    TwoCanMove();
    Game& game = window->game();
    const QPoint yardPawn = PawnMiddle(game.tools.Pawn(Green, 2));
    QTest::mouseClick(&window->Image(), Qt::LeftButton, Qt::NoModifier, yardPawn);
    const SpriteLayer* sign = window->BoardView().RefusedSprite();
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(Middle(*sign), yardPawn);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(game.tools.Pawn(Green, 2).state, Yard);
    QElapsedTimer wait;
    wait.start();
    while (window->BoardView().RefusedSprite() && wait.elapsed() < 30000) {
        QTest::qWait(20);
    }
    EXPECT_EQ(window->BoardView().RefusedSprite(), nullptr);
}

// Whether green's square shows in the middle of its yard on the unturned board: light there,
// where the yard itself is green.
bool GreensShapeShows(const QImage& board) {
    BoardGeometry geometry;
    geometry.BuildBoardGeometry(0);
    QPointF middle;
    for (std::size_t number = 1; number <= 4; ++number) {
        const BoardPoint spot = geometry.YardSpots[Green][number];
        middle += QPointF(spot.x + 15, spot.y + 15) / 4.0;
    }
    const double ratio = board.devicePixelRatio();
    const QRgb pixel =
        board.pixel(static_cast<int>(middle.x() * ratio), static_cast<int>(middle.y() * ratio));
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
}

TEST_F(KeyboardPlayTest, ColourMarksAreOnAtFirstStartSwitchOffAndAreKept) {
    QAction* marks = window->MenuItem("miColourMarks");
    ASSERT_TRUE(marks->isChecked());
    EXPECT_TRUE(GreensShapeShows(window->BoardView().BoardLayer()->image));
    marks->trigger();
    EXPECT_FALSE(marks->isChecked());
    EXPECT_FALSE(GreensShapeShows(window->BoardView().BoardLayer()->image));
    window.reset();
    window = std::make_unique<QuickWindow>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_FALSE(window->MenuItem("miColourMarks")->isChecked());
    EXPECT_FALSE(GreensShapeShows(window->BoardView().BoardLayer()->image));
    window->MenuItem("miColourMarks")->trigger();
    EXPECT_TRUE(GreensShapeShows(window->BoardView().BoardLayer()->image));
}

TEST_F(KeyboardPlayTest, ThePaceIsNormalAtFirstStartAndTheChosenOneIsKept) {
    EXPECT_TRUE(window->MenuItem("miNormalPace")->isChecked());
    EXPECT_EQ(window->game().Timing().walkStep, PaceFor(Pace::Normal).walkStep);
    for (const auto& [name, pace] :
         {std::pair{"miFast", Pace::Fast}, std::pair{"miSlow", Pace::Slow}}) {
        window->MenuItem(name)->trigger();
        EXPECT_EQ(window->game().Timing().settleWait, PaceFor(pace).settleWait);
        window.reset();
        window = std::make_unique<QuickWindow>();
        EXPECT_TRUE(window->MenuItem(name)->isChecked());
        EXPECT_EQ(window->game().Timing().settleWait, PaceFor(pace).settleWait);
    }
}

TEST_F(KeyboardPlayTest, KeysWalkTheMenusWhileTheMenuBarHasThem) {
    // Alt and a menu's letter opens it; the arrows then belong to the menu, not to the board.
    constexpr char16_t CyrillicEm = 0x041C;
    QTest::sendKeyEvent(QTest::Click, window.get(), static_cast<Qt::Key>(CyrillicEm),
                        QString(QChar(CyrillicEm)), Qt::AltModifier);
    QElapsedTimer wait;
    wait.start();
    while (!QApplication::activePopupWidget() && wait.elapsed() < 30000) {
        QTest::qWait(20);
    }
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    Press(Qt::Key_Right);
    EXPECT_EQ(window->game().HighlightedColour(), NoColour);
    QTest::keyClick(popup, Qt::Key_Escape);
}

} // namespace
} // namespace pulograd::testing

#include "app/tfrmmain.h"
#include "game/pawnspot.h"
#include "net/session/tnetwork.h"
#include "net/windows/tfrmchat.h"
#include "net/windows/tfrmclientsettings.h"
#include "net/windows/tfrmserversettings.h"
#include "players/computerplayer.h"
#include "tests/app/quickwindow.h"
#include "tests/net/loopback.h"
#include "tests/net/silencingproxy.h"
#include "tests/net/toolprocess.h"
#include "tests/net/widgetinput.h"
#include "tools/table/tabletrace.h"
#include "view/tfrmgameover.h"

#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

namespace pulograd::testing {
namespace {

const QString Loopback = QStringLiteral("127.0.0.1");
const QString LeaveQuestion = QStringLiteral("Наистина ли желаеш да станеш от масата?");
const QString NewGameQuestion = QStringLiteral("Сигурен ли си, че желаеш да започнеш нова игра?");

// The main window on a clock of its own that its pauses and animation frames move on, so that
// whole network games run without waiting.
class NetWindow : public TfrmMain {
  public:
    NetWindow() : TfrmMain(Pictures()) {}
    void Sleep(std::int32_t milliseconds) override { clock_ += std::max(0, milliseconds); }
    void ProcessEventsFor(std::int32_t milliseconds) override {
        clock_ += std::max(0, milliseconds);
        ProcessEvents();
    }
    std::int64_t Now() const override { return clock_; }
    void Advance(std::int64_t milliseconds) { clock_ += milliseconds; }

    TNetwork* Session() { return Table().Session(); }
    TfrmChat& Chat() {
        TfrmChat* chat = Table().Ui().Chat();
        if (!chat) {
            throw std::runtime_error("no chat window");
        }
        return *chat;
    }
    QString Memo() { return Find<QPlainTextEdit>(Chat(), "Memo").toPlainText(); }

  private:
    std::int64_t clock_ = 0;
};

// Opens a table on the host through the create-table dialog.
void OpenTable(NetWindow& host, const QString& player, const QString& table) {
    OnNextModal<TfrmServerSettings>([player, table](TfrmServerSettings& dialog) {
        Type(Find<QLineEdit>(dialog, "ePlayerName"), player);
        Type(Find<QLineEdit>(dialog, "eTableName"), table);
        Click(Find<QPushButton>(dialog, "btOk"));
    });
    host.MenuItem("miServer")->trigger();
}

// Shows the windows and opens a table on the host, on a port the system chose, where the guests
// will sit down. Returns that port, or 0 when no table opened.
std::uint16_t ShowAndOpenTable(NetWindow& host, std::initializer_list<NetWindow*> guests,
                               const QString& player, const QString& table) {
    host.Table().SetTablePort(0);
    host.show();
    for (NetWindow* guest : guests) {
        guest->show();
    }
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    for (NetWindow* guest : guests) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(guest));
    }
    OpenTable(host, player, table);
    if (!host.Session()) {
        return 0;
    }
    const std::uint16_t port = host.Session()->ListeningPort();
    for (NetWindow* guest : guests) {
        guest->Table().SetTablePort(port);
    }
    return port;
}

// Sits the guest down at a table through the join-table dialog.
void JoinTable(NetWindow& guest, const QString& player) {
    OnNextModal<TfrmClientSettings>([player](TfrmClientSettings& dialog) {
        // The dialog offers the last table sat at: what is typed replaces it.
        Clear(Find<QLineEdit>(dialog, "ePlayerName"));
        Clear(Find<QLineEdit>(dialog, "eTableAddr"));
        Type(Find<QLineEdit>(dialog, "ePlayerName"), player);
        Type(Find<QLineEdit>(dialog, "eTableAddr"), Loopback);
        Click(Find<QPushButton>(dialog, "btOk"));
    });
    guest.MenuItem("miClient")->trigger();
}

// The host gives a colour through the user list's popup: the user is selected, the popup opened
// with the right button and the item clicked.
void GiveColour(TfrmChat& chat, const QString& user, const char* item) {
    auto& list = Find<QListWidget>(chat, "List");
    const auto found = list.findItems(user, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    const QPoint place = list.visualItemRect(found.front()).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, place);
    RightClick(*list.viewport(), place);
    auto& popup = Find<QMenu>(chat, "pmColors");
    ASSERT_TRUE(popup.isVisible());
    QAction* action = popup.findChild<QAction*>(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr);
    QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(action).center());
}

// Answers the next question of the table.
void Answer(const QString& question, QMessageBox::StandardButton answer) {
    OnNextModal<QMessageBox>([question, answer](QMessageBox& box) {
        EXPECT_EQ(box.text(), question);
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        Click(*box.button(answer));
    });
}

void Say(TfrmChat& chat, const QString& text) {
    QLineEdit& edit = Find<QLineEdit>(chat, "Edit");
    Type(edit, text);
    QTest::keyClick(&edit, Qt::Key_Return);
}

class TableSessionTest : public ::testing::Test {
  protected:
    NetWindow window;
    // The port the table listens on once it is open: one the system chose.
    std::uint16_t port = 0;

    void SetUp() override {
        window.Table().SetTablePort(port);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // A local game with the player on green, its die thrown.
    void StartLocalGame() {
        window.game().ImageMouseDown(false, 100, 450);
        QTest::mouseClick(&window.Image(), Qt::LeftButton, {}, QPoint(275, 275));
        ASSERT_EQ(window.game().ColourToMove, window.game().HumanColour);
    }

    // Whether the command opened a dialog; any that opened is cancelled.
    bool OpensADialog(const char* command) {
        bool opened = false;
        QTimer::singleShot(0, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        window.MenuItem(command)->trigger();
        EXPECT_TRUE(RunQueuedEvents());
        return opened;
    }
};

TEST_F(TableSessionTest, NeitherCommandActsWhileAComputerColourOrThePlayersOwnMoveIsUnderWay) {
    StartLocalGame();
    Game& game = window.game();
    const PlayerColour human = game.HumanColour;
    for (const auto& [colourToMove, busy] :
         {std::pair{NextColour(human), false}, std::pair{human, true}}) {
        game.PutColourToMove(colourToMove);
        game.PutHumanBusy(busy);
        for (const char* command : {"miServer", "miClient"}) {
            EXPECT_FALSE(OpensADialog(command)) << command;
            EXPECT_EQ(window.Session(), nullptr);
        }
    }
    game.PutColourToMove(human);
    game.PutHumanBusy(false);
}

TEST_F(TableSessionTest, CancellingEitherDialogLeavesTheLocalGameAndTheMenuAsTheyWere) {
    StartLocalGame();
    const Game& game = window.game();
    const PlayerColour human = game.HumanColour;
    const auto pawns = game.tools.Pawns;
    OnNextModal<TfrmServerSettings>(
        [](TfrmServerSettings& dialog) { Click(Find<QPushButton>(dialog, "btCancel")); });
    window.MenuItem("miServer")->trigger();
    OnNextModal<TfrmClientSettings>(
        [](TfrmClientSettings& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    window.MenuItem("miClient")->trigger();
    EXPECT_EQ(window.Session(), nullptr);
    EXPECT_TRUE(window.NetworkMenu()->isEnabled());
    EXPECT_EQ(game.ColourToMove, human);
    EXPECT_EQ(game.tools.Pawns, pawns);
    EXPECT_TRUE(window.StatusLabel().isVisible());
}

TEST_F(TableSessionTest, ATableThatCannotListenIsReportedAndTheLocalGameGoesOn) {
    StartLocalGame();
    const RawListener taken;
    window.Table().SetTablePort(taken.Port());
    OnNextModal<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.text(), QStringLiteral("Не е възможно създаването на маса. Провери си "
                                             "настройките на мрежата!"));
        box.accept();
    });
    OpenTable(window, QStringLiteral("Иван"), QStringLiteral("Маса"));
    EXPECT_EQ(window.Session(), nullptr);
    EXPECT_TRUE(window.NetworkMenu()->isEnabled());
    EXPECT_EQ(window.game().ColourToMove, window.game().HumanColour);
}

TEST_F(TableSessionTest, OpeningATableEndsTheLocalGameAndLeavingItHandsTheGameBack) {
    StartLocalGame();
    OpenTable(window, QStringLiteral("Иван+"), QStringLiteral("Вечерна;"));
    ASSERT_NE(window.Session(), nullptr);
    port = window.Session()->ListeningPort();
    ASSERT_NE(port, 0);
    EXPECT_EQ(window.Session()->NetworkMode(), 1);
    EXPECT_FALSE(window.NetworkMenu()->isEnabled());
    EXPECT_EQ(window.game().ColourToMove, NetworkColour);
    EXPECT_FALSE(window.StatusLabel().isVisible());
    TfrmChat& chat = window.Chat();
    EXPECT_TRUE(chat.isVisible());
    EXPECT_EQ(chat.windowTitle(), QStringLiteral("Вечерна (Иван)"));
    EXPECT_TRUE(window.Memo().endsWith(QStringLiteral("Създадена е маса Вечерна от Иван")));

    // The leave question: No keeps the table and its window, Yes leaves it.
    Answer(LeaveQuestion, QMessageBox::No);
    chat.close();
    ASSERT_NE(window.Session(), nullptr);
    EXPECT_TRUE(chat.isVisible());
    Answer(LeaveQuestion, QMessageBox::Yes);
    chat.close();
    ASSERT_TRUE(WaitFor([&] { return window.Session() == nullptr; }));
    EXPECT_EQ(window.Table().Ui().Chat(), nullptr);
    EXPECT_TRUE(window.NetworkMenu()->isEnabled());
    EXPECT_EQ(window.game().ColourToMove, NoColour);
    EXPECT_TRUE(window.StatusLabel().isVisible());
    EXPECT_EQ(window.StatusLabel().text(), QStringLiteral("Избери си цвят!"));
    // The port is free again.
    RawSocket late = RawSocket::Connect(port);
    EXPECT_TRUE(WaitFor([&] { return late.PeerClosed(); }));
}

TEST_F(TableSessionTest, ClosingTheHostsWindowAsksAndNoKeepsTheTableTheGameAndEveryWindow) {
    OpenTable(window, QStringLiteral("Иван"), QStringLiteral("Маса"));
    ASSERT_NE(window.Session(), nullptr);
    port = window.Session()->ListeningPort();
    RawSocket guest = RawSocket::Connect(port);
    ASSERT_TRUE(WaitFor([&] { return !guest.Receive().isEmpty(); }));
    guest.Send("Connect me+guest");
    ASSERT_TRUE(WaitFor([&] { return window.Session()->Users().UserCount == 2; }));
    window.Session()->ColourClick(2, Yellow);
    Answer(QStringLiteral("Сигурен ли си, че желаеш да започнеш нова игра?"), QMessageBox::Yes);
    window.Session()->NewGameClick();
    ASSERT_TRUE(RunQueuedEvents());
    ASSERT_TRUE(IsColour(window.Session()->GameStatus()));

    Answer(LeaveQuestion, QMessageBox::No);
    window.close();
    ASSERT_TRUE(RunQueuedEvents());
    EXPECT_TRUE(window.isVisible());
    ASSERT_NE(window.Session(), nullptr);
    EXPECT_EQ(window.Session()->NetworkMode(), 1);
    EXPECT_EQ(window.Session()->Users().UserCount, 2);
    EXPECT_TRUE(IsColour(window.Session()->GameStatus()));
    EXPECT_TRUE(window.Chat().isVisible());
    EXPECT_FALSE(guest.PeerClosed());

    Answer(LeaveQuestion, QMessageBox::Yes);
    window.close();
    EXPECT_FALSE(window.isVisible());
    ASSERT_TRUE(WaitFor([&] { return window.Session() == nullptr; }));
    EXPECT_TRUE(WaitFor([&] { return guest.PeerClosed(); }));
}

TEST_F(TableSessionTest, TheBossKeyLeavesTheTableAndEndsAtOnceKeepingNothing) {
    OpenTable(window, QStringLiteral("Иван"), QStringLiteral("Маса"));
    ASSERT_NE(window.Session(), nullptr);
    port = window.Session()->ListeningPort();
    RawSocket guest = RawSocket::Connect(port);
    ASSERT_TRUE(WaitFor([&] { return !guest.Receive().isEmpty(); }));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Session(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(window.Files().AutosavePath()));
    EXPECT_TRUE(WaitFor([&] { return guest.PeerClosed(); }));
}

// A table's host played by hand over a raw socket.
class RawHost {
  public:
    RawListener listener;
    RawSocket socket;

    // Sits `window` down at this table under `name`, holding `colour`. The host's record tells
    // the table's seconds for a move when `moveSeconds` is not 0; without them the guest knows of
    // no time limit.
    void Seat(NetWindow& window, const QString& name, PlayerColour colour,
              std::uint16_t moveSeconds = 0) {
        window.Table().SetTablePort(listener.Port());
        OnNextModal<TfrmClientSettings>(
            [this, name, colour, moveSeconds](TfrmClientSettings& dialog) {
                Clear(Find<QLineEdit>(dialog, "ePlayerName"));
                Clear(Find<QLineEdit>(dialog, "eTableAddr"));
                Type(Find<QLineEdit>(dialog, "ePlayerName"), name);
                Type(Find<QLineEdit>(dialog, "eTableAddr"), Loopback);
                Click(Find<QPushButton>(dialog, "btOk"));
                ASSERT_TRUE(WaitFor([&] { return (socket = listener.Accept()).Valid(); }));
                socket.Send(WriteGreeting());
                const QByteArray request = WriteJoinRequest(name);
                QByteArray received;
                ASSERT_TRUE(WaitFor([&] {
                    received += socket.Receive();
                    return received.size() >= request.size();
                }));
                ASSERT_EQ(received, request);
                UserTable users;
                users.UserCount = 2;
                users.Users[0].SetNameText(QStringLiteral("Домакин"));
                users.Users[0].IsTableHost = 1;
                users.Users[0].MoveSeconds = moveSeconds;
                users.Users[1].SetNameText(name);
                users.Users[1].Colour = colour;
                socket.Send(WriteAccepted(QStringLiteral("Маса")) + WriteUsersInfo(users));
            });
        window.MenuItem("miClient")->trigger();
    }
};

TEST_F(TableSessionTest, TheBossKeyAtAGuestsTurnKeepsNothingThoughTheGameWasHandedBack) {
    RawHost host;
    host.Seat(window, QStringLiteral("Гост"), Yellow);
    ASSERT_NE(window.Session(), nullptr);
    ASSERT_EQ(window.game().HumanColour, Yellow);
    // The game runs and the guest's colour is about to throw.
    host.socket.Send(WriteGameStatus(Yellow) + WritePlayerStatus(0));
    ASSERT_TRUE(WaitFor([&] { return window.Session()->GameStatus() == Yellow; }));
    const QString autosave = QString::fromStdString(window.Files().AutosavePath());
    QFile::remove(autosave);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Session(), nullptr);
    // Leaving handed the running game back, so there was a position that could have been kept.
    EXPECT_FALSE(window.game().CurrentSnapshot.Empty());
    EXPECT_FALSE(QFile::exists(autosave));
    EXPECT_TRUE(WaitFor([&] { return host.socket.PeerClosed(); }));
}

TEST(TableSessionWindowTest, AWindowDestroyedAtATableClosesItWithoutPlayingOn) {
    RawHost host;
    auto window = std::make_unique<NetWindow>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    host.Seat(*window, QStringLiteral("Гост"), Yellow);
    ASSERT_NE(window->Session(), nullptr);
    // A computer colour is to throw when the window goes.
    host.socket.Send(WriteGameStatus(Red) + WritePlayerStatus(0));
    ASSERT_TRUE(WaitFor([&] { return window->Session()->GameStatus() == Red; }));
    window.reset();
    EXPECT_TRUE(WaitFor([&] { return host.socket.PeerClosed(); }));
}

TEST_F(TableSessionTest, AGuestWhoseColourMustMoveIsToldMestiRemindedByTheChimeAndHeardMoving) {
    std::vector<std::int32_t> cues;
    window.BoardView().onCue = [&cues](std::int32_t cue, bool) { cues.push_back(cue); };
    const auto chimes = [&cues] { return std::count(cues.begin(), cues.end(), 4); };
    const auto prompted = [this] {
        return window.StatusLabel().isVisible() && window.StatusLabel().text() == "Мести!";
    };
    RawHost host;
    host.Seat(window, QStringLiteral("Гост"), Yellow);
    ASSERT_NE(window.Session(), nullptr);
    // Another colour's throw is no prompt.
    host.socket.Send(WriteGameStatus(Red) + WritePlayerStatus(0) + WriteZar(2) +
                     WritePlayerStatus(0));
    // Yellow throws a six and must move.
    host.socket.Send(WriteGameStatus(Yellow) + WritePlayerStatus(0) + WriteZar(6) +
                     WritePlayerStatus(1));
    ASSERT_TRUE(WaitFor([&] { return window.Session()->PlayerStatus() == 1; }));
    ASSERT_TRUE(WaitFor(prompted));
    EXPECT_EQ(chimes(), 0);

    // The prompt's tick puts "Мести!" back on a cleared status line: a tick has run once it is
    // back, and with it whatever chime was due.
    const auto afterATick = [&] {
        window.SetStatusText({});
        return WaitFor(prompted);
    };
    // The chime once the first reminder is due, then only after the longer wait.
    window.Advance(Game::FirstReminderAfter);
    ASSERT_TRUE(afterATick());
    EXPECT_EQ(chimes(), 0);
    window.Advance(1);
    ASSERT_TRUE(WaitFor([&] { return chimes() == 1; }));
    window.Advance(Game::FirstReminderAfter + 1);
    ASSERT_TRUE(afterATick());
    EXPECT_EQ(chimes(), 1);
    window.Advance(Game::ReminderGrowth);
    ASSERT_TRUE(WaitFor([&] { return chimes() == 2; }));

    // The pause shows over the prompt and holds the chime; after it the reminder starts afresh.
    window.MenuItem("miPause")->trigger();
    ASSERT_TRUE(window.game().Paused);
    EXPECT_EQ(window.StatusLabel().text(), "Пауза!");
    window.Advance(10 * Game::ReminderGrowth);
    // Timers fire in the order they fall due: once this one has, so has the prompt's tick.
    QTimer longerThanATick;
    longerThanATick.setSingleShot(true);
    longerThanATick.start(500);
    ASSERT_TRUE(WaitFor([&] { return !longerThanATick.isActive(); }));
    EXPECT_EQ(window.StatusLabel().text(), "Пауза!");
    EXPECT_EQ(chimes(), 2);
    window.MenuItem("miPause")->trigger();
    ASSERT_FALSE(window.game().Paused);
    ASSERT_TRUE(afterATick());
    EXPECT_EQ(chimes(), 2);
    window.Advance(Game::FirstReminderAfter + 1);
    ASSERT_TRUE(WaitFor([&] { return chimes() == 3; }));

    // The pawn the player presses goes to the host, and the turn passing on ends the prompt.
    const std::int32_t pick = ChooseComputerPawn(window.game().tools, Yellow, 6);
    window.game().PawnMouseDown(pick, true);
    QByteArray request;
    ASSERT_TRUE(WaitFor([&] {
        request += host.socket.Receive();
        return request.contains(WriteMove(Yellow, pick));
    }));
    host.socket.Send(WriteMove(Yellow, pick) + WriteGameStatus(Yellow) + WritePlayerStatus(0));
    ASSERT_TRUE(WaitFor([&] { return !prompted(); }));
    EXPECT_EQ(window.game().tools.Pawn(Yellow, pick).state, Track);
    const auto chimed = chimes();
    window.Advance(10 * Game::ReminderGrowth);
    host.socket.Send(WriteChat(QStringLiteral("Домакин"), QStringLiteral("край")));
    ASSERT_TRUE(WaitFor([&] { return window.Memo().endsWith(QStringLiteral("Домакин> край")); }));
    EXPECT_EQ(chimes(), chimed);
}

TEST_F(TableSessionTest, AtATableTheKeysSelectAndMoveTheLocalSeatsPawnAndTheMarksFollow) {
    RawHost host;
    host.Seat(window, QStringLiteral("Гост"), Yellow);
    ASSERT_NE(window.Session(), nullptr);
    // Yellow throws a six: every pawn may enter, each is marked and the first is selected.
    host.socket.Send(WriteGameStatus(Yellow) + WritePlayerStatus(0) + WriteZar(6) +
                     WritePlayerStatus(1));
    Game& game = window.game();
    ASSERT_TRUE(WaitFor([&] { return game.HumanMoveDue() && game.SelectedPawn() == 1; }));
    EXPECT_EQ(window.BoardView().MoveMarkSprites().size(), 4u + 2u);
    // Tab twice and Return: pawn 3's move goes to the host.
    QTest::keyClick(&window.Image(), Qt::Key_Tab);
    QTest::keyClick(&window.Image(), Qt::Key_Tab);
    EXPECT_EQ(game.SelectedPawn(), 3);
    QTest::keyClick(&window.Image(), Qt::Key_Return);
    QByteArray request;
    ASSERT_TRUE(WaitFor([&] {
        request += host.socket.Receive();
        return request.contains(WriteMove(Yellow, 3));
    }));
    // The move made and yellow to throw again, the marks go.
    host.socket.Send(WriteMove(Yellow, 3) + WriteGameStatus(Yellow) + WritePlayerStatus(0));
    ASSERT_TRUE(WaitFor([&] { return window.BoardView().MoveMarkSprites().empty(); }));
    EXPECT_EQ(game.tools.Pawn(Yellow, 3).state, Track);
    EXPECT_EQ(game.SelectedPawn(), 0);
}

TEST_F(TableSessionTest, TheLastTenSecondsOfTheHostsTimeForAMoveCountDownOnTheStatusLine) {
    RawHost host;
    host.Seat(window, QStringLiteral("Гост"), Yellow, 12);
    ASSERT_NE(window.Session(), nullptr);
    ASSERT_EQ(window.Session()->MoveSeconds(), 12);
    const auto shows = [this](const QString& text) {
        return WaitFor([&] {
            return window.StatusLabel().isVisible() && window.StatusLabel().text() == text;
        });
    };
    host.socket.Send(WriteGameStatus(Yellow) + WritePlayerStatus(0) + WriteZar(6) +
                     WritePlayerStatus(1));
    ASSERT_TRUE(shows(QStringLiteral("Мести!")));
    // Milliseconds on from the last step, and what the status line then shows.
    const std::pair<std::int64_t, const char*> steps[] = {
        {1999, "Мести!"},     {1, "Мести! (10)"}, {2001, "Мести! (8)"}, {999, "Мести! (7)"},
        {6999, "Мести! (1)"}, {1, "Мести! (0)"},  {8000, "Мести! (0)"},
    };
    for (const auto& [advance, text] : steps) {
        window.Advance(advance);
        EXPECT_TRUE(shows(QString::fromUtf8(text)))
            << text << " shows " << window.StatusLabel().text().toStdString();
    }
    // The next move due has the whole time again.
    host.socket.Send(WriteMove(Yellow, 1) + WriteGameStatus(Yellow) + WritePlayerStatus(0) +
                     WriteZar(3) + WritePlayerStatus(1));
    ASSERT_TRUE(WaitFor([&] { return window.game().tools.Pawn(Yellow, 1).state == Track; }));
    ASSERT_TRUE(shows(QStringLiteral("Мести!")));
    window.Advance(5000);
    EXPECT_TRUE(shows(QStringLiteral("Мести! (7)")));
}

TEST_F(TableSessionTest, AnotherPersonsMoveCountsDownWithTheirNameAndTheHostsPauseHoldsIt) {
    RawHost host;
    host.Seat(window, QStringLiteral("Гост"), Yellow, 12);
    ASSERT_NE(window.Session(), nullptr);
    const auto shows = [this](const QString& text) {
        return WaitFor([&] {
            return window.StatusLabel().isVisible() && window.StatusLabel().text() == text;
        });
    };
    UserTable users = window.Session()->Users();
    users.Users[2].SetNameText(QStringLiteral("Мария"));
    users.Users[2].Colour = Green;
    users.UserCount = 3;
    host.socket.Send(WriteUsersInfo(users));
    // Green's throw makes Мария's move due: every seat counts her time down.
    host.socket.Send(WriteGameStatus(Green) + WritePlayerStatus(0) + WriteZar(6) +
                     WritePlayerStatus(1));
    ASSERT_TRUE(shows(QStringLiteral("Чакаме Мария (Зелен): 12 с")));
    // The turn light stands by green's die corner, as the board shows it.
    const SpriteLayer* light = window.BoardView().TurnLightSprite();
    ASSERT_NE(light, nullptr);
    const BoardPoint greenDie = window.game().tools.Geometry.DieSpots[Green];
    EXPECT_EQ((light->left + light->right) / 2, greenDie.x + 17);
    EXPECT_EQ((light->top + light->bottom) / 2, greenDie.y + 17);
    window.Advance(4500);
    ASSERT_TRUE(shows(QStringLiteral("Чакаме Мария (Зелен): 8 с")));

    // The host pauses the table: the board shows the pause, the guest's F12 cannot lift it, and
    // the count stands still until the table goes on.
    host.socket.Send(WritePause(true));
    ASSERT_TRUE(WaitFor([&] { return window.game().Paused; }));
    EXPECT_EQ(window.StatusLabel().text(), QStringLiteral("Пауза!"));
    EXPECT_TRUE(window.MenuItem("miPause")->isChecked());
    window.MenuItem("miPause")->trigger();
    EXPECT_TRUE(window.game().Paused);
    EXPECT_TRUE(window.MenuItem("miPause")->isChecked());
    window.Advance(60000);
    host.socket.Send(WritePause(false));
    ASSERT_TRUE(WaitFor([&] { return !window.game().Paused; }));
    EXPECT_FALSE(window.MenuItem("miPause")->isChecked());
    ASSERT_TRUE(shows(QStringLiteral("Чакаме Мария (Зелен): 8 с")));
    window.Advance(8000);
    ASSERT_TRUE(shows(QStringLiteral("Чакаме Мария (Зелен): 0 с")));

    // Her move made, the turn passes and the status line empties; the die lines went to the
    // game's course, not the chat.
    host.socket.Send(WriteMove(Green, 1) + WriteGameStatus(Green) + WritePlayerStatus(0));
    ASSERT_TRUE(WaitFor([&] { return !window.StatusLabel().isVisible(); }));
    // A pause while nobody must move shows on the status line too, and goes with the pause.
    host.socket.Send(WritePause(true));
    ASSERT_TRUE(shows(QStringLiteral("Пауза!")));
    host.socket.Send(WritePause(false));
    ASSERT_TRUE(WaitFor([&] { return !window.StatusLabel().isVisible(); }));
    EXPECT_FALSE(window.Memo().contains(QStringLiteral("Proc: ")));
    // The window closes at the guest's own turn, so the game it is handed back waits for a press.
    host.socket.Send(WriteGameStatus(Yellow) + WritePlayerStatus(0));
    ASSERT_TRUE(WaitFor([&] { return window.Session()->GameStatus() == Yellow; }));
    EXPECT_EQ(Find<QPlainTextEdit>(window.Chat(), "PlayLog").toPlainText(),
              QStringLiteral("Proc: 6"));
}

TEST_F(TableSessionTest, AHostLeavingMidGameIsToldAndTheGuestsGameGoesOnFromThatThrow) {
    std::ostringstream trace;
    TableTrace observer(window.game(), trace);
    window.game().SetObserver(&observer);
    const auto forget = qScopeGuard([this] { window.game().SetObserver(nullptr); });
    struct Case {
        const char* name;
        QByteArray play;
        // How the game goes on once it is the guest's own.
        std::string next;
    };
    const QByteArray redThrowsThree = WriteGameStatus(Red) + WritePlayerStatus(0) + WriteZar(3);
    for (const Case& c : {
             // Red entered a pawn on a six, then threw a three: the pawn moves with it.
             Case{"a colour that must move",
                  WriteGameStatus(Red) + WritePlayerStatus(0) + WriteZar(6) + WritePlayerStatus(1) +
                      WriteMove(Red, 1) + redThrowsThree + WritePlayerStatus(1),
                  "move 1 1\n"},
             // A host that says Red must move with nothing out: Red throws anew.
             Case{"a colour with nothing to move", redThrowsThree + WritePlayerStatus(1),
                  "throw 1 "},
         }) {
        SCOPED_TRACE(c.name);
        RawHost host;
        host.Seat(window, QStringLiteral("Гост"), Yellow);
        ASSERT_NE(window.Session(), nullptr);
        host.socket.Send(c.play);
        ASSERT_TRUE(WaitFor([&] {
            return window.Session()->PlayerStatus() == 1 && !window.Session()->Busy() &&
                   window.game().DieValue == 3;
        }));
        const PawnRecord before = window.game().tools.Pawn(Red, 1);
        const auto atTheLoss = trace.str().size();

        // The host goes away: the guest is told, leaves the table, and the game is its own.
        bool told = false;
        OnNextModal<QMessageBox>([&told](QMessageBox& box) {
            told = box.text() == QStringLiteral("Връзката с масата се разпадна!");
            box.accept();
        });
        host.socket.Close();
        ASSERT_TRUE(WaitFor([&] { return window.Session() == nullptr; }));
        EXPECT_TRUE(told);
        EXPECT_EQ(window.Table().Ui().Chat(), nullptr);
        EXPECT_TRUE(window.NetworkMenu()->isEnabled());
        // The computer plays on until the turn comes round to the player.
        ASSERT_TRUE(WaitFor([&] { return window.game().ColourToMove == Yellow; }));
        EXPECT_TRUE(trace.str().substr(atTheLoss).starts_with(c.next)) << trace.str();
        if (before.state == Track) {
            EXPECT_EQ(window.game().tools.Pawn(Red, 1).square, before.square + 3);
        }
        EXPECT_EQ(window.StatusLabel().text(), "Хвърляй!");
    }
}

// The game-over picture a window shows at a table, while it shows.
TfrmGameOver* ShownGameOver(NetWindow& window) {
    for (auto* over : window.findChildren<TfrmGameOver*>()) {
        if (over->isVisible()) {
            return over;
        }
    }
    return nullptr;
}

// Plays a network game on the windows as their players would: presses one of the local seat's
// movable pawns where it shows on the board whenever the seat must move, and dismisses the
// game-over picture unless told to leave it open. It runs from a timer, so it also acts inside
// the game's own event loops.
class TablePlayers {
  public:
    explicit TablePlayers(std::vector<NetWindow*> windows, bool closePictures = true)
        : windows_(std::move(windows)) {
        // A press may run a long chain in which the game-over picture opens: the picture is
        // looked for by a timer of its own, which is not busy then.
        presser_.setInterval(2);
        QObject::connect(&presser_, &QTimer::timeout, [this] {
            for (NetWindow* window : windows_) {
                PressAMovablePawn(*window);
            }
        });
        presser_.start();
        closer_.setInterval(10);
        QObject::connect(&closer_, &QTimer::timeout, [this] {
            for (NetWindow* window : windows_) {
                if (TfrmGameOver* over = ShownGameOver(*window)) {
                    QTest::keyClick(over, Qt::Key_Return);
                }
            }
        });
        if (closePictures) {
            closer_.start();
        }
    }

    std::int32_t presses = 0;
    // The presses on each window's board, in the order the windows were given.
    std::map<const NetWindow*, std::int32_t> pressesOn;
    // Whether a window whose seat must move may press now; always, unless set.
    std::function<bool(NetWindow&)> MayPress;

  private:
    void PressAMovablePawn(NetWindow& window) {
        const Game& game = window.game();
        const TNetwork* session = window.Session();
        if (!session || session->Busy() || game.GameOver || !IsColour(game.HumanColour) ||
            session->GameStatus() != game.HumanColour || session->PlayerStatus() != 1 ||
            (MayPress && !MayPress(window))) {
            return;
        }
        for (std::int32_t number = 1; number <= 4; ++number) {
            const PawnRecord& pawn = game.tools.Pawn(game.HumanColour, number);
            const SpriteLayer* sprite = window.BoardView().Sprite(pawn.sprite);
            if (!game.CanMove(pawn) || !sprite) {
                continue;
            }
            // A point of the pawn that no other sprite covers.
            for (int y = sprite->top + 2; y < sprite->bottom - 1; y += 3) {
                for (int x = sprite->left + 2; x < sprite->right - 1; x += 3) {
                    const QPointF point(x, y);
                    if (window.Image().LayerAt(point) == sprite &&
                        SpriteView::Hits(*sprite, point)) {
                        ++presses;
                        ++pressesOn[&window];
                        QTest::mouseClick(&window.Image(), Qt::LeftButton, {},
                                          (point * window.Image().Scale()).toPoint());
                        return;
                    }
                }
            }
        }
    }

    std::vector<NetWindow*> windows_;
    QTimer presser_;
    QTimer closer_;
};

// The pawns as the table's game left them: every colour's standing and every pawn's place. Each
// seat numbers the ring from its own start square, so a pawn on the ring is told by its walk
// from its colour's start square, which is the same on every seat.
std::vector<std::int32_t> Board(const Game& game) {
    std::vector<std::int32_t> board;
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        board.push_back(game.tools.Status(colour));
        for (std::int32_t number = 1; number <= 4; ++number) {
            const PawnRecord& pawn = game.tools.Pawn(colour, number);
            board.push_back(pawn.state);
            board.push_back(pawn.state == Track
                                ? (pawn.square - game.tools.StartSquare(colour) + 56) % 56
                                : pawn.square);
        }
    }
    return board;
}

TEST(NetworkGameTest, AHostAndAGuestJoinChatGetColoursAndPlayAWholeGameByPressingPawns) {
    NetWindow host;
    NetWindow guest;
    const QString hostName = QStringLiteral("Иван");
    const QString guestName = QStringLiteral("Мария");
    ASSERT_NE(ShowAndOpenTable(host, {&guest}, hostName, QStringLiteral("Вечерна")), 0);
    JoinTable(guest, guestName);
    ASSERT_NE(guest.Session(), nullptr);
    EXPECT_EQ(guest.Session()->NetworkMode(), 2);
    EXPECT_FALSE(guest.NetworkMenu()->isEnabled());
    EXPECT_EQ(guest.Chat().windowTitle(), QStringLiteral("Вечерна (Мария)"));
    EXPECT_TRUE(guest.Chat().IsGuestForm());
    EXPECT_TRUE(guest.Memo().endsWith(QStringLiteral("Сядаш на маса Вечерна, създадена от Иван")));
    ASSERT_TRUE(WaitFor([&] { return Find<QListWidget>(host.Chat(), "List").count() == 2; }));

    // Colours through the host's popup; a colour given again moves, "Кибик" takes it away, and
    // the host's own colour follows its name.
    TfrmChat& chat = host.Chat();
    GiveColour(chat, guestName, "mi2");
    ASSERT_TRUE(WaitFor([&] { return guest.game().HumanColour == Yellow; }));
    // Taking a guest's colour is asked about first.
    Answer(QStringLiteral("Цвят „Жълт“ е на Мария. Наистина ли желаеш да го дадеш на Иван?"),
           QMessageBox::Yes);
    GiveColour(chat, hostName, "mi2");
    EXPECT_EQ(host.game().HumanColour, Yellow);
    ASSERT_TRUE(WaitFor([&] { return guest.game().HumanColour == NoColour; }));
    GiveColour(chat, hostName, "N2");
    EXPECT_EQ(host.game().HumanColour, NoColour);
    GiveColour(chat, guestName, "mi2");
    GiveColour(chat, hostName, "mi1");
    EXPECT_EQ(host.game().HumanColour, Red);
    ASSERT_TRUE(WaitFor([&] { return guest.game().HumanColour == Yellow; }));
    ASSERT_TRUE(WaitFor([&] {
        const auto& list = Find<QListWidget>(guest.Chat(), "List");
        return list.count() == 2 && !list.item(0)->icon().isNull();
    }));

    // Chat both ways: the host's own line without a space, received lines with one.
    Say(guest.Chat(), QStringLiteral("Здравей+те;"));
    ASSERT_TRUE(WaitFor([&] { return host.Memo().endsWith(QStringLiteral("Мария> Здравейте")); }));
    Say(chat, QStringLiteral("Добре дошла"));
    EXPECT_TRUE(host.Memo().endsWith(QStringLiteral("Иван>Добре дошла")));
    ASSERT_TRUE(
        WaitFor([&] { return guest.Memo().endsWith(QStringLiteral("Иван> Добре дошла")); }));

    // The new-game question: No changes nothing, Yes starts the game.
    auto& newGame = Find<QToolButton>(chat, "btNewGame");
    Answer(NewGameQuestion, QMessageBox::No);
    Click(newGame);
    EXPECT_EQ(host.Session()->GameStatus(), -1);
    TablePlayers players({&host, &guest});
    const PlayerRecord recordBefore = host.Record().Read();
    Answer(NewGameQuestion, QMessageBox::Yes);
    Click(newGame);
    ASSERT_TRUE(WaitFor(
        [&] {
            return host.game().GameOver && guest.game().GameOver &&
                   !QApplication::activeModalWidget() && !host.Session()->InUse() &&
                   !guest.Session()->InUse() && !guest.Session()->Busy();
        },
        600s));
    EXPECT_GT(players.presses, 10);
    EXPECT_EQ(Board(guest.game()), Board(host.game()));
    std::int32_t finished = 0;
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        finished += host.game().tools.Status(colour) > 0;
    }
    EXPECT_GE(finished, 2);
    // A game at a table is not one against the computer: the player's record stays as it was.
    EXPECT_EQ(host.Record().Read(), recordBefore);
    // The chat shows people's lines and the table's notices; the die lines went to the game's
    // course on each seat.
    EXPECT_FALSE(host.Memo().contains(QStringLiteral("Send: ")));
    EXPECT_FALSE(guest.Memo().contains(QStringLiteral("Proc: ")));
    EXPECT_TRUE(Find<QPlainTextEdit>(host.Chat(), "PlayLog")
                    .toPlainText()
                    .startsWith(QStringLiteral("Send: ")));
    EXPECT_TRUE(Find<QPlainTextEdit>(guest.Chat(), "PlayLog")
                    .toPlainText()
                    .startsWith(QStringLiteral("Proc: ")));

    // The guest leaves; the host's table tells it and goes on.
    Answer(LeaveQuestion, QMessageBox::Yes);
    guest.Chat().close();
    ASSERT_TRUE(WaitFor([&] { return guest.Session() == nullptr; }));
    ASSERT_TRUE(
        WaitFor([&] { return host.Memo().endsWith(QStringLiteral("Мария става от масата.")); }));
    EXPECT_TRUE(guest.NetworkMenu()->isEnabled());
    EXPECT_NE(host.Session(), nullptr);
}

// What one window showed of whose turn it is while a table played: each status line seen, how
// often, and how often the turn light stood by the die of the colour that line named. The status
// line follows the table on a short timer, so it may lag a turn by a moment; while the window's
// own table says the colour it names must move, the light must stand by that colour's die.
struct TurnsSeen {
    std::map<QString, std::int32_t> lines;
    std::map<QString, std::int32_t> lightAgreed;
    QStringList wrong;
    std::int32_t lightAwayWhileDue = 0;
};

TEST(NetworkGameTest, TwoWindowsAndAToolGuestPlayAWholeGameAndEverySeatShowsWhoseTurnItIs) {
    NetWindow host;
    NetWindow guest;
    const QString hostName = QStringLiteral("Иван");
    const QString guestName = QStringLiteral("Мария");
    const QString toolName = QStringLiteral("Петър");
    const std::uint16_t port =
        ShowAndOpenTable(host, {&guest}, hostName, QStringLiteral("Вечерна"));
    ASSERT_NE(port, 0);
    JoinTable(guest, guestName);
    ASSERT_NE(guest.Session(), nullptr);
    // The tool's seat thinks a while over each move, so every window has time to show it.
    ToolProcess tool(QStringLiteral(PULOGRAD_TABLE_TOOL),
                     {"join", "--name", toolName, "--address", Loopback, "--port",
                      QString::number(port), "--think", "100", "--trace"});
    ASSERT_TRUE(WaitFor([&] {
        return Find<QListWidget>(host.Chat(), "List").count() == 3 || tool.Ended();
    })) << tool.Report();
    TfrmChat& chat = host.Chat();
    GiveColour(chat, hostName, "mi1");
    GiveColour(chat, guestName, "mi2");
    GiveColour(chat, toolName, "mi3");
    ASSERT_TRUE(WaitFor([&] {
        return guest.game().HumanColour == Yellow && tool.LineAfter("colour 3").has_value();
    })) << tool.Report();
    const std::map<QString, QString> holders{{QString::fromUtf8("Червен"), hostName},
                                             {QString::fromUtf8("Жълт"), guestName},
                                             {QString::fromUtf8("Зелен"), toolName}};
    const std::map<QString, PlayerColour> colours{{QString::fromUtf8("Червен"), Red},
                                                  {QString::fromUtf8("Жълт"), Yellow},
                                                  {QString::fromUtf8("Зелен"), Green},
                                                  {QString::fromUtf8("Син"), Blue}};

    // Every millisecond or so each window's status line and turn light are read; a window's own
    // seat waits to press until its "Мести!" was seen and a moment has passed (or two seconds).
    const QRegularExpression waiting(QString::fromUtf8("^Чакаме (.+) \\((\\S+)\\): \\d+ с$"));
    std::map<const NetWindow*, TurnsSeen> seen;
    std::map<const NetWindow*, bool> promptSeen;
    std::map<const NetWindow*, QElapsedTimer> dueSince;
    std::int32_t samples = 0;
    QStringList dieLines;
    const auto lightBy = [](NetWindow& window, PlayerColour colour) {
        const SpriteLayer* light = window.BoardView().TurnLightSprite();
        const BoardPoint die = window.game().tools.Geometry.DieSpots[colour];
        return light && (light->left + light->right) / 2 == die.x + 17 &&
               (light->top + light->bottom) / 2 == die.y + 17;
    };
    QTimer sampler;
    sampler.setInterval(1);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        ++samples;
        for (NetWindow* window : {&host, &guest}) {
            if (!window->Session() || window->game().GameOver) {
                continue;
            }
            const QLabel& label = window->StatusLabel();
            if (!label.isVisible() || label.text().isEmpty()) {
                continue;
            }
            const QString text = label.text();
            TurnsSeen& turns = seen[window];
            const TNetwork& table = *window->Session();
            const auto dueNow = [&](PlayerColour colour) {
                return table.GameStatus() == colour && table.PlayerStatus() == 1;
            };
            const QRegularExpressionMatch match = waiting.match(text);
            if (text.startsWith(QString::fromUtf8("Мести!"))) {
                const PlayerColour own = window->game().HumanColour;
                ++turns.lines[QString::fromUtf8("Мести!")];
                turns.lightAgreed[QString::fromUtf8("Мести!")] += lightBy(*window, own);
                turns.lightAwayWhileDue += dueNow(own) && !lightBy(*window, own);
                promptSeen[window] = true;
            } else if (match.hasMatch()) {
                const auto holder = holders.find(match.captured(2));
                const QString own = window == &host ? hostName : guestName;
                if (holder == holders.end() || holder->second != match.captured(1) ||
                    match.captured(1) == own) {
                    turns.wrong.push_back(text);
                    continue;
                }
                const QString line = match.captured(1) + QLatin1Char(' ') + match.captured(2);
                const PlayerColour named = colours.at(match.captured(2));
                ++turns.lines[line];
                turns.lightAgreed[line] += lightBy(*window, named);
                turns.lightAwayWhileDue += dueNow(named) && !lightBy(*window, named);
            } else if (text != QString::fromUtf8("Пауза!")) {
                turns.wrong.push_back(text);
            }
            if (samples % 200 == 0) {
                const QString memo = window->Memo();
                if (memo.contains(QStringLiteral("Send: ")) ||
                    memo.contains(QStringLiteral("Proc: "))) {
                    dieLines.push_back(memo.right(200));
                }
            }
        }
    });
    TablePlayers players({&host, &guest});
    players.MayPress = [&](NetWindow& window) {
        if (!dueSince[&window].isValid()) {
            dueSince[&window].start();
        }
        // A moment for the other window to show this seat's countdown too.
        const qint64 waited = dueSince[&window].elapsed();
        if ((!promptSeen[&window] || waited < 80) && waited < 2000) {
            return false;
        }
        promptSeen[&window] = false;
        dueSince[&window].invalidate();
        return true;
    };
    sampler.start();
    Answer(NewGameQuestion, QMessageBox::Yes);
    Click(Find<QToolButton>(chat, "btNewGame"));
    ASSERT_TRUE(WaitFor(
        [&] {
            return host.game().GameOver && guest.game().GameOver &&
                   !QApplication::activeModalWidget() && !host.Session()->InUse() &&
                   !guest.Session()->InUse() && !guest.Session()->Busy();
        },
        200s))
        << tool.Report();
    ASSERT_TRUE(WaitFor([&] { return tool.Ended(); }, 100s)) << tool.Report();
    sampler.stop();
    EXPECT_EQ(tool.Code(), 0) << tool.Report();
    EXPECT_EQ(Board(guest.game()), Board(host.game()));
    EXPECT_TRUE(tool.OutText().contains(QStringLiteral("\nend "))) << tool.Report();

    // Each window showed its own prompt and the countdown of both other people, by name and
    // colour, with the turn light by that colour's die; nothing else, and no die line in the chat.
    const std::map<const NetWindow*, QStringList> expected{
        {&host,
         {QString::fromUtf8("Мести!"), guestName + QString::fromUtf8(" Жълт"),
          toolName + QString::fromUtf8(" Зелен")}},
        {&guest,
         {QString::fromUtf8("Мести!"), hostName + QString::fromUtf8(" Червен"),
          toolName + QString::fromUtf8(" Зелен")}}};
    for (const auto& [window, lines] : expected) {
        const TurnsSeen& turns = seen[window];
        const char* which = window == &host ? "host" : "guest";
        EXPECT_TRUE(turns.wrong.isEmpty())
            << which << ": " << turns.wrong.join(" | ").toStdString();
        EXPECT_EQ(turns.lightAwayWhileDue, 0) << which;
        for (const QString& line : lines) {
            const auto count = turns.lines.find(line);
            EXPECT_TRUE(count != turns.lines.end() && count->second > 0)
                << which << " never showed " << line.toStdString();
            const auto agreed = turns.lightAgreed.find(line);
            EXPECT_TRUE(agreed != turns.lightAgreed.end() && agreed->second > 0)
                << which << "'s turn light never stood by " << line.toStdString();
        }
        std::cout << which << " window:";
        for (const auto& [line, count] : turns.lines) {
            std::cout << " [" << line.toStdString() << "] " << count << " times, light agreed "
                      << turns.lightAgreed.at(line) << ";";
        }
        std::cout << " light elsewhere while due " << turns.lightAwayWhileDue << std::endl;
    }
    EXPECT_TRUE(dieLines.isEmpty()) << dieLines.join(" | ").toStdString();
    for (NetWindow* window : {&host, &guest}) {
        const QString memo = window->Memo();
        EXPECT_FALSE(memo.contains(QStringLiteral("Send: ")) ||
                     memo.contains(QStringLiteral("Proc: ")));
    }
}

// The position a window's board shows, as a trace's "pos" line.
QString ShownPosition(const Game& game) {
    std::ostringstream line;
    TableTrace(game, line).MoveSettled();
    return QString::fromStdString(line.str()).trimmed();
}

QStringList ToolLines(const ToolProcess& tool, const QString& prefix) {
    QStringList found;
    for (const QString& line : tool.OutText().split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix)) {
            found.push_back(line);
        }
    }
    return found;
}

TEST(NetworkGameTest, AGuestWindowWhoseLinkDroppedIsBackInItsSeatWhenANewWindowSitsDown) {
    constexpr int Repeats = 20;
    std::vector<qint64> times;
    for (int repeat = 0; repeat < Repeats; ++repeat) {
        SCOPED_TRACE(repeat);
        ToolProcess host(QStringLiteral(PULOGRAD_TABLE_TOOL),
                         {"host", "--name", "host", "--table", "t", "--port", "0", "--colour", "1",
                          "--give", QStringLiteral("Мария=2"), "--start-with", "2", "--seed",
                          QString::number(40 + repeat), "--trace"});
        std::optional<QByteArray> port;
        ASSERT_TRUE(WaitFor([&] { return (port = host.LineAfter("port ")) || host.Ended(); }))
            << host.Report();
        ASSERT_TRUE(port) << host.Report();
        SilencingProxy proxy(static_cast<std::uint16_t>(port->toUInt()), 300s);
        const QString back = QStringLiteral("Мария се върна на масата.");
        {
            NetWindow first;
            first.Table().SetTablePort(proxy.Port());
            first.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
            JoinTable(first, QStringLiteral("Мария"));
            ASSERT_NE(first.Session(), nullptr);
            TablePlayers players({&first});
            ASSERT_TRUE(WaitFor([&] {
                return ToolLines(host, QStringLiteral("move 2 ")).size() >= 2 || host.Ended();
            })) << host.Report();
            ASSERT_FALSE(host.Ended()) << host.Report();
            // The link goes silent both ways, then the window goes with its program; the host
            // hears of neither.
            ASSERT_EQ(proxy.SilenceAll(), 1u);
        }
        NetWindow second;
        second.Table().SetTablePort(proxy.Port());
        second.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
        QElapsedTimer sincePress;
        sincePress.start();
        JoinTable(second, QStringLiteral("Мария"));
        ASSERT_NE(second.Session(), nullptr);
        const auto seated = [&] {
            return second.Session() && second.game().HumanColour == Yellow &&
                   second.Memo().contains(back) &&
                   ToolLines(host, QStringLiteral("pos ")).contains(ShownPosition(second.game()));
        };
        ASSERT_TRUE(WaitFor([&] { return seated() || host.Ended(); })) << host.Report();
        ASSERT_TRUE(seated()) << host.Report();
        times.push_back(sincePress.elapsed());
        // It plays yellow on: a move of its own reaches the host, none made by the host's computer.
        const qsizetype movesBefore = ToolLines(host, QStringLiteral("move 2 ")).size();
        TablePlayers players({&second});
        ASSERT_TRUE(WaitFor([&] {
            return ToolLines(host, QStringLiteral("move 2 ")).size() > movesBefore || host.Ended();
        })) << host.Report();
        EXPECT_TRUE(ToolLines(host, QStringLiteral("deadline ")).isEmpty()) << host.Report();
        EXPECT_EQ(host.OutText().count(back), 1) << host.Report();
        host.Stop();
    }
    std::sort(times.begin(), times.end());
    std::cout << "a guest window back in its seat after a dropped link, from pressing \"Седни\", "
                 "over "
              << times.size() << " restarts: median " << times[times.size() / 2] << " ms, max "
              << times.back() << " ms" << std::endl;
}

TEST(NetworkGameTest, TheHostsF12PausesEverySeatWhileTheTableWaitsForAGuestAndF12GoesOn) {
    NetWindow host;
    NetWindow guest;
    ASSERT_NE(ShowAndOpenTable(host, {&guest}, QStringLiteral("Иван"), QStringLiteral("Маса")), 0);
    JoinTable(guest, QStringLiteral("Мария"));
    ASSERT_NE(guest.Session(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return Find<QListWidget>(host.Chat(), "List").count() == 2; }));
    GiveColour(host.Chat(), QStringLiteral("Мария"), "mi2");
    ASSERT_TRUE(WaitFor([&] { return guest.game().HumanColour == Yellow; }));
    Answer(NewGameQuestion, QMessageBox::Yes);
    Click(Find<QToolButton>(host.Chat(), "btNewGame"));

    // The host's computer plays the other colours until Мария must move; she does not yet.
    const auto statusOf = [](NetWindow& window) {
        return window.StatusLabel().isVisible() ? window.StatusLabel().text() : QString();
    };
    const QString waiting = QStringLiteral("Чакаме Мария (Жълт): 30 с");
    ASSERT_TRUE(WaitFor([&] { return statusOf(host) == waiting; }, 120s))
        << statusOf(host).toStdString();
    ASSERT_TRUE(WaitFor([&] { return statusOf(guest) == QStringLiteral("Мести!"); }));

    host.MenuItem("miPause")->trigger();
    for (NetWindow* window : {&host, &guest}) {
        ASSERT_TRUE(WaitFor([&] { return window->game().Paused; }));
        EXPECT_EQ(statusOf(*window), QStringLiteral("Пауза!"));
        ASSERT_TRUE(WaitFor([&] {
            return window->Memo().endsWith(QString::fromUtf8("Домакинът спря играта за малко."));
        }));
    }
    // A paused board takes no press: her move waits for the table.
    const std::int32_t pick = ChooseComputerPawn(guest.game().tools, Yellow, guest.game().DieValue);
    guest.game().PawnMouseDown(pick, true);
    host.Advance(100000);
    guest.Advance(100000);
    EXPECT_EQ(host.Session()->GameStatus(), Yellow);
    EXPECT_EQ(host.Session()->PlayerStatus(), 1);

    host.MenuItem("miPause")->trigger();
    for (NetWindow* window : {&host, &guest}) {
        ASSERT_TRUE(WaitFor([&] { return !window->game().Paused; }));
    }
    ASSERT_TRUE(WaitFor([&] { return statusOf(host) == waiting; })) << statusOf(host).toStdString();
    guest.game().PawnMouseDown(pick, true);
    ASSERT_TRUE(WaitFor([&] { return host.game().tools.Pawn(Yellow, pick).state == Track; }));
}

// Whether every pawn sprite of the window stands where its pawn's place is on that window's board.
bool ShowsItsPosition(NetWindow& window) {
    const Game& game = window.game();
    for (const PawnRecord& pawn : game.tools.Pawns) {
        const SpriteLayer* sprite = window.BoardView().Sprite(pawn.sprite);
        const std::optional<BoardPoint> spot = PawnSpot(game.tools, pawn);
        if (!sprite || !spot || sprite->left != spot->x || sprite->top != spot->y) {
            return false;
        }
    }
    const SpriteLayer* die = window.BoardView().DieSprite();
    const BoardPoint dieSpot =
        game.tools.Geometry.DieSpots[static_cast<std::size_t>(game.DieOwner)];
    return IsColour(game.DieOwner) && die && die->left == dieSpot.x && die->top == dieSpot.y;
}

TEST(NetworkGameTest, AGuestWindowThatSitsDownMidGameShowsThePositionAndPlaysTheColourItIsGiven) {
    NetWindow host;
    NetWindow guest;
    NetWindow late;
    ASSERT_NE(
        ShowAndOpenTable(host, {&guest, &late}, QStringLiteral("Иван"), QStringLiteral("Вечерна")),
        0);
    JoinTable(guest, QStringLiteral("Мария"));
    ASSERT_NE(guest.Session(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return Find<QListWidget>(host.Chat(), "List").count() == 2; }));
    TfrmChat& chat = host.Chat();
    GiveColour(chat, QStringLiteral("Иван"), "mi1");
    GiveColour(chat, QStringLiteral("Мария"), "mi2");
    ASSERT_TRUE(WaitFor([&] { return guest.game().HumanColour == Yellow; }));

    // The game runs a while, then stops at a move a person must make.
    {
        TablePlayers players({&host, &guest});
        Answer(NewGameQuestion, QMessageBox::Yes);
        Click(Find<QToolButton>(chat, "btNewGame"));
        ASSERT_TRUE(WaitFor([&] { return players.presses >= 12; }, 300s));
    }
    const auto waitsForAPerson = [&] {
        const TNetwork* session = host.Session();
        return session->PlayerStatus() == 1 && !session->Busy() && !session->InUse() &&
               session->HeldByPerson(session->GameStatus()) && !guest.Session()->Busy() &&
               !guest.Session()->InUse() &&
               guest.Session()->GameStatus() == session->GameStatus() &&
               guest.Session()->PlayerStatus() == 1;
    };
    ASSERT_TRUE(WaitFor(waitsForAPerson));
    ASSERT_FALSE(host.game().GameOver);

    // The newcomer's board shows the host's position at once, as an onlooker's.
    JoinTable(late, QStringLiteral("Петър"));
    ASSERT_NE(late.Session(), nullptr);
    EXPECT_EQ(Board(late.game()), Board(host.game()));
    EXPECT_EQ(late.game().DieFace, host.game().DieFace);
    EXPECT_EQ(late.game().DieOwner, host.game().DieOwner);
    EXPECT_EQ(late.game().BoardRotation, 0);
    EXPECT_TRUE(ShowsItsPosition(late));
    EXPECT_EQ(late.Session()->GameStatus(), host.Session()->GameStatus());

    // Given blue in the middle of the game, its board turns to blue and its pawns take presses.
    ASSERT_TRUE(WaitFor([&] { return Find<QListWidget>(chat, "List").count() == 3; }));
    GiveColour(chat, QStringLiteral("Петър"), "mi4");
    ASSERT_TRUE(WaitFor([&] { return late.game().HumanColour == Blue; }));
    ASSERT_TRUE(WaitFor([&] { return late.game().BoardRotation == BoardRotationFor(Blue); }));
    EXPECT_TRUE(ShowsItsPosition(late));
    EXPECT_EQ(Board(late.game()), Board(host.game()));

    std::ostringstream trace;
    TableTrace observer(late.game(), trace);
    late.game().SetObserver(&observer);
    const auto forget = qScopeGuard([&late] { late.game().SetObserver(nullptr); });
    TablePlayers players({&host, &guest, &late});
    ASSERT_TRUE(WaitFor(
        [&] {
            return host.game().GameOver && guest.game().GameOver && late.game().GameOver &&
                   !QApplication::activeModalWidget() && !host.Session()->InUse() &&
                   !guest.Session()->InUse() && !late.Session()->InUse();
        },
        600s));
    EXPECT_NE(trace.str().find("move 4 "), std::string::npos);
    EXPECT_EQ(Board(late.game()), Board(host.game()));
    EXPECT_EQ(Board(guest.game()), Board(host.game()));
}

TEST(NetworkGameTest, AGameOverPictureLeftOpenGoesWhenTheHostStartsANewGameAndHoldsUpNothing) {
    NetWindow host;
    NetWindow guest;
    ASSERT_NE(ShowAndOpenTable(host, {&guest}, QStringLiteral("Иван"), QStringLiteral("Вечерна")),
              0);
    JoinTable(guest, QStringLiteral("Мария"));
    ASSERT_NE(guest.Session(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return Find<QListWidget>(host.Chat(), "List").count() == 2; }));
    TfrmChat& chat = host.Chat();
    GiveColour(chat, QStringLiteral("Иван"), "mi1");
    GiveColour(chat, QStringLiteral("Мария"), "mi2");
    ASSERT_TRUE(WaitFor([&] { return guest.game().HumanColour == Yellow; }));

    // Nobody dismisses the pictures: both seats' pictures stay open once the game is over.
    TablePlayers players({&host, &guest}, false);
    Answer(NewGameQuestion, QMessageBox::Yes);
    Click(Find<QToolButton>(chat, "btNewGame"));
    ASSERT_TRUE(WaitFor(
        [&] {
            return host.game().GameOver && guest.game().GameOver && ShownGameOver(host) &&
                   ShownGameOver(guest) && !host.Session()->InUse() && !guest.Session()->InUse() &&
                   !guest.Session()->Busy();
        },
        600s));
    // The pictures hold up neither window: no modal window stands in the way of the table.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The host starts the next game with its own picture still open; both pictures go, and the
    // guest's board takes the new game and its presses.
    const std::int32_t guestPressesBefore = players.pressesOn[&guest];
    Answer(NewGameQuestion, QMessageBox::Yes);
    Click(Find<QToolButton>(chat, "btNewGame"));
    ASSERT_TRUE(WaitFor([&] { return !ShownGameOver(host) && !ShownGameOver(guest); }));
    ASSERT_TRUE(WaitFor(
        [&] {
            return !guest.game().GameOver && players.pressesOn[&guest] > guestPressesBefore + 2;
        },
        300s));
    EXPECT_EQ(guest.game().HumanColour, Yellow);
    EXPECT_FALSE(host.game().GameOver);
    // The windows go only once the new game is over and no call of either session runs.
    ASSERT_TRUE(WaitFor(
        [&] {
            return host.game().GameOver && guest.game().GameOver && !host.Session()->InUse() &&
                   !guest.Session()->InUse() && !guest.Session()->Busy();
        },
        600s));
}

} // namespace
} // namespace pulograd::testing

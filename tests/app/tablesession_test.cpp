#include "app/tfrmmain.h"
#include "net/session/tnetwork.h"
#include "net/windows/tfrmchat.h"
#include "net/windows/tfrmclientsettings.h"
#include "net/windows/tfrmserversettings.h"
#include "tests/net/loopback.h"
#include "tests/net/widgetinput.h"
#include "view/tfrmgameover.h"

#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>
#include <memory>

namespace pulograd::testing {
namespace {

const QString Loopback = QStringLiteral("127.0.0.1");
const QString LeaveQuestion = QStringLiteral("Наистина ли желаеш да станеш от масата?");
const QString NewGameQuestion = QStringLiteral("Сигурен ли си, че желаеш да започнеш нова игра?");

const ProgramPictures& Pictures() {
    static const ProgramPictures pictures = DrawProgramPictures();
    return pictures;
}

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

// Sits the guest down at a table through the join-table dialog.
void JoinTable(NetWindow& guest, const QString& player) {
    OnNextModal<TfrmClientSettings>([player](TfrmClientSettings& dialog) {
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
        game.ColourToMove = colourToMove;
        game.HumanBusy = busy;
        for (const char* command : {"miServer", "miClient"}) {
            EXPECT_FALSE(OpensADialog(command)) << command;
            EXPECT_EQ(window.Session(), nullptr);
        }
    }
    game.ColourToMove = human;
    game.HumanBusy = false;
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

// Plays a network game on the windows as their players would: presses one of the local seat's
// movable pawns where it shows on the board whenever the seat must move, and dismisses the
// game-over picture. It runs from a timer, so it also acts inside the game's own event loops.
class TablePlayers {
  public:
    explicit TablePlayers(std::vector<NetWindow*> windows) : windows_(std::move(windows)) {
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
        QObject::connect(&closer_, &QTimer::timeout, [] {
            if (auto* over = dynamic_cast<TfrmGameOver*>(QApplication::activeModalWidget())) {
                QTest::keyClick(over, Qt::Key_Return);
            }
        });
        closer_.start();
    }

    std::int32_t presses = 0;

  private:
    void PressAMovablePawn(NetWindow& window) {
        const Game& game = window.game();
        const TNetwork* session = window.Session();
        if (!session || session->Busy() || game.GameOver || !IsColour(game.HumanColour) ||
            session->GameStatus() != game.HumanColour || session->PlayerStatus() != 1) {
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
    host.Table().SetTablePort(0);
    for (NetWindow* window : {&host, &guest}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    const QString hostName = QStringLiteral("Иван");
    const QString guestName = QStringLiteral("Мария");

    OpenTable(host, hostName, QStringLiteral("Вечерна"));
    ASSERT_NE(host.Session(), nullptr);
    guest.Table().SetTablePort(host.Session()->ListeningPort());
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

    // The guest leaves; the host's table tells it and goes on.
    Answer(LeaveQuestion, QMessageBox::Yes);
    guest.Chat().close();
    ASSERT_TRUE(WaitFor([&] { return guest.Session() == nullptr; }));
    ASSERT_TRUE(
        WaitFor([&] { return host.Memo().endsWith(QStringLiteral("Мария става от масата.")); }));
    EXPECT_TRUE(guest.NetworkMenu()->isEnabled());
    EXPECT_NE(host.Session(), nullptr);
}

} // namespace
} // namespace pulograd::testing

/*
 * Drives the Qt side of a table session through real widgets: the create and join dialogs, the
 * chat window, questions and messages. A modal call blocks its caller, so a test first leaves a
 * handler with OnNextModal, then makes the call; the handler fills in and closes the dialog, and
 * the call's return value is checked afterwards. The join test also plays the host by hand over a
 * loopback socket. The chat window is not modal, so its tests act on it directly through ui.Chat()
 * and hear back through the callbacks set on ui.
 */
#include "loopback.h"
#include "net/session/tablejoin.h"
#include "net/sockets/simpletcpclient.h"
#include "net/windows/qttableui.h"
#include "net/windows/tfrmchat.h"
#include "net/windows/tfrmclientsettings.h"
#include "net/windows/tfrmserversettings.h"
#include "widgetinput.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace pulograd::testing {
namespace {

// Each test gets a fresh main window and a ui built on it, so callbacks, the join port and an open
// chat window don't carry over to the next test.
class QtTableUiTest : public ::testing::Test {
  protected:
    QWidget mainWindow;
    // Declared after mainWindow because it takes its address: it is built second and destroyed
    // first.
    QtTableUi ui{&mainWindow};

    void SetUp() override {
        // Small and at the left, so that the screen has room beside it.
        mainWindow.setGeometry(0, 0, 300, 300);
        mainWindow.show();
        // The tests compare frame positions and send input, which needs a window that is really on
        // the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    }
};

TEST_F(QtTableUiTest, TheCreateDialogGivesTheNamesOrNothingWhenCancelled) {
    OnNextModal<TfrmServerSettings>([](TfrmServerSettings& dialog) {
        Type(Find<QLineEdit>(dialog, "ePlayerName"), QStringLiteral("Иван"));
        Type(Find<QLineEdit>(dialog, "eTableName"), QStringLiteral("Вечерна"));
        Click(Find<QPushButton>(dialog, "btOk"));
    });
    const std::optional<TableSettings> settings = ui.AskTableSettings();
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->PlayerName, QStringLiteral("Иван"));
    EXPECT_EQ(settings->TableName, QStringLiteral("Вечерна"));
    // The port field was left alone, so the dialog's own default comes back.
    EXPECT_EQ(settings->Port, TablePort);

    // The port typed is the one the table opens on.
    OnNextModal<TfrmServerSettings>([](TfrmServerSettings& dialog) {
        Type(Find<QLineEdit>(dialog, "ePlayerName"), QStringLiteral("Иван"));
        Type(Find<QLineEdit>(dialog, "eTableName"), QStringLiteral("Вечерна"));
        // The field already holds the default port; without clearing it the typed digits would be
        // added to those.
        Clear(Find<QLineEdit>(dialog, "ePort"));
        Type(Find<QLineEdit>(dialog, "ePort"), QStringLiteral("50123"));
        Click(Find<QPushButton>(dialog, "btOk"));
    });
    EXPECT_EQ(ui.AskTableSettings()->Port, 50123);

    OnNextModal<TfrmServerSettings>(
        [](TfrmServerSettings& dialog) { Click(Find<QPushButton>(dialog, "btCancel")); });
    EXPECT_FALSE(ui.AskTableSettings().has_value());
}

TEST_F(QtTableUiTest, TheJoinDialogJoinsOnTheGivenPortOrGivesUp) {
    RawListener listener;
    TSimpleTCPClient client;
    TableJoin join(client);
    // The listener's port is picked by the system, so the dialog has to be told it before it
    // opens.
    ui.joinPort = listener.Port();
    OnNextModal<TfrmClientSettings>([&listener, &client](TfrmClientSettings& dialog) {
        Type(Find<QLineEdit>(dialog, "ePlayerName"), QStringLiteral("Гост"));
        Type(Find<QLineEdit>(dialog, "eTableAddr"), QStringLiteral("127.0.0.1"));
        Click(Find<QPushButton>(dialog, "btOk"));
        RawSocket host;
        // WaitFor keeps processing events, so the client's connection can progress in this same
        // thread while the handler waits. Accept gives an invalid socket until a connection is
        // there.
        ASSERT_TRUE(WaitFor([&] { return (host = listener.Accept()).Valid(); }));
        host.Send(WriteGreeting());
        // The client's join request is only awaited, not parsed; any byte after the greeting
        // counts as the answer.
        ASSERT_TRUE(WaitFor([&] { return !host.Receive().isEmpty(); }));
        UserTable table;
        table.UserCount = 1;
        table.Users[0].SetNameText(QStringLiteral("Гост"));
        // Both replies go out in one Send, so the client may find them in a single read.
        host.Send(WriteAccepted(QStringLiteral("Маса")) + WriteUsersInfo(table));
        ASSERT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
        // Disconnects the client while the host's socket is still open; that socket is local and
        // closes when the handler returns.
        client.SetConnected(false);
    });
    EXPECT_TRUE(ui.JoinTable(join));
    EXPECT_EQ(join.JoinedTableName(), QStringLiteral("Маса"));

    OnNextModal<TfrmClientSettings>(
        [](TfrmClientSettings& dialog) { Click(Find<QPushButton>(dialog, "btCancel")); });
    EXPECT_FALSE(ui.JoinTable(join));
}

TEST_F(QtTableUiTest, TheChatWindowShowsTheTableAndPassesOnWhatThePlayerDoes) {
    QString line;
    int newGames = 0;
    ui.OnChatLine = [&line](const QString& text) { line = text; };
    ui.OnNewGameClick = [&newGames] { ++newGames; };
    ui.ShowChat(QStringLiteral("Маса (Иван)"), true);
    TfrmChat* chat = ui.Chat();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chat));
    EXPECT_EQ(chat->windowTitle(), QStringLiteral("Маса (Иван)"));
    EXPECT_FALSE(chat->IsGuestForm());
    // right() is the last column inside the frame: for a frame 300 wide at 0 it is 299, so the
    // chat passes from 300 on, beside the board without overlap.
    EXPECT_GT(chat->frameGeometry().left(), mainWindow.frameGeometry().right());
    EXPECT_EQ(chat->frameGeometry().top(), mainWindow.frameGeometry().top());

    ui.AddLine(QStringLiteral("Създадена е маса Маса от Иван"));
    EXPECT_EQ(Find<QPlainTextEdit>(*chat, "Memo").toPlainText(),
              QStringLiteral("Създадена е маса Маса от Иван"));
    UserTable table;
    table.UserCount = 1;
    table.Users[0].SetNameText(QStringLiteral("Иван"));
    ui.RefreshUserList(table);
    EXPECT_EQ(Find<QListWidget>(*chat, "List").count(), 1);

    QLineEdit& edit = Find<QLineEdit>(*chat, "Edit");
    Type(edit, QStringLiteral("здрасти"));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(line, QStringLiteral("здрасти"));
    Click(Find<QToolButton>(*chat, "btNewGame"));
    EXPECT_EQ(newGames, 1);
}

TEST_F(QtTableUiTest, TheChatWindowGoesLeftOfTheBoardWhenTheRightHasNoRoom) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Puts the board against the right edge. On a screen 1920 wide starting at 0, right() is 1919,
    // and a frame of 300 lands on 1619 to 1918.
    mainWindow.move(screen.right() - mainWindow.frameGeometry().width(), 0);
    ui.ShowChat(QStringLiteral("Маса (Иван)"), true);
    ASSERT_NE(ui.Chat(), nullptr);
    EXPECT_LT(ui.Chat()->frameGeometry().right(), mainWindow.frameGeometry().left());
    EXPECT_TRUE(screen.contains(ui.Chat()->frameGeometry()));
}

TEST_F(QtTableUiTest, AGuestsChatWindowHasTheGuestsForm) {
    ui.ShowChat(QStringLiteral("Маса (Гост)"), false);
    ASSERT_NE(ui.Chat(), nullptr);
    EXPECT_TRUE(ui.Chat()->IsGuestForm());
}

TEST_F(QtTableUiTest, LeavingFromTheChatWindowsCloseEndsTheWindowSafely) {
    int asked = 0;
    // The first attempt to close is turned down by doing nothing, so the window stays. The second
    // calls CloseChat from within the window's own close handling, when deleting it at once would
    // pull it from under the running code.
    ui.OnChatClose = [this, &asked] {
        ++asked;
        if (asked == 2) {
            ui.CloseChat();
        }
    };
    ui.ShowChat(QStringLiteral("Маса (Иван)"), true);
    // A QPointer becomes null when its object is deleted, so the test can tell a hidden window
    // from a destroyed one.
    const QPointer<TfrmChat> chat = ui.Chat();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(chat.data()));
    chat->close();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(chat->isVisible());
    chat->close();
    EXPECT_EQ(asked, 2);
    // The ui has let go of the window already, yet the object still exists and can be asked
    // whether it is visible.
    EXPECT_EQ(ui.Chat(), nullptr);
    EXPECT_FALSE(chat->isVisible());
    // Deferred deletions wait for the event loop, which this test doesn't return to, so they are
    // delivered here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chat.isNull());
    // Lines for a window that has gone go nowhere.
    ui.AddLine(QStringLiteral("още"));
}

TEST_F(QtTableUiTest, QuestionsAreWarningsAnsweredWithYesOrNo) {
    for (const bool yes : {true, false}) {
        OnNextModal<QMessageBox>([yes](QMessageBox& box) {
            EXPECT_EQ(box.icon(), QMessageBox::Warning);
            EXPECT_EQ(box.text(), QStringLiteral("Наистина ли желаеш да станеш от масата?"));
            EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("Да"));
            EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("Не"));
            Click(*box.button(yes ? QMessageBox::Yes : QMessageBox::No));
        });
        EXPECT_EQ(ui.Ask(QStringLiteral("Наистина ли желаеш да станеш от масата?")), yes);
    }
    OnNextModal<QMessageBox>([](QMessageBox& box) {
        EXPECT_EQ(box.text(), QStringLiteral("Връзката с масата се разпадна!"));
        box.accept();
    });
    ui.ShowMessage(QStringLiteral("Връзката с масата се разпадна!"));
}

// The host's window tells where guests find the table: the addresses in one selectable line,
// each with the port to copy in the tooltip.
TEST_F(QtTableUiTest, TheHostsWindowShowsItsAddressesAndPort) {
    ui.ShowChat(QStringLiteral("Маса (Иван)"), true);
    ui.ShowTableAddress({QStringLiteral("192.168.1.5"), QStringLiteral("2001:db8::5")}, 46600);
    // The reference is kept through the later calls, so the same label must be updated, not
    // replaced.
    const QLabel& line = Find<QLabel>(*ui.Chat(), "lAddress");
    EXPECT_TRUE(line.isVisible());
    EXPECT_EQ(line.text(), QStringLiteral("Порт 46600, адреси 192.168.1.5, 2001:db8::5"));
    EXPECT_TRUE(line.textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(line.toolTip().contains(QStringLiteral("192.168.1.5:46600")));
    // An IPv6 address has colons of its own, so brackets set it apart from the port.
    EXPECT_TRUE(line.toolTip().contains(QStringLiteral("[2001:db8::5]:46600")));
    // It never widens the window: a long list is cut at its edge.
    const int width = ui.Chat()->minimumSizeHint().width();
    // Twelve addresses of 35 or 36 characters make a line of over 400, far more than the two
    // above.
    QStringList many;
    for (int i = 0; i < 12; ++i) {
        many.push_back(QStringLiteral("2001:db8:aaaa:bbbb:cccc:dddd:eeee:%1").arg(i));
    }
    ui.ShowTableAddress(many, 46600);
    EXPECT_EQ(ui.Chat()->minimumSizeHint().width(), width);
    ui.ShowTableAddress({QStringLiteral("10.0.0.3")}, 46512);
    // A single address takes the singular word, where two took the plural.
    EXPECT_EQ(line.text(), QStringLiteral("Порт 46512, адрес 10.0.0.3"));
    ui.ShowTableAddress({}, 46512);
    EXPECT_EQ(line.text(), QStringLiteral("Порт 46512; машината няма адрес в мрежа."));
    ui.CloseChat();
}

} // namespace
} // namespace pulograd::testing

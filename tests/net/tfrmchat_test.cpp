/*
 * Shows a real chat window before each test, drives it with simulated mouse and keyboard input,
 * and checks its widgets and the callbacks it fires. The fixture finds child widgets by object
 * name and turns two callbacks into records: sent lines go to one vector, colour choices to
 * another. Tests compare those records or the widgets' own state after using the click helpers or
 * calling the window directly. SetUp seats three users, and the tests that click users rely on
 * those seats and their order.
 */
#include "net/windows/colourmarks.h"
#include "net/windows/tfrmchat.h"
#include "widgetinput.h"

#include <QApplication>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <utility>
#include <vector>

namespace pulograd::testing {
namespace {

struct Seat {
    const char* name;
    PlayerColour colour;
};

// Fills the table in seat order, so the first seat lands in Users[0] and is marked as host. The
// tests count places from one: the first seat is place 1. The index is not checked, so the seats
// must fit in Users.
UserTable Table(const std::vector<Seat>& seats) {
    UserTable table;
    for (const Seat& seat : seats) {
        UserRecord& user = table.Users[static_cast<std::size_t>(table.UserCount++)];
        user.SetNameText(QString::fromUtf8(seat.name));
        user.Colour = seat.colour;
    }
    table.Users[0].IsTableHost = 1;
    return table;
}

// Both pictures are brought to one format first, because QImage equality also compares the format
// and would call equal pixels different.
bool SamePicture(const QIcon& icon, PlayerColour colour) {
    const QImage shown =
        icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return shown == ColourMark(colour).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

class ChatTest : public ::testing::Test {
  protected:
    // Must stay the first member: the references below are bound in declaration order and search
    // this window for their widgets.
    TfrmChat chat;
    QListWidget& List = Find<QListWidget>(chat, "List");
    QLineEdit& Edit = Find<QLineEdit>(chat, "Edit");
    QMenu& pmColors = Find<QMenu>(chat, "pmColors");
    std::vector<QString> lines;
    std::vector<std::pair<std::int32_t, PlayerColour>> given;

    void SetUp() override {
        chat.OnChatLine = [this](const QString& text) { lines.push_back(text); };
        chat.OnColourClick = [this](std::int32_t user, PlayerColour colour) {
            given.emplace_back(user, colour);
        };
        chat.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chat));
        // The orders differ on purpose of the checks: by seat it is Иван, борис, Ася, by name Ася,
        // борис, Иван, and a plain code point comparison would put the lower-case борис last.
        chat.RefreshUserList(Table({{"Иван", Red}, {"борис", NoColour}, {"Ася", Blue}}));
    }

    QListWidgetItem* Item(const char* name) {
        // Anything but exactly one match gives null, which Press takes as a click on empty space.
        const auto found = List.findItems(QString::fromUtf8(name), Qt::MatchExactly);
        return found.size() == 1 ? found.front() : nullptr;
    }

    void Press(QListWidgetItem* item, Qt::MouseButton button) {
        // Without an item the click goes 5 pixels from the left and bottom edges, which misses the
        // users only while the list is too short to reach there.
        const QPoint place =
            item ? List.visualItemRect(item).center() : QPoint(5, List.viewport()->height() - 5);
        if (button == Qt::RightButton) {
            RightClick(*List.viewport(), place);
        } else {
            QTest::mouseClick(List.viewport(), button, {}, place);
        }
    }

    // Gives a colour through the popup to the user under the pointer.
    void GiveThroughPopup(const char* name, const char* item) {
        // The left click selects the user first, since the popup works on the selection. ASSERT
        // macros leave only this helper, so a failure here does not stop the calling test.
        Press(Item(name), Qt::LeftButton);
        Press(Item(name), Qt::RightButton);
        ASSERT_TRUE(pmColors.isVisible());
        QAction* action = pmColors.findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr);
        QTest::mouseClick(&pmColors, Qt::LeftButton, {}, pmColors.actionGeometry(action).center());
        EXPECT_FALSE(pmColors.isVisible());
    }
};

TEST_F(ChatTest, IsATopLevelWindowWithItsOwnTaskBarButtonAndItsPanels) {
    EXPECT_TRUE(chat.isWindow());
    EXPECT_EQ(chat.parentWidget(), nullptr);
    EXPECT_EQ(chat.windowType(), Qt::Window);
    EXPECT_EQ(chat.windowTitle(), QStringLiteral("Мрежа"));
    const auto& Panel1 = Find<QFrame>(chat, "Panel1");
    EXPECT_EQ(Panel1.height(), 30);
    EXPECT_EQ(Panel1.palette().color(QPalette::Window), QColor(245, 198, 144));
    EXPECT_EQ(Find<QFrame>(chat, "Panel7").height(), 2);
    EXPECT_EQ(Find<QFrame>(chat, "Panel5").height(), 20);
    const auto& btNewGame = Find<QToolButton>(chat, "btNewGame");
    EXPECT_EQ(btNewGame.text(), QStringLiteral("Нова игра"));
    EXPECT_TRUE(btNewGame.isVisible());
    EXPECT_TRUE(TextFits(btNewGame));
    EXPECT_EQ(Find<QWidget>(chat, "Panel3").width(), 116);
    EXPECT_TRUE(Find<QPlainTextEdit>(chat, "Memo").isReadOnly());
    EXPECT_GE(Edit.height(), Edit.fontMetrics().height());
}

TEST_F(ChatTest, ResizesAboveItsMinimumsAndAWiderWindowWidensTheChat) {
    QWidget& Panel3 = Find<QWidget>(chat, "Panel3");
    QWidget& Panel2 = Find<QWidget>(chat, "Panel2");
    chat.resize(700, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chat.width() == 700; }, 60000)) << chat.width();
    EXPECT_EQ(Panel3.width(), 116);
    EXPECT_GT(Panel2.width(), 500);

    // This is below the minimums, so the window stops at a size not known beforehand. The wait is
    // therefore for a width under 700, and the panels are checked against lower bounds.
    chat.resize(10, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chat.width() < 700; }, 60000));
    EXPECT_GE(chat.height(), 133);
    EXPECT_GE(Panel3.width(), 116);
    EXPECT_GE(Panel2.width(), 127);

    // The splitter moves the border between chat and users.
    chat.resize(600, 400);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chat.width() == 600; }, 60000)) << chat.width();
    auto& Splitter1 = Find<QSplitter>(chat, "Splitter1");
    // The sizes add up to 597, leaving 3 of the window's 600 pixels over. QSplitter spreads a
    // surplus or shortage over its panels, so the exact 297 below holds only when the sum fits.
    Splitter1.setSizes({300, 297});
    EXPECT_EQ(Panel3.width(), 297);
}

TEST_F(ChatTest, EnterSendsTheInputWithoutPlusAndSemicolonAndEmptiesIt) {
    Type(Edit, QStringLiteral("Здр+ав;ей"));
    EXPECT_EQ(Edit.text(), QStringLiteral("Здравей"));
    QTest::keyClick(&Edit, Qt::Key_Return);
    EXPECT_EQ(Edit.text(), QString());
    Paste(Edit, QStringLiteral("3+4;=7"));
    EXPECT_EQ(Edit.text(), QStringLiteral("34=7"));
    QTest::keyClick(&Edit, Qt::Key_Enter);
    // The Enter before it has emptied the field, so this press sends an empty string: the third
    // entry expected below.
    QTest::keyClick(&Edit, Qt::Key_Return);
    EXPECT_EQ(lines,
              (std::vector<QString>{QStringLiteral("Здравей"), QStringLiteral("34=7"), QString()}));
}

TEST_F(ChatTest, TheMemoGetsEachLineAtItsEnd) {
    chat.AddLine(QStringLiteral("Създадена е маса Маса от Иван"));
    chat.AddLine(QStringLiteral("Иван>здрасти"));
    EXPECT_EQ(Find<QPlainTextEdit>(chat, "Memo").toPlainText(),
              QStringLiteral("Създадена е маса Маса от Иван\nИван>здрасти"));
}

TEST_F(ChatTest, TheMemoKeepsOnlyTheLatestTwoThousandLines) {
    const int total = TfrmChat::MemoLineLimit + 150;
    for (int i = 0; i < total; ++i) {
        chat.AddLine(QStringLiteral("line %1").arg(i));
    }
    const QPlainTextEdit& memo = Find<QPlainTextEdit>(chat, "Memo");
    EXPECT_EQ(memo.blockCount(), TfrmChat::MemoLineLimit);
    const QStringList lines = memo.toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), TfrmChat::MemoLineLimit);
    EXPECT_EQ(lines.front(), QStringLiteral("line %1").arg(total - TfrmChat::MemoLineLimit));
    EXPECT_EQ(lines.back(), QStringLiteral("line %1").arg(total - 1));
}

TEST_F(ChatTest, TheDieLinesGoToTheGamesCourseWhichOpensFromTheKeyboardAndKeepsItsLimit) {
    auto& button = Find<QToolButton>(chat, "btPlayLog");
    auto& playLog = Find<QPlainTextEdit>(chat, "PlayLog");
    auto& memo = Find<QPlainTextEdit>(chat, "Memo");
    EXPECT_EQ(button.text(), QStringLiteral("&Ход на играта"));
    EXPECT_TRUE(TextFits(button));
    // Collapsed at first: the memo has the window's height.
    EXPECT_FALSE(playLog.isVisible());
    const int memoHeight = memo.height();

    chat.AddLine(QStringLiteral("Иван> здрасти"));
    const int total = TfrmChat::MemoLineLimit + 20;
    for (int i = 0; i < total; ++i) {
        chat.AddPlayLine(QStringLiteral("Send: %1").arg(i % 6 + 1));
    }
    chat.AddLine(QStringLiteral("> Мария седна на масата."));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Иван> здрасти\n> Мария седна на масата."));
    // A chat long enough to scroll, which must still show its latest line once the view opens.
    for (int i = 0; i < 100; ++i) {
        chat.AddLine(QStringLiteral("Мария> %1").arg(i));
    }
    EXPECT_EQ(playLog.blockCount(), TfrmChat::MemoLineLimit);
    // The numbers run from 1 to 6 and start over. With a limit of 2000, total is 2020, the last i
    // is 2019, and 2019 % 6 + 1 ends the log with Send: 4.
    EXPECT_TRUE(
        playLog.toPlainText().endsWith(QStringLiteral("Send: %1").arg((total - 1) % 6 + 1)));

    // Tab reaches the button from the chat input; Space opens the view and closes it again.
    Edit.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit.hasFocus(); }, 60000));
    // Each Tab goes to the widget that holds the focus at that moment, as the one before has moved
    // it. The bound of six makes a button outside the tab order fail the check instead of looping
    // forever.
    for (int step = 0; step < 6 && !button.hasFocus(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_TRUE(button.hasFocus());
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_TRUE(button.isChecked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return playLog.isVisible(); }, 60000));
    EXPECT_GE(playLog.height(), 5 * playLog.fontMetrics().lineSpacing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return memo.height() < memoHeight; }, 60000));
    // Opening the play log makes the memo shorter and so lengthens its scroll range; unless the
    // memo follows, the latest chat line slips out of view.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return memo.verticalScrollBar()->value() == memo.verticalScrollBar()->maximum(); },
        60000));
    // Open, it shows its latest lines.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // A maximum of 0 would equal the value 0 before anything can scroll, so a real range
            // is required first.
            return playLog.verticalScrollBar()->maximum() > 0 &&
                   playLog.verticalScrollBar()->value() == playLog.verticalScrollBar()->maximum();
        },
        60000));
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_FALSE(playLog.isVisible());
}

TEST_F(ChatTest, UsersAreSortedByNameEachWithTheMarkOfItsColourAndItsPlace) {
    ASSERT_EQ(List.count(), 3);
    const struct {
        const char* name;
        int place;
        PlayerColour colour;
    } expected[] = {{"Ася", 3, Blue}, {"борис", 2, NoColour}, {"Иван", 1, Red}};
    for (int row = 0; row < 3; ++row) {
        const QListWidgetItem* item = List.item(row);
        EXPECT_EQ(item->text(), QString::fromUtf8(expected[row].name));
        // Row and place differ: Ася is in row 0 but holds place 3, so the place has to travel in
        // the item's data.
        EXPECT_EQ(item->data(Qt::UserRole).toInt(), expected[row].place);
        EXPECT_TRUE(SamePicture(item->icon(), expected[row].colour)) << expected[row].name;
    }
    chat.RefreshUserList(Table({{"Иван", NoColour}}));
    ASSERT_EQ(List.count(), 1);
    EXPECT_TRUE(SamePicture(List.item(0)->icon(), NoColour));
}

TEST_F(ChatTest, TheSelectionStaysWithItsUserWhenTheListIsRebuilt) {
    Press(Item("Иван"), Qt::LeftButton);
    // Иван moves from row 2 to row 1 here, as борис leaves and Цецо sorts last. A selection kept
    // by row number would end up on Цецо.
    chat.RefreshUserList(Table({{"Иван", Green}, {"Ася", Blue}, {"Цецо", NoColour}}));
    ASSERT_NE(List.currentItem(), nullptr);
    EXPECT_TRUE(List.currentItem()->isSelected());
    EXPECT_EQ(List.currentItem()->text(), QStringLiteral("Иван"));
    EXPECT_EQ(List.currentItem()->data(Qt::UserRole).toInt(), 1);
}

TEST_F(ChatTest, TheColourPopupNeedsASelectedUser) {
    Press(nullptr, Qt::RightButton);
    EXPECT_FALSE(pmColors.isVisible());
    EXPECT_TRUE(given.empty());
}

TEST_F(ChatTest, ThePopupGivesEachColourAndTheOnlookerToTheSelectedUser) {
    const std::vector<QString> captions{QStringLiteral("Червен"),
                                        QStringLiteral("Жълт"),
                                        QStringLiteral("Зелен"),
                                        QStringLiteral("Син"),
                                        QString(),
                                        QStringLiteral("Кибик")};
    std::vector<QString> shown;
    for (const QAction* action : pmColors.actions()) {
        shown.push_back(action->isSeparator() ? QString() : action->text());
    }
    EXPECT_EQ(shown, captions);
    // Counting needs the colours from Red to Blue to be consecutive. The entries carry the
    // colour's number in their names, as mi2 for Yellow and mi4 for Blue.
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        const QAction* item = pmColors.findChild<QAction*>(QStringLiteral("mi%1").arg(colour));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(SamePicture(item->icon(), colour));
    }

    GiveThroughPopup("борис", "mi2");
    GiveThroughPopup("Ася", "N2");
    GiveThroughPopup("Иван", "mi4");
    EXPECT_EQ(given, (std::vector<std::pair<std::int32_t, PlayerColour>>{
                         {2, Yellow}, {3, NoColour}, {1, Blue}}));
}

TEST_F(ChatTest, TheNewGameButtonReportsItsPress) {
    int presses = 0;
    chat.OnNewGameClick = [&presses] { ++presses; };
    Click(Find<QToolButton>(chat, "btNewGame"));
    EXPECT_EQ(presses, 1);
}

TEST_F(ChatTest, TheGuestFormHasNeitherTheNewGameButtonNorTheColourPopup) {
    chat.SetGuestForm();
    EXPECT_FALSE(Find<QFrame>(chat, "Panel1").isVisible());
    EXPECT_FALSE(Find<QToolButton>(chat, "btNewGame").isVisible());
    // GiveThroughPopup cannot be used here, as it asserts that the popup opens, so its two clicks
    // are made by hand.
    Press(Item("Иван"), Qt::LeftButton);
    Press(Item("Иван"), Qt::RightButton);
    EXPECT_FALSE(pmColors.isVisible());
    EXPECT_TRUE(given.empty());
}

TEST_F(ChatTest, ClosingAsksTheHandlerAndLeavesTheWindowToIt) {
    int asked = 0;
    chat.OnChatClose = [&asked] { ++asked; };
    chat.close();
    EXPECT_EQ(asked, 1);
    // While a handler is set, closing only calls it and the window stays; once it is cleared, the
    // second close hides the window.
    EXPECT_TRUE(chat.isVisible());
    chat.OnChatClose = nullptr;
    chat.close();
    EXPECT_FALSE(chat.isVisible());
}

} // namespace
} // namespace pulograd::testing

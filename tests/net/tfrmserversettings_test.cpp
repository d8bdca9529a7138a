/*
 * Drives a shown TfrmServerSettings with simulated keys, pastes and clicks, then checks what the
 * person sees and what the dialog's accessors return. Each test gets its own fixture, so it starts
 * from a newly built dialog with default field contents. Tests about the fields act on the shown
 * window directly, while those about closing hand their input to Exec, which runs the dialog
 * modally and returns its result. Texts are compared with Bulgarian literals, so a change of
 * wording in the dialog must be made here too.
 */
#include "net/protocol/tablepassword.h"
#include "net/windows/tfrmserversettings.h"
#include "widgetinput.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <vector>

namespace pulograd::testing {
namespace {

class ServerSettingsTest : public ::testing::Test {
  protected:
    // Must stay declared before the references below: members are initialised in this order, and
    // Find searches a dialog that has to exist already.
    TfrmServerSettings dialog;
    QLineEdit& ePlayerName = Find<QLineEdit>(dialog, "ePlayerName");
    QLineEdit& eTableName = Find<QLineEdit>(dialog, "eTableName");
    QPushButton& btOk = Find<QPushButton>(dialog, "btOk");
    QPushButton& btCancel = Find<QPushButton>(dialog, "btCancel");

    // A failed assertion here keeps the test body from running, so no test sends keys to a window
    // that never appeared.
    void SetUp() override {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    // Runs the dialog modally while `input` is given to it; its result.
    int Exec(const std::function<void()>& input) {
        // The timer fires only once exec() runs its event loop, so the input meets a dialog that
        // is already modal. The input has to close the dialog, or exec() does not return.
        QTimer::singleShot(0, &dialog, input);
        return dialog.exec();
    }
};

TEST_F(ServerSettingsTest, ShowsItsCaptionControlsAndTextsUncroppedInItsClientArea) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Създаване на маса"));
    EXPECT_EQ(dialog.size(), QSize(252, 206));
    EXPECT_EQ(Find<QLabel>(dialog, "Label3").text(), QStringLiteral("Порт:"));
    EXPECT_EQ(Find<QLabel>(dialog, "Label1").text(), QStringLiteral("Твоето име:"));
    EXPECT_EQ(Find<QLabel>(dialog, "Label2").text(), QStringLiteral("Име на масата:"));
    EXPECT_EQ(btOk.text(), QStringLiteral("Създай"));
    EXPECT_EQ(btCancel.text(), QStringLiteral("Не желая"));
    // The default button is the one Enter presses from a line edit, which the Enter test below
    // relies on.
    EXPECT_TRUE(btOk.isDefault());
    for (const QWidget* control : std::vector<const QWidget*>{
             &Find<QLabel>(dialog, "Label1"), &Find<QLabel>(dialog, "Label2"),
             &Find<QLabel>(dialog, "Label3"), &btOk, &btCancel}) {
        EXPECT_TRUE(TextFits(*control)) << control->objectName().toStdString();
    }
}

TEST_F(ServerSettingsTest, CreateIsEnabledExactlyWhileBothNamesHoldText) {
    EXPECT_FALSE(btOk.isEnabled());
    Type(ePlayerName, QStringLiteral("Иван"));
    EXPECT_FALSE(btOk.isEnabled());
    Type(eTableName, QStringLiteral("Маса"));
    EXPECT_TRUE(btOk.isEnabled());
    // Each name is emptied in turn while the other still holds text, so the button has to follow
    // both fields and switch off as well as on.
    Clear(ePlayerName);
    EXPECT_FALSE(btOk.isEnabled());
    Type(ePlayerName, QStringLiteral("И"));
    EXPECT_TRUE(btOk.isEnabled());
    Clear(eTableName);
    EXPECT_FALSE(btOk.isEnabled());
}

TEST_F(ServerSettingsTest, NamesKeepNeitherPlusNorSemicolonWhetherTypedOrPasted) {
    Type(ePlayerName, QStringLiteral("Ив+ан;"));
    EXPECT_EQ(ePlayerName.text(), QStringLiteral("Иван"));
    // Six characters are typed and two dropped, so the cursor stands after the fourth.
    EXPECT_EQ(ePlayerName.cursorPosition(), 4);
    Type(eTableName, QStringLiteral("+;"));
    EXPECT_EQ(eTableName.text(), QString());
    EXPECT_FALSE(btOk.isEnabled());

    // The paste goes between "Ив" and "ан". Only "xy" of its five characters is kept, so the
    // cursor ends at 2 + 2 = 4 and not at 7.
    ePlayerName.setCursorPosition(2);
    Paste(ePlayerName, QStringLiteral("+x;y+"));
    EXPECT_EQ(ePlayerName.text(), QStringLiteral("Ивxyан"));
    EXPECT_EQ(ePlayerName.cursorPosition(), 4);
    Paste(eTableName, QStringLiteral("Маса;за+двама"));
    EXPECT_EQ(eTableName.text(), QStringLiteral("Масазадвама"));
    EXPECT_EQ(dialog.PlayerName(), QStringLiteral("Ивxyан"));
    EXPECT_EQ(dialog.TableName(), QStringLiteral("Масазадвама"));
}

TEST_F(ServerSettingsTest, NamesHoldAtMostTwentyCharacters) {
    const QString longName = QStringLiteral("Дългоимекоетопродължава");
    Type(ePlayerName, longName);
    // The name has 23 letters, so the paste is 25 characters with a plus at each end. Only the
    // length and the missing plus are checked for it, not which letters survive the cut.
    Paste(eTableName, QStringLiteral("+") + longName + QStringLiteral("+"));
    EXPECT_EQ(ePlayerName.text(), longName.left(20));
    EXPECT_EQ(dialog.PlayerName(), longName.left(20));
    EXPECT_EQ(dialog.TableName().size(), 20);
    EXPECT_FALSE(dialog.TableName().contains(QLatin1Char('+')));
}

TEST_F(ServerSettingsTest, CreateClosesWithOk) {
    const int result = Exec([this] {
        Type(ePlayerName, QStringLiteral("Иван"));
        Type(eTableName, QStringLiteral("Маса"));
        Click(btOk);
    });
    // The names are read after the dialog has closed, as its caller would do, so closing must not
    // clear them.
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.PlayerName(), QStringLiteral("Иван"));
    EXPECT_EQ(dialog.TableName(), QStringLiteral("Маса"));
}

TEST_F(ServerSettingsTest, EnterCreatesOnlyOnceBothNamesAreThere) {
    const int result = Exec([this] {
        Type(ePlayerName, QStringLiteral("Иван"));
        // With the table name still empty, Enter must leave the dialog open; the second Enter
        // below is the one that ends Exec.
        QTest::keyClick(&ePlayerName, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        Type(eTableName, QStringLiteral("Маса"));
        QTest::keyClick(&eTableName, Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST_F(ServerSettingsTest, ThePortIsTheOneOfferedUnlessANumberFromOneTo65535IsTyped) {
    QLineEdit& ePort = Find<QLineEdit>(dialog, "ePort");
    EXPECT_EQ(ePort.text(), QStringLiteral("46512"));
    EXPECT_EQ(dialog.Port(), 46512);
    // Both names are filled first, so in the cases below the button depends on the port alone.
    Type(ePlayerName, QStringLiteral("Иван"));
    Type(eTableName, QStringLiteral("Маса"));
    struct Case {
        const char* typed;
        const char* shown;
        std::uint16_t port;
        // A port field that holds no port keeps "Създай" off; an empty one offers the default.
        bool createAllowed;
    };
    // A character that is no digit never enters the field: "-5" becomes 5 and "4x6" becomes 46. A
    // number out of range stays visible, but Port() falls back to 46512 and the button goes off.
    for (const Case& c : std::vector<Case>{{"50000", "50000", 50000, true},
                                           {"1", "1", 1, true},
                                           {"65535", "65535", 65535, true},
                                           {"65536", "65536", 46512, false},
                                           {"0", "0", 46512, false},
                                           {"-5", "5", 5, true},
                                           {"4x6", "46", 46, true},
                                           {"", "", 46512, true}}) {
        SCOPED_TRACE(c.typed);
        // Without this the typed text would be added to what the previous case left.
        Clear(ePort);
        Type(ePort, QString::fromLatin1(c.typed));
        EXPECT_EQ(ePort.text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(dialog.Port(), c.port);
        EXPECT_EQ(btOk.isEnabled(), c.createAllowed);
    }
    // Offered none, as the tests that take a port from the system do, the field starts empty.
    TfrmServerSettings any(nullptr, 0);
    EXPECT_TRUE(Find<QLineEdit>(any, "ePort").text().isEmpty());
    // An empty field gives back the number offered to the constructor: 0 here, 46512 for `dialog`
    // above.
    EXPECT_EQ(any.Port(), 0);
}

TEST_F(ServerSettingsTest, ThePasswordIsEmptyByDefaultHiddenAndCleanedLikeWhatTheGuestSends) {
    QLineEdit& ePassword = Find<QLineEdit>(dialog, "ePassword");
    EXPECT_EQ(Find<QLabel>(dialog, "Label4").text(), QStringLiteral("Парола:"));
    EXPECT_TRUE(TextFits(Find<QLabel>(dialog, "Label4")));
    EXPECT_EQ(ePassword.echoMode(), QLineEdit::Password);
    EXPECT_TRUE(dialog.Password().isEmpty());
    Type(ePassword, QStringLiteral("та+й;на"));
    EXPECT_EQ(dialog.Password(), TablePassword(QStringLiteral("тайна")));
    // Fixes the bytes independently of TablePassword: five Cyrillic letters make ten bytes in
    // UTF-8.
    EXPECT_EQ(dialog.Password(), QStringLiteral("тайна").toUtf8());
}

TEST_F(ServerSettingsTest, NotWantedEscapeAndTheCloseButtonCancel) {
    const std::vector<std::function<void()>> cancels{
        [this] { Click(btCancel); },
        [this] { QTest::keyClick(&ePlayerName, Qt::Key_Escape); },
        [this] { dialog.close(); },
    };
    for (const auto& cancel : cancels) {
        const int result = Exec([this, &cancel] {
            // Both names are given so that Create is enabled and each way out still has to reject.
            // The same dialog is run three times, and only the result of each run matters.
            Type(ePlayerName, QStringLiteral("Иван"));
            Type(eTableName, QStringLiteral("Маса"));
            cancel();
        });
        EXPECT_EQ(result, QDialog::Rejected);
    }
}

} // namespace
} // namespace pulograd::testing

#include "loopback.h"
#include "net/protocol/windows1251.h"
#include "net/session/tablejoin.h"
#include "net/sockets/simpletcpclient.h"
#include "net/windows/tfrmclientsettings.h"
#include "widgetinput.h"

#include <QPushButton>
#include <functional>
#include <memory>
#include <vector>

namespace pulograd::testing {
namespace {

const QString Loopback = QStringLiteral("127.0.0.1");
// Not a host name at all: the resolver refuses it without asking the network.
const QString Unresolvable = QStringLiteral("няма такава маса");

UserTable HostAndGuest(const QString& guest) {
    UserTable table;
    table.UserCount = 2;
    table.Users[0].SetNameText(QStringLiteral("Домакин"));
    table.Users[0].IsTableHost = 1;
    table.Users[1].SetNameText(guest);
    return table;
}

class ClientSettingsTest : public ::testing::Test {
  public:
    TSimpleTCPClient client;
    TableJoin join{client};
    // The table's host, played by hand.
    RawListener listener;
    RawSocket host;
    std::unique_ptr<TfrmClientSettings> dialog;

    TfrmClientSettings& Open(std::uint16_t port, std::chrono::milliseconds timeout = 60s) {
        dialog = std::make_unique<TfrmClientSettings>(join, nullptr, port);
        dialog->SetJoinTimeout(timeout);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }
    QLineEdit& Name() { return Find<QLineEdit>(*dialog, "ePlayerName"); }
    QLineEdit& Address() { return Find<QLineEdit>(*dialog, "eTableAddr"); }
    QPushButton& Ok() { return Find<QPushButton>(*dialog, "btOk"); }
    QPushButton& Cancel() { return Find<QPushButton>(*dialog, "btCancel"); }
    QLabel& Status() { return Find<QLabel>(*dialog, "lStatus"); }

    // Fills the dialog in and presses "Седни".
    void Sit(const QString& name, const QString& address) {
        Clear(Name());
        Clear(Address());
        Type(Name(), name);
        Type(Address(), address);
        ASSERT_TRUE(Ok().isEnabled());
        Click(Ok());
    }
    bool WaitForStatus(const QString& text) {
        return WaitFor([&] { return dialog->StatusText() == text; });
    }
    // The host accepts the guest and greets it; the guest's join request.
    QByteArray AcceptGreetAndRead() {
        EXPECT_TRUE(WaitFor([&] { return (host = listener.Accept()).Valid(); }));
        EXPECT_TRUE(WaitForStatus(QStringLiteral("Пробвам да вляза...")));
        host.Send(WriteGreeting());
        EXPECT_TRUE(WaitForStatus(QStringLiteral("Влизам...")));
        QByteArray request;
        EXPECT_TRUE(WaitFor([&] {
            request += host.Receive();
            return request.startsWith(WriteJoinRequest(QString())) &&
                   request.size() > WriteJoinRequest(QString()).size();
        }));
        return request;
    }
    // The dialog is open for another try, saying what went wrong in full.
    void ExpectOpenWithFailure(const QString& text) {
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->StatusText(), text);
        EXPECT_TRUE(Ok().isEnabled());
        EXPECT_GE(Status().height(), Status().heightForWidth(Status().width()));
        EXPECT_GE(Ok().y(), Status().geometry().bottom());
        EXPECT_TRUE(dialog->rect().contains(Cancel().geometry()));
    }
};

TEST_F(ClientSettingsTest, ShowsItsCaptionControlsAndTextsUncroppedInItsClientArea) {
    Open(listener.Port());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Сядане на маса"));
    EXPECT_EQ(dialog->size(), QSize(250, 182));
    EXPECT_EQ(Find<QLabel>(*dialog, "Label1").text(), QStringLiteral("Твоето име:"));
    EXPECT_EQ(Find<QLabel>(*dialog, "Label2").text(), QStringLiteral("Адрес на масата:"));
    EXPECT_EQ(Ok().text(), QStringLiteral("Седни"));
    EXPECT_EQ(Cancel().text(), QStringLiteral("Не желая"));
    EXPECT_TRUE(Ok().isDefault());
    EXPECT_EQ(dialog->StatusText(), QString());
    for (const QWidget* control :
         std::vector<const QWidget*>{&Find<QLabel>(*dialog, "Label1"),
                                     &Find<QLabel>(*dialog, "Label2"), &Ok(), &Cancel()}) {
        EXPECT_TRUE(TextFits(*control)) << control->objectName().toStdString();
    }
}

TEST_F(ClientSettingsTest, SitIsEnabledWhileNameAndAddressAreGivenAndTheNameIsCleaned) {
    Open(listener.Port());
    EXPECT_FALSE(Ok().isEnabled());
    Type(Name(), QStringLiteral("Г+о;ст"));
    EXPECT_EQ(Name().text(), QStringLiteral("Гост"));
    EXPECT_FALSE(Ok().isEnabled());
    Type(Address(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(Ok().isEnabled());
    Clear(Name());
    EXPECT_FALSE(Ok().isEnabled());
    Paste(Name(), QStringLiteral("+;"));
    EXPECT_FALSE(Ok().isEnabled());
    Paste(Name(), QStringLiteral("Го;ст+"));
    EXPECT_EQ(Name().text(), QStringLiteral("Гост"));
    EXPECT_TRUE(Ok().isEnabled());
    Clear(Address());
    EXPECT_FALSE(Ok().isEnabled());
    Type(Address(), QStringLiteral("table.example.invalid.net"));
    EXPECT_EQ(Address().text().size(), 20);
}

TEST_F(ClientSettingsTest, JoinsShowingEachStepAndClosesWithOk) {
    Open(listener.Port());
    Sit(QStringLiteral("Гост"), Loopback);
    EXPECT_FALSE(Ok().isEnabled());
    const QByteArray request = AcceptGreetAndRead();
    EXPECT_EQ(request, WriteJoinRequest(QStringLiteral("Гост")));
    host.Send(WriteAccepted(QStringLiteral("Маса")));
    host.Send(WriteUsersInfo(HostAndGuest(QStringLiteral("Гост"))));
    ASSERT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(join.JoinStatus(), TableJoin::Joined);
    EXPECT_EQ(join.JoinedTableName(), QStringLiteral("Маса"));
    EXPECT_TRUE(client.Connected());
    EXPECT_FALSE(host.PeerClosed());
}

TEST_F(ClientSettingsTest, ANameLongerThanTwentyCharactersGoesToTheTableCut) {
    Open(listener.Port());
    const QString name = QStringLiteral("Александър-Велики-Македонски");
    Sit(name, Loopback);
    EXPECT_EQ(AcceptGreetAndRead(), WriteJoinRequest(name.left(20)));
    EXPECT_EQ(ToWindows1251(name.left(20)).size(), 20);
}

TEST_F(ClientSettingsTest, ANameTheTableCannotCarryIsRefusedInTheDialogAndNothingIsSent) {
    Open(listener.Port());
    for (const QString& name : {QString::fromUtf8("Иван\U0001F600"), QString::fromUtf8("Ωмега"),
                                QString::fromUtf8("日本")}) {
        SCOPED_TRACE(name.toStdString());
        // Pasted, as a character beyond the keyboard's plane comes in one piece.
        Clear(Name());
        Clear(Address());
        Paste(Name(), name);
        Type(Address(), Loopback);
        ASSERT_EQ(Name().text(), name);
        Click(Ok());
        ExpectOpenWithFailure(TfrmClientSettings::NameDoesNotFitText());
        EXPECT_TRUE(Name().hasFocus());
        EXPECT_FALSE(client.Connected());
    }
    EXPECT_FALSE(listener.Accept().Valid());
    // A name the code page holds goes on as usual.
    Sit(QString::fromUtf8("Иван Ђорђе"), Loopback);
    EXPECT_EQ(AcceptGreetAndRead(), WriteJoinRequest(QString::fromUtf8("Иван Ђорђе")));
}

// How each failure ends: its own sentence, the dialog open for another try.
TEST_F(ClientSettingsTest, EachFailureEndsInItsOwnSentenceAndTheDialogStaysOpen) {
    struct Case {
        const char* what;
        QString address;
        bool refused;
        std::function<void(ClientSettingsTest&)> table;
        std::int32_t status;
        // Where the player goes on: the field to change, selected, or "Седни".
        const char* focus;
    };
    const std::vector<Case> cases{
        {"no such host", Unresolvable, false, nullptr, TableJoin::HostNotFound, "eTableAddr"},
        {"refused", Loopback, true, nullptr, TableJoin::SocketFailed, "eTableAddr"},
        {"closed during the join", Loopback, false,
         [](ClientSettingsTest& t) {
             t.AcceptGreetAndRead();
             t.host.Close();
         },
         TableJoin::ConnectionClosed, "btOk"},
        {"full", Loopback, false,
         [](ClientSettingsTest& t) {
             t.AcceptGreetAndRead();
             t.host.Send(WriteTableFull());
         },
         TableJoin::TableFull, "btOk"},
        {"name taken", Loopback, false,
         [](ClientSettingsTest& t) {
             t.AcceptGreetAndRead();
             t.host.Send(WriteNameTaken());
         },
         TableJoin::NameTaken, "ePlayerName"},
    };
    std::vector<QString> sentences;
    const RefusingPort refusing;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.refused ? refusing.Port() : listener.Port());
        Sit(QStringLiteral("Гост"), c.address);
        if (c.table) {
            c.table(*this);
        }
        const QString expected = TfrmClientSettings::FailureText(c.status);
        ASSERT_TRUE(WaitForStatus(expected)) << dialog->StatusText().toStdString();
        ExpectOpenWithFailure(expected);
        ASSERT_NE(dialog->focusWidget(), nullptr);
        EXPECT_EQ(dialog->focusWidget()->objectName(), QString::fromLatin1(c.focus));
        if (const auto* field = qobject_cast<QLineEdit*>(dialog->focusWidget())) {
            EXPECT_EQ(field->selectedText(), field->text());
        }
        // A table that answered sees the guest's end of the connection closed.
        if (host.Valid()) {
            EXPECT_TRUE(WaitFor([&] { return host.PeerClosed(); }));
            host.Close();
        }
        sentences.push_back(expected);
    }
    sentences.push_back(TfrmClientSettings::TimeoutText());
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        for (std::size_t j = i + 1; j < sentences.size(); ++j) {
            EXPECT_NE(sentences[i], sentences[j]);
        }
    }
}

TEST_F(ClientSettingsTest, ATableThatNeverAnswersTimesOutAndTheAttemptIsClosed) {
    Open(listener.Port(), 300ms);
    Sit(QStringLiteral("Гост"), Loopback);
    ASSERT_TRUE(WaitFor([&] { return (host = listener.Accept()).Valid(); }));
    ASSERT_TRUE(WaitForStatus(TfrmClientSettings::TimeoutText()));
    ExpectOpenWithFailure(TfrmClientSettings::TimeoutText());
    EXPECT_EQ(dialog->focusWidget(), &Address());
    EXPECT_TRUE(WaitFor([&] { return host.PeerClosed(); }));
    EXPECT_EQ(join.JoinStatus(), TableJoin::Pending);
}

TEST_F(ClientSettingsTest, AfterATakenNameAnotherNameSitsDown) {
    Open(listener.Port());
    Sit(QStringLiteral("Домакин"), Loopback);
    AcceptGreetAndRead();
    host.Send(WriteNameTaken());
    ASSERT_TRUE(WaitForStatus(TfrmClientSettings::FailureText(TableJoin::NameTaken)));
    host.Close();

    Sit(QStringLiteral("Гост"), Loopback);
    EXPECT_EQ(AcceptGreetAndRead(), WriteJoinRequest(QStringLiteral("Гост")));
    host.Send(WriteAccepted(QStringLiteral("Маса")));
    host.Send(WriteUsersInfo(HostAndGuest(QStringLiteral("Гост"))));
    ASSERT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(ClientSettingsTest, NotWantedGivesUpInTheMiddleOfAJoin) {
    const std::vector<std::function<void(ClientSettingsTest&)>> cancels{
        [](ClientSettingsTest& t) { Click(t.Cancel()); },
        [](ClientSettingsTest& t) { QTest::keyClick(t.dialog.get(), Qt::Key_Escape); },
        [](ClientSettingsTest& t) { t.dialog->close(); },
    };
    for (const auto& cancel : cancels) {
        Open(listener.Port());
        Sit(QStringLiteral("Гост"), Loopback);
        AcceptGreetAndRead();
        cancel(*this);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_TRUE(WaitFor([&] { return host.PeerClosed(); }));
        EXPECT_EQ(join.JoinStatus(), TableJoin::Pending);
        // What the table says after that reaches no dialog.
        host.Send(WriteAccepted(QStringLiteral("Маса")));
        Settle(50ms);
        host.Close();
    }
}

} // namespace
} // namespace pulograd::testing

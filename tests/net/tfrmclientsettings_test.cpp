/*
 * Runs the dialog for sitting at a table against a real socket on the loopback address, with the
 * test playing the table's host. Open must come first, since the widget accessors reach into the
 * current dialog; Sit then fills the fields and presses the button, and AcceptGreetAndRead carries
 * the connection up to the join request. From there a test sends the host's answer and checks the
 * status sentence, the focus or the dialog's result. The client and the join belong to the fixture
 * and outlive each dialog, so an ended attempt has to leave both ready for another.
 */
#include "innamespace.h"
#include "loopback.h"
#include "net/protocol/tablepassword.h"
#include "net/protocol/windows1251.h"
#include "net/session/tableaddress.h"
#include "net/session/tablejoin.h"
#include "net/sockets/simpletcpclient.h"
#include "net/windows/tfrmclientsettings.h"
#include "widgetinput.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <functional>
#include <memory>
#include <vector>

namespace pulograd::testing {
namespace {

const QString Loopback = QStringLiteral("127.0.0.1");
// Not a host name at all (a label is empty): the lookup refuses it without asking the network.
const QString Unresolvable = QStringLiteral("няма..такава.маса");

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
    // Public, since lambdas in the tests reach these members through a ClientSettingsTest
    // reference, which protected access would forbid. The order matters too: join is built on
    // client, and the dialog, declared last, is destroyed before the join it uses.
    TSimpleTCPClient client;
    TableJoin join{client};
    // The table's host, played by hand.
    RawListener listener;
    RawSocket host;
    std::unique_ptr<TfrmClientSettings> dialog;

    // The default limit of 60 seconds keeps a slow machine from ending an attempt by timeout. The
    // new dialog is built before the assignment destroys the old one, so the two share the join
    // for a moment.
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
        // The dialog may already offer a remembered name and address, or hold those of the last
        // try, so both fields are emptied before typing.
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
        // The greeting waits until the status before it has been seen; sent earlier, it could move
        // the dialog on before that sentence was checked.
        host.Send(WriteGreeting());
        EXPECT_TRUE(WaitForStatus(QStringLiteral("Влизам...")));
        QByteArray request;
        EXPECT_TRUE(WaitFor([&] {
            // TCP may deliver the request in pieces, so they are gathered. A request with an empty
            // name serves as the prefix to look for, and the wait goes on until something follows
            // it.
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
        // A wrapped sentence must get the height its width calls for, stay above the button and
        // still leave Cancel inside the dialog; otherwise a long failure text would be cropped.
        EXPECT_GE(Status().height(), Status().heightForWidth(Status().width()));
        EXPECT_GE(Ok().y(), Status().geometry().bottom());
        EXPECT_TRUE(dialog->rect().contains(Cancel().geometry()));
    }
};

TEST_F(ClientSettingsTest, ShowsItsCaptionControlsAndTextsUncroppedInItsClientArea) {
    Open(listener.Port());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Сядане на маса"));
    EXPECT_EQ(dialog->size(), QSize(250, 222));
    EXPECT_EQ(Find<QLabel>(*dialog, "Label1").text(), QStringLiteral("Твоето име:"));
    EXPECT_EQ(Find<QLabel>(*dialog, "Label2").text(), QStringLiteral("Адрес на масата:"));
    EXPECT_EQ(Ok().text(), QStringLiteral("Седни"));
    EXPECT_EQ(Cancel().text(), QStringLiteral("Не желая"));
    EXPECT_TRUE(Ok().isDefault());
    EXPECT_EQ(dialog->StatusText(), QString());
    for (const QWidget* control : std::vector<const QWidget*>{
             &Find<QLabel>(*dialog, "Label1"), &Find<QLabel>(*dialog, "Label2"),
             &Find<QLabel>(*dialog, "Label3"), &Ok(), &Cancel(),
             &Find<QPushButton>(*dialog, "btAbandon")}) {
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
    // Nothing is left of a name made only of removed characters, so the button must go by the
    // cleaned text, not by what was pasted.
    Paste(Name(), QStringLiteral("+;"));
    EXPECT_FALSE(Ok().isEnabled());
    Paste(Name(), QStringLiteral("Го;ст+"));
    EXPECT_EQ(Name().text(), QStringLiteral("Гост"));
    EXPECT_TRUE(Ok().isEnabled());
    Clear(Address());
    EXPECT_FALSE(Ok().isEnabled());
    // A host name as long as the name system carries, with a port.
    Type(Address(), QStringLiteral("table.example.invalid.net"));
    EXPECT_EQ(Address().text(), QStringLiteral("table.example.invalid.net"));
    Clear(Address());
    Paste(Address(), QString(300, QLatin1Char('a')));
    EXPECT_EQ(Address().text().size(), MaxTableAddressLength);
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
    // Closing with Ok hands the open connection on, so neither end may have closed it, unlike
    // after a failure or a cancel.
    EXPECT_TRUE(client.Connected());
    EXPECT_FALSE(host.PeerClosed());
}

TEST_F(ClientSettingsTest, ANameLongerThanTwentyCharactersGoesToTheTableCut) {
    Open(listener.Port());
    const QString name = QStringLiteral("Александър-Велики-Македонски");
    Sit(name, Loopback);
    // The name has 28 characters; the first 20 are Александър-Велики-Ма. Windows-1251 holds each
    // in one byte, so the cut name also takes 20 bytes, where UTF-8 would need 38.
    EXPECT_EQ(AcceptGreetAndRead(), WriteJoinRequest(name.left(20)));
    EXPECT_EQ(ToWindows1251(name.left(20)).size(), 20);
}

TEST_F(ClientSettingsTest, ANameTheTableCannotCarryIsRefusedInTheDialogAndNothingIsSent) {
    Open(listener.Port());
    // An emoji, a Greek capital omega and Japanese signs have no place in Windows-1251, and a
    // substitute would change the player's name. The press is therefore refused before a
    // connection is made.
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
        // The host's part in the case, run after the button is pressed; null where the attempt
        // ends before a table could answer.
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
        // Each case gets a new dialog on the same join and client, so a failure that left either
        // of them stuck would show in the case after it.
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
        // In a field the whole text is selected, so that typing replaces it; the cases that end on
        // btOk skip this check.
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
    // Compares each pair once: five failures and the timeout make six sentences and 15 pairs. Two
    // alike would leave the player unsure what went wrong.
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        for (std::size_t j = i + 1; j < sentences.size(); ++j) {
            EXPECT_NE(sentences[i], sentences[j]);
        }
    }
}

TEST_F(ClientSettingsTest, ATableThatNeverAnswersTimesOutAndTheAttemptIsClosed) {
    Open(listener.Port(), 300ms);
    Sit(QStringLiteral("Гост"), Loopback);
    // The connection is made but no greeting follows, so the dialog's time limit has to end the
    // attempt.
    ASSERT_TRUE(WaitFor([&] { return (host = listener.Accept()).Valid(); }));
    ASSERT_TRUE(WaitForStatus(TfrmClientSettings::TimeoutText()));
    ExpectOpenWithFailure(TfrmClientSettings::TimeoutText());
    EXPECT_EQ(dialog->focusWidget(), &Address());
    EXPECT_TRUE(WaitFor([&] { return host.PeerClosed(); }));
    // The limit is the dialog's own: the join is given up and reports Pending, not a failure.
    EXPECT_EQ(join.JoinStatus(), TableJoin::Pending);
}

TEST_F(ClientSettingsTest, AfterATakenNameAnotherNameSitsDown) {
    Open(listener.Port());
    Sit(QStringLiteral("Домакин"), Loopback);
    AcceptGreetAndRead();
    host.Send(WriteNameTaken());
    ASSERT_TRUE(WaitForStatus(TfrmClientSettings::FailureText(TableJoin::NameTaken)));
    host.Close();

    // The second try runs in the same dialog, without Open, over a new connection.
    Sit(QStringLiteral("Гост"), Loopback);
    EXPECT_EQ(AcceptGreetAndRead(), WriteJoinRequest(QStringLiteral("Гост")));
    host.Send(WriteAccepted(QStringLiteral("Маса")));
    host.Send(WriteUsersInfo(HostAndGuest(QStringLiteral("Гост"))));
    ASSERT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(ClientSettingsTest, APortAfterTheAddressIsWhereTheJoinGoes) {
    const RefusingPort refusing;
    // The dialog's own port refuses connections, so only an attempt that honours the typed port
    // can reach the listener.
    Open(refusing.Port());
    // The second form has spaces at both ends and the loopback address in its IPv6 spelling; the
    // brackets keep the colons of the address apart from the one before the port.
    for (const QString& address :
         {QStringLiteral("127.0.0.1:%1"), QStringLiteral(" [::ffff:127.0.0.1]:%1 ")}) {
        SCOPED_TRACE(address.toStdString());
        Sit(QStringLiteral("Гост"), address.arg(listener.Port()));
        EXPECT_EQ(AcceptGreetAndRead(), WriteJoinRequest(QStringLiteral("Гост")));
        EXPECT_EQ(join.Port(), listener.Port());
        host.Close();
        ASSERT_TRUE(WaitForStatus(TfrmClientSettings::FailureText(TableJoin::ConnectionClosed)));
    }
}

TEST_F(ClientSettingsTest, AnAddressItCannotReadIsRefusedInTheDialogAndNothingIsSent) {
    Open(listener.Port());
    // Ports run from 1 to 65535, so 0 and 65536 fall just outside. The others fail on a port that
    // is no number, a bracket left open, a bracketed name that is no IPv6 address, a space in the
    // host, and several colons without brackets.
    for (const QString& address :
         {QStringLiteral("127.0.0.1:0"), QStringLiteral("127.0.0.1:65536"),
          QStringLiteral("127.0.0.1:port"), QStringLiteral("[::1"), QStringLiteral("[masa]:80"),
          QStringLiteral("ma sa:80"), QStringLiteral("1:2:3")}) {
        SCOPED_TRACE(address.toStdString());
        Sit(QStringLiteral("Гост"), address);
        ExpectOpenWithFailure(TfrmClientSettings::BadAddressText());
        EXPECT_EQ(dialog->focusWidget(), &Address());
        EXPECT_EQ(Address().selectedText(), Address().text());
        EXPECT_TRUE(Ok().isEnabled());
        EXPECT_FALSE(client.Connected());
    }
    EXPECT_FALSE(listener.Accept().Valid());
}

TEST_F(ClientSettingsTest, TheLastTableSatAtIsOfferedAgain) {
    const RefusingPort refusing;
    struct Case {
        std::uint16_t dialogPort;
        QString typed;
        QString offered;
    };
    // First the dialog's own port differs from the typed one, so the offer must keep the port;
    // then the two are equal and the offer goes without one.
    const std::vector<Case> cases{
        {refusing.Port(), QStringLiteral("127.0.0.1:%1").arg(listener.Port()),
         QStringLiteral("127.0.0.1:%1").arg(listener.Port())},
        {listener.Port(), QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Open(c.dialogPort);
        // The spaces round the name test the offer: it has to come back exactly as typed, even
        // though the table lists the player as Гост.
        Sit(QStringLiteral("  Гост "), c.typed);
        AcceptGreetAndRead();
        host.Send(WriteAccepted(QStringLiteral("Маса")));
        host.Send(WriteUsersInfo(HostAndGuest(QStringLiteral("Гост"))));
        ASSERT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
        host.Close();
        // An accepted dialog leaves the join connected, so it is ended here before the next dialog
        // opens.
        join.Cancel();

        Open(c.dialogPort);
        EXPECT_EQ(Name().text(), QStringLiteral("  Гост "));
        EXPECT_EQ(Address().text(), c.offered);
        EXPECT_TRUE(Ok().isEnabled());
    }
    // A failed join is not remembered.
    Open(refusing.Port());
    Sit(QStringLiteral("Друг"), Loopback);
    ASSERT_TRUE(WaitForStatus(TfrmClientSettings::FailureText(TableJoin::SocketFailed)));
    // The offer is still that of the second case, the last that succeeded: the name Друг and its
    // refused attempt have not replaced it. With the dialog on the listener's port, the address
    // needs no port.
    Open(listener.Port());
    EXPECT_EQ(Address().text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Name().text(), QStringLiteral("  Гост "));
}

TEST_F(ClientSettingsTest, AnEditedSettingsFileOffersNothingItCannotUse) {
    QSettings settings(QSettings::UserScope, QStringLiteral("Pulograd"),
                       QStringLiteral("Pulograd"));
    // Two numbers outside 1 to 65535 and one value that is no number. The name and address beside
    // them are good, yet one bad port makes the dialog offer neither.
    for (const QVariant& port : {QVariant(0), QVariant(70000), QVariant(QStringLiteral("x"))}) {
        settings.setValue(QStringLiteral("Table/LastName"), QStringLiteral("Гост"));
        settings.setValue(QStringLiteral("Table/LastAddress"), QStringLiteral("127.0.0.1"));
        settings.setValue(QStringLiteral("Table/LastPort"), port);
        settings.sync();
        Open(listener.Port());
        EXPECT_TRUE(Address().text().isEmpty());
        EXPECT_TRUE(Name().text().isEmpty());
    }
}

// Run only inside namespaces of its own (see below): the system's resolver asks a name server on
// this namespace's loopback that takes every query and never answers.
TEST_F(ClientSettingsTest, InANamespaceALookupThatNeverAnswersLeavesTheDialogAliveUntilAbandoned) {
    // Outside such namespaces the steps below would touch the machine's own network and resolver
    // files, so the test skips itself there.
    if (!InOwnNamespace()) {
        GTEST_SKIP() << "runs inside namespaces of its own, started by the test below";
    }
    // A new network namespace starts with its loopback interface down, and nothing on it can be
    // reached until it is brought up.
    ASSERT_TRUE(RunToEnd(QStringLiteral("ip"), {"link", "set", "lo", "up"}));
    const QString folder = QDir::tempPath();
    const auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(folder + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    // One attempt of 30 seconds keeps the lookup open well past the steps that need it running.
    ASSERT_TRUE(write(QStringLiteral("resolv.conf"),
                      "nameserver 127.0.0.1\noptions timeout:30 attempts:1\n"));
    ASSERT_TRUE(write(QStringLiteral("nsswitch.conf"), "hosts: files dns\n"));
    // A bind mount lays the written file over the system's one, which stays unchanged beneath it.
    ASSERT_TRUE(RunToEnd(QStringLiteral("mount"),
                         {"--bind", folder + QStringLiteral("/resolv.conf"), "/etc/resolv.conf"}));
    ASSERT_TRUE(
        RunToEnd(QStringLiteral("mount"),
                 {"--bind", folder + QStringLiteral("/nsswitch.conf"), "/etc/nsswitch.conf"}));
    // Non-blocking, so that the counting loop below ends as soon as no query is waiting.
    const int nameServer = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(nameServer, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Takes the waiting queries out of the socket and counts them, sending no reply. A call counts
    // only those that came since the last one, and a datagram over 512 bytes is cut but still
    // counted.
    const auto queriesTaken = [&] {
        int taken = 0;
        char datagram[512];
        while (::recv(nameServer, datagram, sizeof datagram, 0) > 0) {
            ++taken;
        }
        return taken;
    };

    Open(listener.Port());
    Sit(QStringLiteral("Гост"), QStringLiteral("silent-table.pulograd.test"));
    EXPECT_EQ(dialog->StatusText(), QStringLiteral("Търся масата..."));
    EXPECT_TRUE(join.LookingUp());
    ASSERT_TRUE(Find<QPushButton>(*dialog, "btAbandon").isVisible());
    // A query at the name server proves that the lookup is truly under way, not already answered
    // from the hosts file.
    ASSERT_TRUE(WaitFor([&] { return queriesTaken() > 0; }));
    // The window's thread goes on: its timers fire and its input is handled while the name
    // server stays silent.
    int ticks = 0;
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
    ticking.start(5);
    // Twenty ticks of 5 ms take about a tenth of a second, and only a running event loop can
    // deliver them.
    ASSERT_TRUE(WaitFor([&] { return ticks >= 20; }));
    Type(Name(), QStringLiteral("ов"));
    EXPECT_EQ(Name().text(), QStringLiteral("Гостов"));
    EXPECT_EQ(dialog->StatusText(), QStringLiteral("Търся масата..."));
    EXPECT_TRUE(join.LookingUp());
    EXPECT_FALSE(Ok().isEnabled());

    // The checks come straight after the click, with no wait, so giving up may not depend on the
    // lookup ending.
    Click(Find<QPushButton>(*dialog, "btAbandon"));
    EXPECT_EQ(dialog->StatusText(), TfrmClientSettings::AbandonedText());
    EXPECT_FALSE(join.LookingUp());
    EXPECT_FALSE(Find<QPushButton>(*dialog, "btAbandon").isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Ok().isEnabled());
    EXPECT_EQ(join.JoinStatus(), TableJoin::Pending);

    // The next attempt goes on as if the abandoned one had never been.
    Sit(QStringLiteral("Гост"), Loopback);
    EXPECT_EQ(AcceptGreetAndRead(), WriteJoinRequest(QStringLiteral("Гост")));
    host.Close();
    ASSERT_TRUE(WaitForStatus(TfrmClientSettings::FailureText(TableJoin::ConnectionClosed)));

    // "Не желая" in the middle of a lookup closes the dialog and abandons it too.
    Sit(QStringLiteral("Гост"), QStringLiteral("another-silent-table.pulograd.test"));
    EXPECT_TRUE(join.LookingUp());
    Click(Cancel());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(join.LookingUp());
    ::close(nameServer);
}

TEST_F(ClientSettingsTest, ALookupThatNeverAnswersLeavesTheDialogAliveUntilAbandoned) {
    // The string has to match the name of the test above exactly, as it picks the test to run;
    // renaming one means changing both.
    RunInOwnNamespaces(
        QStringLiteral("ClientSettingsTest."
                       "InANamespaceALookupThatNeverAnswersLeavesTheDialogAliveUntilAbandoned"));
}

TEST_F(ClientSettingsTest, ThePasswordGoesWithTheRequestAndAWrongOneIsToldAndNeverKept) {
    Open(listener.Port());
    QLineEdit& password = Find<QLineEdit>(*dialog, "ePassword");
    EXPECT_EQ(Find<QLabel>(*dialog, "Label3").text(), QStringLiteral("Парола:"));
    EXPECT_EQ(password.echoMode(), QLineEdit::Password);
    EXPECT_TRUE(password.text().isEmpty());
    // Plus and semicolon are dropped here as in the name, and the request must carry the cleaned
    // text.
    Type(password, QStringLiteral("та+й;на"));
    Sit(QStringLiteral("Гост"), Loopback);
    EXPECT_EQ(AcceptGreetAndRead(),
              WriteJoinRequestWithPassword(QStringLiteral("Гост"), {},
                                           TablePassword(QStringLiteral("тайна"))));
    host.Send(AsBytes(WrongPasswordReply).toByteArray());
    const QString told = TfrmClientSettings::FailureText(TableJoin::WrongPassword);
    ASSERT_TRUE(WaitForStatus(told));
    EXPECT_EQ(told, QStringLiteral("Грешна парола за масата. Попитай домакина за паролата и "
                                   "опитай пак."));
    ExpectOpenWithFailure(told);
    EXPECT_EQ(dialog->focusWidget(), &password);
    // The next try relies on this selection: it types into the field without clearing it, so the
    // old text is replaced rather than added to.
    EXPECT_EQ(password.selectedText(), password.text());
    EXPECT_TRUE(WaitFor([&] { return host.PeerClosed(); }));
    host.Close();

    // Right the next time; the dialog after it offers the name and address, not the password.
    Type(password, QStringLiteral("тайна"));
    Click(Ok());
    EXPECT_EQ(AcceptGreetAndRead(),
              WriteJoinRequestWithPassword(QStringLiteral("Гост"), {},
                                           TablePassword(QStringLiteral("тайна"))));
    host.Send(WriteAccepted(QStringLiteral("Маса")));
    host.Send(WriteUsersInfo(HostAndGuest(QStringLiteral("Гост"))));
    ASSERT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
    host.Close();
    join.Cancel();
    Open(listener.Port());
    EXPECT_EQ(Name().text(), QStringLiteral("Гост"));
    EXPECT_TRUE(Find<QLineEdit>(*dialog, "ePassword").text().isEmpty());
    QSettings settings(QSettings::UserScope, QStringLiteral("Pulograd"),
                       QStringLiteral("Pulograd"));
    // The stored values are searched whatever their key, so a password saved under an unexpected
    // name would be found too.
    for (const QString& key : settings.allKeys()) {
        EXPECT_FALSE(settings.value(key).toString().contains(QStringLiteral("тайна")))
            << key.toStdString();
    }
}

TEST_F(ClientSettingsTest, NotWantedGivesUpInTheMiddleOfAJoin) {
    // The button, Escape and closing the window must all reject the dialog and end the connection.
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
        // Leaves time for the late answer to arrive and be handled, which would disturb the join
        // or the hidden dialog if the attempt were still alive.
        Settle(50ms);
        host.Close();
    }
}

} // namespace
} // namespace pulograd::testing

/*
 * Runs the join-table dialog around one TableJoin, with joining_ telling whether an attempt is
 * under way. btOkClick checks the name and the address, then starts the timer and the join; the
 * attempt ends in JoinFinished, the timeout, btAbandonClick or done. These call EndJoin before
 * they cancel the join, so whatever the cancelled join still reports finds joining_ false and is
 * dropped. Status texts go through ShowStatus, which has PlaceButtons fit the dialog to their
 * height.
 */
#include "net/windows/tfrmclientsettings.h"

#include "net/protocol/tablepassword.h"
#include "net/protocol/windows1251.h"
#include "net/session/tableaddress.h"
#include "net/session/tablejoin.h"
#include "net/windows/lastjoin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pulograd {

namespace {

constexpr int StatusLeft = 8;
constexpr int PasswordLabelTop = 111;
constexpr int PasswordTop = 128;
constexpr int StatusTop = 159;
// The dialog's width of 250 less StatusLeft on both sides: 250 - 8 - 8.
constexpr int StatusWidth = 234;
// 187 + 25 + 10 = 222, the client height the constructor asks for; PlaceButtons reaches the same
// height while the status is short.
constexpr int ButtonTop = 187;
constexpr int ButtonHeight = 25;
constexpr int BottomMargin = 10;
constexpr int AbandonLeft = 8;
constexpr int AbandonWidth = 70;
// Between the last line of a long status and the buttons.
constexpr int StatusGap = 4;

const QColor FailureColour(160, 20, 20);

} // namespace

// join is kept by reference and written to in the destructor, so it must outlive the dialog. port
// goes to both the address parser and the formatter, so the two work from the same default.
TfrmClientSettings::TfrmClientSettings(TableJoin& join, QWidget* parent, std::uint16_t port)
    : TableDialog({"Сядане на маса",
                   "eTableAddr",
                   "Адрес на масата:",
                   false,
                   "Седни",
                   {250, 222},
                   ButtonTop},
                  parent),
      join_(join), port_(port), lStatus(new QLabel(this)),
      btAbandon(new QPushButton(QStringLiteral("Откажи"), this)),
      Label3(new QLabel(QStringLiteral("Парола:"), this)), ePassword(new QLineEdit(this)) {
    eSecond->setMaxLength(static_cast<int>(MaxTableAddressLength));
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->move(eSecond->x(), PasswordLabelTop);
    Label3->adjustSize();
    ePassword->setObjectName(QStringLiteral("ePassword"));
    ePassword->setGeometry(eSecond->x(), PasswordTop, eSecond->width(), eSecond->height());
    ePassword->setEchoMode(QLineEdit::Password);
    ePassword->setMaxLength(static_cast<int>(MaxPasswordLength));
    ePassword->setPlaceholderText(QStringLiteral("ако масата има"));
    Label3->setBuddy(ePassword);
    setTabOrder(eSecond, ePassword);
    setTabOrder(ePassword, btOk);
    if (const std::optional<LastJoin> last = RememberedJoin()) {
        ePlayerName->setText(last->PlayerName);
        eSecond->setText(FormatTableAddress({last->Address, last->Port}, port_));
    }
    btAbandon->setObjectName(QStringLiteral("btAbandon"));
    // Push buttons in a dialog are auto-default unless told otherwise; this keeps Enter from
    // abandoning the attempt through this button.
    btAbandon->setAutoDefault(false);
    btAbandon->hide();
    connect(btAbandon, &QPushButton::clicked, this, &TfrmClientSettings::btAbandonClick);
    lStatus->setObjectName(QStringLiteral("lStatus"));
    lStatus->setWordWrap(true);
    lStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    joinTimer_.setSingleShot(true);
    joinTimer_.setInterval(JoinTimeout);
    connect(&joinTimer_, &QTimer::timeout, this, [this] {
        if (!joining_) {
            return;
        }
        // joining_ has to be false before Cancel, or a report made during the cancel could replace
        // the timeout text.
        EndJoin();
        join_.Cancel();
        ShowStatus(TimeoutText(), true);
        // A timeout has no join status of its own; SocketFailed is passed because it puts the
        // focus on the address.
        FocusForRetry(TableJoin::SocketFailed);
    });
    connect(btOk, &QPushButton::clicked, this, &TfrmClientSettings::btOkClick);
    // Comes last, because it reads and moves widgets set up above.
    PlaceButtons();
}

// Both handlers capture this, and join_ lives on after the dialog.
TfrmClientSettings::~TfrmClientSettings() {
    join_.OnStatusText = nullptr;
    join_.OnFinished = nullptr;
}

// If an attempt is already running, its wait starts over with the new length.
void TfrmClientSettings::SetJoinTimeout(std::chrono::milliseconds timeout) {
    joinTimer_.setInterval(timeout);
}

QString TfrmClientSettings::StatusText() const {
    return lStatus->text();
}

QString TfrmClientSettings::FailureText(std::int32_t joinStatus) {
    switch (joinStatus) {
    case TableJoin::HostNotFound:
        return QStringLiteral("Не намирам такъв адрес. Провери адреса на масата и опитай пак.");
    case TableJoin::SocketFailed:
        return QStringLiteral("Не успях да се свържа с масата. Провери адреса и дали масата е "
                              "още отворена, после опитай пак.");
    case TableJoin::ConnectionClosed:
        return QStringLiteral("Масата прекъсна връзката, преди да седнеш. Опитай пак след малко.");
    case TableJoin::TableFull:
        return QStringLiteral("Масата е пълна: на нея вече седят десет души. Опитай по-късно "
                              "или седни на друга маса.");
    case TableJoin::NameTaken:
        return QStringLiteral(
            "На масата вече седи някой с това име. Избери си друго име и опитай пак.");
    case TableJoin::WrongPassword:
        return QStringLiteral(
            "Грешна парола за масата. Попитай домакина за паролата и опитай пак.");
    // Takes in every status without a case above, so a new TableJoin code shows this general
    // sentence until it gets its own.
    default:
        return QStringLiteral("Не успях да седна на масата. Опитай пак.");
    }
}

QString TfrmClientSettings::TimeoutText() {
    return QStringLiteral(
        "Масата не отговаря. Провери адреса и връзката си с мрежата и опитай пак.");
}

QString TfrmClientSettings::NameDoesNotFitText() {
    return QStringLiteral("Името ти има знаци, които масата не може да предаде (например емоджи). "
                          "Избери си име с букви, цифри и обикновени знаци.");
}

QString TfrmClientSettings::BadAddressText() {
    return QStringLiteral("Не разбирам този адрес. Напиши името или адреса на машината на масата, "
                          "ако трябва с порт след двоеточие: 192.168.1.5:46512, "
                          "[fe80::1]:46512 или masa.local.");
}

QString TfrmClientSettings::AbandonedText() {
    return QStringLiteral("Спрях. Провери адреса и натисни „Седни“, когато си готов.");
}

void TfrmClientSettings::btOkClick() {
    if (joining_ || !btOk->isEnabled()) {
        return;
    }
    // Sent as it is, such a name would reach the table with "?" in its place and could pass for
    // someone else's.
    if (!FitsWindows1251(TableText(*ePlayerName))) {
        ShowStatus(NameDoesNotFitText(), true);
        ePlayerName->setFocus();
        ePlayerName->selectAll();
        return;
    }
    const std::optional<TableAddress> address = ParseTableAddress(eSecond->text(), port_);
    if (!address) {
        ShowStatus(BadAddressText(), true);
        eSecond->setFocus();
        eSecond->selectAll();
        return;
    }
    // Set before UpdateOk, which asks OkAllowed, and before Start, so that a report made from
    // inside Start is not dropped. The handlers are assigned ahead of Start for the same reason.
    joining_ = true;
    UpdateOk();
    join_.OnStatusText = [this](const QString& text) {
        if (joining_) {
            ShowStatus(text);
        }
    };
    join_.OnFinished = [this] {
        // Several notifications of one attempt lead to a single queued JoinFinished. It runs from
        // the event loop, so its Cancel is not called from inside join_'s own notification.
        if (!joining_ || outcomePending_) {
            return;
        }
        outcomePending_ = true;
        QMetaObject::invokeMethod(this, &TfrmClientSettings::JoinFinished, Qt::QueuedConnection);
    };
    ShowStatus(QStringLiteral("Търся масата..."));
    // Started before the join, whose own time limit is no shorter: the dialog's limit and its
    // text come first.
    joinTimer_.start();
    join_.Start(address->Host, address->Port, TableText(*ePlayerName),
                TablePassword(ePassword->text()));
    PlaceButtons();
}

void TfrmClientSettings::btAbandonClick() {
    if (!joining_) {
        return;
    }
    EndJoin();
    join_.Cancel();
    ShowStatus(AbandonedText());
    eSecond->setFocus();
    eSecond->selectAll();
}

void TfrmClientSettings::JoinFinished() {
    // Cleared ahead of the early return, or the next attempt's outcome would be ignored. If the
    // player abandoned the attempt before this queued call ran, joining_ is false and nothing
    // happens; if a new one has started since, its status is still Pending.
    outcomePending_ = false;
    if (!joining_ || join_.JoinStatus() == TableJoin::Pending) {
        return;
    }
    // Copied before Cancel below, since the failure text and the focus still depend on it.
    const std::int32_t status = join_.JoinStatus();
    EndJoin();
    if (status == TableJoin::Joined) {
        // Keeps the address and port the join holds rather than the typed text; the password is
        // not passed on.
        RememberJoin({TableText(*ePlayerName), join_.Address(), join_.Port()});
        accept();
        return;
    }
    // A table that refused the player keeps its end of the connection open: close ours.
    join_.Cancel();
    ShowStatus(FailureText(status), true);
    FocusForRetry(status);
}

void TfrmClientSettings::FocusForRetry(std::int32_t joinStatus) {
    // What the player most likely changes before the next try: the name when it is taken, the
    // address when no table answered there; otherwise "Седни" tries again.
    QLineEdit* field =
        joinStatus == TableJoin::NameTaken       ? ePlayerName
        : joinStatus == TableJoin::WrongPassword ? ePassword
        : joinStatus == TableJoin::HostNotFound || joinStatus == TableJoin::SocketFailed ? eSecond
                                                                                         : nullptr;
    if (!field) {
        // A disabled button cannot take the focus, so EndJoin, whose UpdateOk enables it again,
        // has to come before this method.
        btOk->setFocus();
        return;
    }
    field->setFocus();
    field->selectAll();
}

// The flag goes first: UpdateOk and PlaceButtons both read it, one to enable "Седни", the other to
// hide "Откажи".
void TfrmClientSettings::EndJoin() {
    joining_ = false;
    joinTimer_.stop();
    UpdateOk();
    PlaceButtons();
}

void TfrmClientSettings::ShowStatus(const QString& text, bool failure) {
    // The normal colour is taken from the dialog, because the label's own palette may still hold
    // FailureColour from the last text.
    QPalette palette = lStatus->palette();
    palette.setColor(QPalette::WindowText,
                     failure ? FailureColour : this->palette().color(QPalette::WindowText));
    lStatus->setPalette(palette);
    lStatus->setText(text);
    PlaceButtons();
}

void TfrmClientSettings::PlaceButtons() {
    // A long status takes more lines than the space above the buttons holds: the dialog grows.
    const int statusHeight = lStatus->text().isEmpty() ? 0 : lStatus->heightForWidth(StatusWidth);
    lStatus->setGeometry(StatusLeft, StatusTop, StatusWidth, std::max(statusHeight, 1));
    // A status up to 24 pixels high leaves the buttons in place (159 + 24 + 4 = 187). One of 40
    // moves them to 203 and makes the dialog 203 + 25 + 10 = 238 high; a shorter text later
    // shrinks it back.
    const int buttonTop = std::max(ButtonTop, StatusTop + statusHeight + StatusGap);
    btOk->move(btOk->x(), buttonTop);
    btCancel->move(btCancel->x(), buttonTop);
    btAbandon->setGeometry(AbandonLeft, buttonTop, AbandonWidth, ButtonHeight);
    btAbandon->setVisible(joining_);
    setFixedSize(width(), buttonTop + ButtonHeight + BottomMargin);
}

// accept() and reject() both end here. After a successful join EndJoin has already cleared
// joining_, so accepting does not cancel the connection just made.
void TfrmClientSettings::done(int result) {
    if (joining_) {
        EndJoin();
        join_.Cancel();
    }
    join_.OnStatusText = nullptr;
    join_.OnFinished = nullptr;
    TableDialog::done(result);
}

} // namespace pulograd

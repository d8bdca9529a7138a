/*
 * Collects the player's name, the table's name, a port and a password for a new table; it opens no
 * table itself. TableDialog watches the two text fields, and OkAllowed adds the condition on the
 * port. OK simply accepts the dialog, and the caller then reads the fields through the accessors.
 */
#include "net/windows/tfrmserversettings.h"

#include "net/protocol/tablepassword.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pulograd {

namespace {

constexpr int PortLabelTop = 111;
constexpr int PasswordLabelTop = PortLabelTop;
constexpr int PortTop = 128;
constexpr int PortWidth = 70;
constexpr int PasswordLeft = 86;
constexpr int PasswordWidth = 155;
constexpr int ButtonTop = 171;

} // namespace

TfrmServerSettings::TfrmServerSettings(QWidget* parent, std::uint16_t port)
    : TableDialog({"Създаване на маса",
                   "eTableName",
                   "Име на масата:",
                   true,
                   "Създай",
                   {252, 206},
                   ButtonTop},
                  parent),
      offeredPort_(port), Label3(new QLabel(QStringLiteral("Порт:"), this)),
      ePort(new QLineEdit(this)), Label4(new QLabel(QStringLiteral("Парола:"), this)),
      ePassword(new QLineEdit(this)) {
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->move(ePlayerName->x(), PortLabelTop);
    Label3->adjustSize();
    ePort->setObjectName(QStringLiteral("ePort"));
    ePort->setGeometry(ePlayerName->x(), PortTop, PortWidth, ePlayerName->height());
    ePort->setValidator(new QIntValidator(1, 65535, ePort));
    ePort->setMaxLength(5);
    ePort->setPlaceholderText(QString::number(TablePort));
    // A port of 0 leaves the field empty, so the placeholder shows instead.
    if (port != 0) {
        ePort->setText(QString::number(port));
    }
    Label3->setBuddy(ePort);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->move(PasswordLeft, PasswordLabelTop);
    Label4->adjustSize();
    ePassword->setObjectName(QStringLiteral("ePassword"));
    ePassword->setGeometry(PasswordLeft, PortTop, PasswordWidth, ePlayerName->height());
    ePassword->setEchoMode(QLineEdit::Password);
    ePassword->setMaxLength(static_cast<int>(MaxPasswordLength));
    ePassword->setPlaceholderText(QStringLiteral("без парола"));
    Label4->setBuddy(ePassword);
    setTabOrder(eSecond, ePort);
    setTabOrder(ePort, ePassword);
    setTabOrder(ePassword, btOk);
    // The port field belongs to this class, so its changes have to be passed to UpdateOk here.
    connect(ePort, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}

QByteArray TfrmServerSettings::Password() const {
    return TablePassword(ePassword->text());
}

// The validator does not count empty text as acceptable, so it is let through separately. A typed
// "0" can stand in the field but is below the range and keeps OK disabled.
bool TfrmServerSettings::OkAllowed() const {
    return ePort->text().isEmpty() || ePort->hasAcceptableInput();
}

QString TfrmServerSettings::PlayerName() const {
    return TableText(*ePlayerName);
}

QString TfrmServerSettings::TableName() const {
    return TableText(*eSecond);
}

// Empty text makes toInt report failure, and the constructor's port is returned: with 5000
// offered, an empty field gives 5000 and "8080" gives 8080.
std::uint16_t TfrmServerSettings::Port() const {
    bool number = false;
    const int port = ePort->text().toInt(&number);
    return number && port >= 1 && port <= 65535 ? static_cast<std::uint16_t>(port) : offeredPort_;
}

} // namespace pulograd

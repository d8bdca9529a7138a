/*
 * Builds the about box in its constructor: an icon beside a column of labels, with a close button
 * below. Link turns an address and its caption into an HTML anchor, and the two link labels are
 * made from such anchors, so Qt opens what is clicked and no slot is needed here. The widgets
 * start without a parent and get one when their layouts join the dialog's own layout, after which
 * Qt deletes them with the window.
 */
#include "app/aboutwindow.h"

#include "app/aboutlinks.h"
#include "view/art/programart.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace pulograd {

namespace {

constexpr int IconSize = 96;

// Both parts are escaped, so a quote or an ampersand in an address cannot end the attribute. The
// two-argument arg fills both places in one pass, so a "%2" inside the address stays plain text.
QString Link(const QString& address, const QString& shown) {
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(address.toHtmlEscaped(), shown.toHtmlEscaped());
}

} // namespace

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("За Пулоград"));
    // The icon is asked for in real pixels and then told its density, so it still covers 96
    // logical units: at density 1.5 it is asked for at 144.
    const double density = std::max(1.0, devicePixelRatioF());
    QImage icon = art::ProgramIcon(static_cast<int>(std::lround(IconSize * density)));
    icon.setDevicePixelRatio(density);
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap::fromImage(icon));
    picture->setFixedSize(IconSize, IconSize);

    auto* name = new QLabel(QStringLiteral("Пулоград"));
    name->setObjectName(QStringLiteral("lName"));
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    name->setFont(big);
    auto* version = new QLabel(QStringLiteral("Версия %1").arg(QStringLiteral(PULOGRAD_VERSION)));
    version->setObjectName(QStringLiteral("lVersion"));
    auto* summary =
        new QLabel(QStringLiteral("Игра с пулове и зар за един човек срещу компютъра."));

    QString links;
    links += Link(QString::fromUtf8(AboutWebSite), QString::fromUtf8(AboutWebSite)) + "<br>";
    links += QStringLiteral("Грешки и желания: ") +
             Link(QString::fromUtf8(AboutBugTracker), QString::fromUtf8(AboutBugTracker)) + "<br>";
    for (const AboutContact& contact : AboutContacts) {
        const QString address = QString::fromUtf8(contact.mailAddress);
        links += QString::fromUtf8(contact.caption) + ": " +
                 Link(QStringLiteral("mailto:") + address, address) + "<br>";
    }
    auto* linkLabel = new QLabel(links);
    linkLabel->setObjectName(QStringLiteral("lLinks"));
    // Set outright, so the anchors are read as markup without Qt guessing the format from the
    // text.
    linkLabel->setTextFormat(Qt::RichText);
    linkLabel->setOpenExternalLinks(true);
    linkLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);

    auto* licence = new QLabel(
        QStringLiteral("Пулоград е свободен софтуер: можете да го разпространявате и променяте "
                       "според %1, версия 3 или (по ваш избор) по-нова. Идва без каквито и да е "
                       "гаранции.")
            .arg(Link(QStringLiteral("https://www.gnu.org/licenses/gpl-3.0.html"),
                      QStringLiteral("GNU General Public License"))));
    licence->setObjectName(QStringLiteral("lLicence"));
    licence->setTextFormat(Qt::RichText);
    licence->setWordWrap(true);
    licence->setOpenExternalLinks(true);

    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(version);
    text->addWidget(summary);
    text->addSpacing(8);
    text->addWidget(linkLabel);
    text->addWidget(licence);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(text, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Named here, so the button is Bulgarian even when Qt's own catalogue could not be loaded.
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Затвори"));
    // Close has the reject role, so its click arrives as rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setMinimumWidth(480);
}

} // namespace pulograd

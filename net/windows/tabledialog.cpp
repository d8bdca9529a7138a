/*
 * Builds the common part of two dialogs from a Layout: two labelled edits, OK and cancel. Each
 * text change runs UpdateOk, which combines the derived dialog's OkAllowed with both fields being
 * filled. Cancel rejects the dialog, while OK is left unconnected here, so accepting is up to the
 * derived class.
 */
#include "net/windows/tabledialog.h"

#include "net/protocol/tablemessages.h"
#include "net/protocol/userrecord.h"
#include "net/windows/fieldvalidator.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace pulograd {

namespace {

constexpr int Left = 8;
constexpr int EditWidth = 233;
constexpr int EditHeight = 21;
constexpr QSize ButtonSize(75, 25);
constexpr int MaxNameLength = static_cast<int>(UserRecord::NameCapacity);

QLabel* FieldLabel(QWidget* parent, const char* name, const char* text, int top) {
    // Captions are decoded as UTF-8 because they hold Cyrillic; object names are plain Latin.
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(Left, top);
    label->adjustSize();
    return label;
}

// An edit of at most 20 characters; one whose text the table carries also drops "+" and ";".
QLineEdit* FieldEdit(QWidget* parent, const char* name, int top, bool tableText) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(Left, top, EditWidth, EditHeight);
    if (tableText) {
        // The validator limits the length itself: setMaxLength would cut a paste before "+" and
        // ";" were removed, losing characters that would have fitted.
        edit->setValidator(new FieldValidator(MaxNameLength, edit));
    } else {
        edit->setMaxLength(MaxNameLength);
    }
    return edit;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, QPoint place) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(QRect(place, ButtonSize));
    // Without this, a focused cancel button would take the Enter key from OK, the default button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TableDialog::TableDialog(const Layout& layout, QWidget* parent)
    : QDialog(parent), Label1(FieldLabel(this, "Label1", "Твоето име:", 15)),
      ePlayerName(FieldEdit(this, "ePlayerName", 32, true)),
      Label2(FieldLabel(this, "Label2", layout.secondLabel, 63)),
      eSecond(FieldEdit(this, layout.secondName, 80, layout.secondIsTableText)),
      btOk(Button(this, "btOk", layout.okCaption, {82, layout.buttonTop})),
      btCancel(Button(this, "btCancel", "Не желая", {167, layout.buttonTop})) {
    setWindowTitle(QString::fromUtf8(layout.caption));
    setModal(true);
    setFixedSize(layout.clientSize);
    btOk->setDefault(true);
    // Both fields start empty. OkAllowed is not asked here, since a virtual call in a constructor
    // does not reach the derived override.
    btOk->setEnabled(false);
    connect(ePlayerName, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(eSecond, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TableDialog::TableText(const QLineEdit& edit) {
    return CleanFieldText(edit.text()).left(MaxNameLength);
}

void TableDialog::UpdateOk() {
    // Only text changes call this by themselves; a dialog whose OkAllowed answer changes must call
    // it too.
    btOk->setEnabled(OkAllowed() && !ePlayerName->text().isEmpty() && !eSecond->text().isEmpty());
}

void TableDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

} // namespace pulograd

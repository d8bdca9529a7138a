/*
 * Builds a modal message box with two buttons of its own and waits until it is answered.
 */
#include "app/yesnoquestion.h"

#include <QMessageBox>
#include <QPushButton>

namespace pulograd {

bool AskYesNo(QWidget* parent, const QString& title, const QString& question) {
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Не"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // With added buttons exec() returns an opaque value, so the clicked button itself is compared.
    return box.clickedButton() == yes;
}

} // namespace pulograd

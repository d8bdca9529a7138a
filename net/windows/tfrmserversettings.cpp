/*
 * Fills the common table dialog with the texts and sizes for creating a table, accepts on a click
 * of btOk, and reads both names from their fields when asked.
 */
#include "net/windows/tfrmserversettings.h"

#include <QLineEdit>
#include <QPushButton>

namespace pulograd {

TfrmServerSettings::TfrmServerSettings(QWidget* parent)
    : TableDialog(
          {"Създаване на маса", "eTableName", "Име на масата:", true, "Създай", {252, 156}, 123},
          parent) {
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
}

QString TfrmServerSettings::PlayerName() const {
    return TableText(*ePlayerName);
}

QString TfrmServerSettings::TableName() const {
    return TableText(*eSecond);
}

} // namespace pulograd

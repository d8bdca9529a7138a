#pragma once

#include "net/windows/tabledialog.h"

namespace pulograd {

// The create-table dialog, "Създаване на маса": the player's name and the table's name; "Създай"
// closes it with OK.
class TfrmServerSettings : public TableDialog {
  public:
    explicit TfrmServerSettings(QWidget* parent = nullptr);

    // The names as the table carries them: without "+" and ";", at most 20 characters.
    QString PlayerName() const;
    QString TableName() const;
};

} // namespace pulograd

#pragma once

#include "net/protocol/tablemessages.h"
#include "net/windows/tabledialog.h"

#include <cstdint>

namespace pulograd {

// The create-table dialog, "Създаване на маса": the player's name, the table's name, the port it
// listens on and an optional password that guests must give; "Създай" closes it with OK.
class TfrmServerSettings : public TableDialog {
  public:
    // `port` is what the port field offers first; 0 (for tests) leaves it empty.
    explicit TfrmServerSettings(QWidget* parent = nullptr, std::uint16_t port = TablePort);

    // The names as the table carries them: without "+" and ";", at most 20 characters.
    QString PlayerName() const;
    QString TableName() const;
    // The port typed, 1-65535, or the one offered when the field holds no such number.
    std::uint16_t Port() const;
    // The password as the table compares it (see TablePassword); empty for a table open to all.
    QByteArray Password() const;

  private:
    // The port field holds a port, or nothing, which means the one offered.
    bool OkAllowed() const override;

    std::uint16_t offeredPort_;
    QLabel* Label3;
    QLineEdit* ePort;
    QLabel* Label4;
    QLineEdit* ePassword;
};

} // namespace pulograd

#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pulograd {

// What the create-table and join-table dialogs share: a fixed client area centred on the
// screen, the player's name over a second field, and an OK button beside "Не желая". OK is
// enabled exactly while both fields hold text.
class TableDialog : public QDialog {
  protected:
    struct Layout {
        const char* caption;
        const char* secondName; // the second edit's object name
        const char* secondLabel;
        // Whether the second field is sent to the table, and so cleaned like the name.
        bool secondIsTableText;
        const char* okCaption;
        QSize clientSize;
        int buttonTop;
    };

    TableDialog(const Layout& layout, QWidget* parent);

    // An edit's text as the table carries it: without "+" and ";", at most 20 characters.
    static QString TableText(const QLineEdit& edit);

    // Enables OK when both fields hold text and the dialog allows it.
    void UpdateOk();
    virtual bool OkAllowed() const { return true; }

    void showEvent(QShowEvent* event) override;

    QLabel* Label1;
    QLineEdit* ePlayerName;
    QLabel* Label2;
    QLineEdit* eSecond;
    QPushButton* btOk;
    QPushButton* btCancel;
};

} // namespace pulograd

#pragma once

#include "app/whoplayssetting.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace pulograd {

// "Кой играе...": for each colour, "Човек" with a name to call them by (the colour's own name at
// first) or "Компютър" at a level. At least one person plays; with two or more, a game starts on
// one of their corners, and with one the colour is picked on the board as ever. The choice holds
// from the next game on.
class WhoPlaysDialog : public QDialog {
  public:
    // With nobody chosen yet, `suggested` is offered as the one person.
    WhoPlaysDialog(const WhoPlays& choice, PlayerColour suggested, QWidget* parent = nullptr);

    // The choice as the dialog shows it now.
    WhoPlays Choice() const;

  private:
    void Update();

    struct Row {
        QComboBox* who = nullptr;
        QStackedWidget* detail = nullptr;
        QLineEdit* name = nullptr;
        QComboBox* level = nullptr;
    };
    std::array<Row, 5> rows_{};
    QLabel* note_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace pulograd

#pragma once

#include <QDialog>

namespace pulograd {

// "Правила": the rules of the race and the keys on one page, with pictures of the game's own
// pawns, die and board beside the text. It does not hold up the game.
class RulesPage : public QDialog {
  public:
    explicit RulesPage(QWidget* parent = nullptr);
};

} // namespace pulograd

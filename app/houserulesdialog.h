#pragma once

#include "game/houserules.h"

#include <QDialog>
#include <array>

class QCheckBox;

namespace pulograd {

// "Правила на играта": a check box for each house rule with its one-line explanation. The
// rules chosen hold from the next game on; a game under way keeps its own.
class HouseRulesDialog : public QDialog {
  public:
    explicit HouseRulesDialog(HouseRules rules, QWidget* parent = nullptr);

    // The rules as the boxes are checked now.
    HouseRules Rules() const;

  private:
    std::array<QCheckBox*, HouseRuleTexts.size()> boxes_{};
};

} // namespace pulograd

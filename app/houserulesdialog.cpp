/*
 * Builds a check box and an explanation for each entry of HouseRuleTexts, ticked from the rules
 * handed in, and turns the ticks back into a HouseRules when asked. The table's order ties the two
 * halves together through boxes_. The dialog applies nothing itself: Rules gives the ticks after a
 * cancel too, so the caller must look at the dialog's result first.
 */
#include "app/houserulesdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace pulograd {

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

HouseRulesDialog::HouseRulesDialog(HouseRules rules, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Правила на играта"));
    auto* layout = new QVBoxLayout(this);
    auto* lead = new QLabel(QStringLiteral("Без отметки се играе по класическите правила.\n"
                                           "Избраното важи от следващата игра."));
    layout->addWidget(lead);
    for (std::size_t i = 0; i < HouseRuleTexts.size(); ++i) {
        const HouseRuleText& text = HouseRuleTexts[i];
        auto* box = new QCheckBox(Text(text.name));
        // Named by the rule's code, so a box can be found whatever its caption says.
        box->setObjectName(Text(text.code));
        box->setChecked(rules.Has(text.rule));
        auto* explanation = new QLabel(Text(text.explanation));
        // Disabled just for the greyed look; a label takes no input here anyway.
        explanation->setEnabled(false);
        // The explanation sits under its box's text, not under the box itself, and keeps clear
        // of the window's edge.
        const int indent = box->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                           box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        explanation->setContentsMargins(indent, 0, indent, 0);
        layout->addSpacing(6);
        layout->addWidget(box);
        layout->addWidget(explanation);
        // Kept at the table's index, which Rules relies on to match box and rule.
        boxes_[i] = box;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Добре"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отказ"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addSpacing(10);
    layout->addWidget(buttons);
}

// Starts from a default HouseRules, so a rule without a table entry gets its default, not the
// value the constructor was given.
HouseRules HouseRulesDialog::Rules() const {
    HouseRules rules;
    for (std::size_t i = 0; i < HouseRuleTexts.size(); ++i) {
        rules.Set(HouseRuleTexts[i].rule, boxes_[i]->isChecked());
    }
    return rules;
}

} // namespace pulograd

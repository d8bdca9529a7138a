/*
 * Lays a record chart over a footer with a note, a clear button and a close button. Refresh takes
 * one reading from the keeper for both the chart and the clear button's state, and showing the
 * window and clearing the record both go through it.
 */
#include "app/resultswindow.h"

#include "app/recordchartview.h"
#include "app/recordkeeper.h"
#include "app/yesnoquestion.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pulograd {

ResultsWindow::ResultsWindow(RecordKeeper& keeper, QWidget* parent)
    : QDialog(parent), keeper_(keeper), chart_(new RecordChartView(this)) {
    setObjectName(QStringLiteral("ResultsWindow"));
    setWindowTitle(QStringLiteral("Резултати"));
    setModal(false);
    auto* buttons = new QDialogButtonBox(this);
    // ResetRole fires neither accepted nor rejected, so the button needs its own clicked
    // connection and pressing it leaves the window open.
    clear_ = buttons->addButton(QStringLiteral("Изчисти"), QDialogButtonBox::ResetRole);
    clear_->setObjectName(QStringLiteral("clearButton"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter could then press this
    // one without its having the focus.
    clear_->setAutoDefault(false);
    QPushButton* close =
        buttons->addButton(QStringLiteral("Затвори"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(clear_, &QPushButton::clicked, this, [this] { AskAndClear(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chart_, 1);
    auto* footer = new QVBoxLayout;
    footer->setContentsMargins(12, 8, 12, 12);
    auto* uncounted =
        new QLabel(QStringLiteral("Броят се само игрите, в които играеш сам срещу "
                                  "компютъра. Не се броят игрите на маса и тези, в "
                                  "които си припомнил запис или си върнал ход назад."),
                   this);
    uncounted->setObjectName(QStringLiteral("uncountedLine"));
    uncounted->setWordWrap(true);
    footer->addWidget(uncounted);
    footer->addWidget(buttons);
    layout->addLayout(footer);
}

void ResultsWindow::Refresh() {
    chart_->SetChart(RecordChart::Of(keeper_.Read()));
    // With an empty record there is nothing to clear, so the button is greyed.
    clear_->setEnabled(!chart_->Chart().empty);
}

void ResultsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Refresh();
}

void ResultsWindow::AskAndClear() {
    if (AskYesNo(this, windowTitle(),
                 QStringLiteral("Да изчистя ли всичките ти резултати? Това не може да се "
                                "върне."))) {
        keeper_.Clear();
        // Runs whatever Clear returned: after a failed write the chart shows what the file still
        // holds.
        Refresh();
    }
}

} // namespace pulograd

#pragma once

#include <QDialog>

class QPushButton;

namespace pulograd {

class RecordChartView;
class RecordKeeper;

// "Резултати": the player's record in pictures, read anew whenever it is shown or changes, with
// a button that empties the record once the player has said yes. It does not hold up the game.
class ResultsWindow : public QDialog {
  public:
    ResultsWindow(RecordKeeper& keeper, QWidget* parent = nullptr);

    // Reads the record's file and draws what it holds.
    void Refresh();

    const RecordChartView& Chart() const { return *chart_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void AskAndClear();

    RecordKeeper& keeper_;
    RecordChartView* chart_;
    QPushButton* clear_;
};

} // namespace pulograd

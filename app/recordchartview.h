#pragma once

#include "app/recordchart.h"

#include <QWidget>

class QPainter;

namespace pulograd {

// The record as pictures: for each number of colours a bar per level, split by the places
// reached, with the games and the longest run of wins at its end; and the player's die, a bar per
// face against the honest sixth. An empty record shows a few words of welcome instead.
class RecordChartView : public QWidget {
  public:
    explicit RecordChartView(QWidget* parent = nullptr);

    void SetChart(RecordChart chart);
    const RecordChart& Chart() const { return chart_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Each draws its part from the top `y` down and returns where the next begins.
    int PaintPlaces(QPainter& painter, int y) const;
    int PaintLegend(QPainter& painter, int y) const;
    int PaintFaces(QPainter& painter, int y) const;
    void PaintEmpty(QPainter& painter) const;
    int Line() const;

    RecordChart chart_;
};

} // namespace pulograd

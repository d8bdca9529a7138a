#pragma once

#include <QDialog>
#include <QImage>

namespace pulograd {

// The game-over window: one of two pictures in a thin grey frame. Any key or a left press closes
// it; Esc or the right button ends the program.
class TfrmGameOver : public QDialog {
  public:
    TfrmGameOver(const QImage& picture, QWidget* parent);

    bool EndProgram() const { return endProgram_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
    bool endProgram_ = false;
};

} // namespace pulograd

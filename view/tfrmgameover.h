#pragma once

#include "view/picturewindow.h"

namespace pulograd {

// The game-over window: one of two pictures in a thin grey frame. Any key or press closes it;
// Esc or the right button ends the program.
class TfrmGameOver : public PictureWindow {
  public:
    TfrmGameOver(const QImage& picture, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace pulograd

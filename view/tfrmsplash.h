#pragma once

#include "view/picturewindow.h"

#include <QTimer>

namespace pulograd {

// The title window shown for three seconds before the main window. Esc or the right button ends
// the program; every other key and press is ignored.
class TfrmSplash : public PictureWindow {
  public:
    explicit TfrmSplash(const QImage& title, QWidget* parent = nullptr);

    static constexpr int ShowMilliseconds = 3000;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QTimer tSplash_;
};

} // namespace pulograd

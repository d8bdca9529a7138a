#pragma once

#include <QDialog>
#include <QImage>
#include <QTimer>

namespace pulograd {

// The title window shown for three seconds before the main window. Esc or the right button ends
// the program; every other key and press is ignored.
class TfrmSplash : public QDialog {
  public:
    explicit TfrmSplash(const QImage& title, QWidget* parent = nullptr);

    static constexpr int ShowMilliseconds = 3000;

    // Whether the user asked to end the program instead of waiting.
    bool EndProgram() const { return endProgram_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage title_;
    QTimer tSplash_;
    bool endProgram_ = false;
};

} // namespace pulograd

#pragma once

#include <QDialog>
#include <QImage>

namespace pulograd {

// A borderless modal window, centred on the screen, that shows one picture, optionally in a thin
// grey frame, and can tell its caller that the user asked to end the program.
class PictureWindow : public QDialog {
  public:
    // Whether the user asked to end the program.
    bool EndProgram() const { return endProgram_; }

  protected:
    PictureWindow(const QImage& picture, bool framed, QWidget* parent);

    // Closes the window, asking for the end of the program.
    void CloseToEndProgram();

    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // Puts the window in the middle of its screen.
    void Centre();

    QImage picture_;
    bool framed_;
    bool endProgram_ = false;
};

} // namespace pulograd

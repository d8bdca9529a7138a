#include "view/tfrmsplash.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace pulograd {

TfrmSplash::TfrmSplash(const QImage& title, QWidget* parent) : PictureWindow(title, false, parent) {
    tSplash_.setSingleShot(true);
    tSplash_.setTimerType(Qt::PreciseTimer);
    tSplash_.setInterval(ShowMilliseconds);
    connect(&tSplash_, &QTimer::timeout, this, &QDialog::accept);
}

void TfrmSplash::showEvent(QShowEvent* event) {
    PictureWindow::showEvent(event);
    tSplash_.start();
}

void TfrmSplash::keyPressEvent(QKeyEvent* event) {
    // The dialog's own Esc handling would only close it; here Esc ends the program.
    if (event->key() == Qt::Key_Escape) {
        CloseToEndProgram();
    }
}

void TfrmSplash::mousePressEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::RightButton) {
        CloseToEndProgram();
    }
}

} // namespace pulograd

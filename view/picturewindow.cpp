/*
 * Sizes a frameless modal dialog to one picture, keeps it centred on its screen and paints the
 * picture inside an optional one-pixel frame.
 */
#include "view/picturewindow.h"

#include "view/programtitle.h"

#include <QPainter>
#include <QScreen>

namespace pulograd {

PictureWindow::PictureWindow(const QImage& picture, bool framed, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), picture_(picture), framed_(framed) {
    const int frame = framed ? 1 : 0;
    // An image 800 pixels wide with a device pixel ratio of 2 gives 400 here, and a window of 402
    // with the frame.
    const QSize size = picture.deviceIndependentSize().toSize();
    setFixedSize(size.width() + 2 * frame, size.height() + 2 * frame);
    setModal(true);
    setWindowTitle(ProgramTitle);
    // Placed before it is shown, so that its first paint is already where it stays.
    Centre();
}

void PictureWindow::Centre() {
    if (const QScreen* shownOn = screen()) {
        move(shownOn->availableGeometry().center() - rect().center());
    }
}

void PictureWindow::CloseToEndProgram() {
    // Set before reject() ends the dialog, so a caller that was waiting for it already finds the
    // answer in EndProgram().
    endProgram_ = true;
    reject();
}

void PictureWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Centre();
}

void PictureWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (framed_) {
        painter.setPen(QColor(128, 128, 128));
        painter.setBrush(Qt::NoBrush);
        // The pen draws the right and bottom lines one pixel beyond the given size, hence the
        // minus 1.
        painter.drawRect(0, 0, width() - 1, height() - 1);
    }
    const int frame = framed_ ? 1 : 0;
    painter.drawImage(frame, frame, picture_);
}

} // namespace pulograd

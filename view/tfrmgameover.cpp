#include "view/tfrmgameover.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace pulograd {

TfrmGameOver::TfrmGameOver(const QImage& picture, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), picture_(picture) {
    setFixedSize(402, 402);
    setModal(true);
}

void TfrmGameOver::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    move(screen()->availableGeometry().center() - rect().center());
}

void TfrmGameOver::keyPressEvent(QKeyEvent* event) {
    endProgram_ = event->key() == Qt::Key_Escape;
    accept();
}

void TfrmGameOver::mousePressEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::RightButton) {
        endProgram_ = true;
        accept();
    } else if (event->button() == Qt::LeftButton) {
        accept();
    }
}

void TfrmGameOver::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    painter.drawImage(1, 1, picture_);
}

} // namespace pulograd

#include "view/tfrmsplash.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace pulograd {

TfrmSplash::TfrmSplash(const QImage& title, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog), title_(title) {
    setFixedSize(400, 400);
    setModal(true);
    tSplash_.setSingleShot(true);
    tSplash_.setTimerType(Qt::PreciseTimer);
    tSplash_.setInterval(ShowMilliseconds);
    connect(&tSplash_, &QTimer::timeout, this, &QDialog::accept);
}

void TfrmSplash::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    move(screen()->availableGeometry().center() - rect().center());
    tSplash_.start();
}

void TfrmSplash::keyPressEvent(QKeyEvent* event) {
    // The dialog's own Esc handling would only close it; here Esc ends the program.
    if (event->key() == Qt::Key_Escape) {
        endProgram_ = true;
        reject();
    }
}

void TfrmSplash::mousePressEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::RightButton) {
        endProgram_ = true;
        reject();
    }
}

void TfrmSplash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, title_);
}

} // namespace pulograd

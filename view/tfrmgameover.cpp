/*
 * A key or mouse press closes the game-over window, Escape and the right button through
 * CloseToEndProgram.
 */
#include "view/tfrmgameover.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace pulograd {

TfrmGameOver::TfrmGameOver(const QImage& picture, QWidget* parent)
    : PictureWindow(picture, true, parent) {}

void TfrmGameOver::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        CloseToEndProgram();
    } else {
        accept();
    }
}

void TfrmGameOver::mousePressEvent(QMouseEvent* event) {
    // Tests all held buttons, so a left press with the right one down counts too.
    if (event->buttons() & Qt::RightButton) {
        CloseToEndProgram();
    } else {
        accept();
    }
}

} // namespace pulograd

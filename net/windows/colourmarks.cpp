/*
 * Paints a seat's pawn into a small square image and wraps it as an icon.
 */
#include "net/windows/colourmarks.h"

#include "view/art/artkit.h"

#include <QPixmap>

namespace pulograd {

QImage ColourMark(PlayerColour colour) {
    QImage mark = art::canvas(ColourMarkSize, ColourMarkSize);
    if (!IsColour(colour)) {
        return mark;
    }
    QPainter painter(&mark);
    art::prepare(painter);
    // Half of 16 is 8, so the pawn gets centre (8, 8) and size 7.
    const double half = ColourMarkSize / 2.0;
    art::drawPawn(painter, {half, half}, half - 1.0, art::seatColour(colour));
    return mark;
}

QIcon ColourMarkIcon(PlayerColour colour) {
    return QIcon(QPixmap::fromImage(ColourMark(colour)));
}

} // namespace pulograd

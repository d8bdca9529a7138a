#include "view/art/artkit.h"
#include "view/art/programart.h"

#include <QRadialGradient>

namespace pulograd::art {

QImage HintGlow(double resolution) {
    constexpr int Side = 50;
    QImage image = canvas(Side, Side, Qt::transparent, resolution);
    QPainter painter(&image);
    prepare(painter);
    painter.setPen(Qt::NoPen);
    // A warm halo whose bright ring lies just outside a standing pawn's rim, fading to nothing
    // at the picture's edge; the inside is hidden under the pawn.
    const QPointF centre(Side / 2.0, Side / 2.0);
    QRadialGradient halo(centre, Side / 2.0);
    halo.setColorAt(0.0, QColor(255, 250, 215, 0));
    halo.setColorAt(0.50, QColor(255, 250, 215, 90));
    halo.setColorAt(0.62, QColor(255, 252, 225, 255));
    halo.setColorAt(0.72, QColor(255, 196, 40, 250));
    halo.setColorAt(0.86, QColor(250, 150, 10, 140));
    halo.setColorAt(1.0, QColor(255, 150, 0, 0));
    painter.setBrush(halo);
    painter.drawEllipse(centre, Side / 2.0, Side / 2.0);

    // Four short sparkles on the diagonals, where the ring is easiest to see on any square.
    painter.setBrush(QColor(255, 255, 240, 230));
    for (const QPointF direction :
         {QPointF(1, 1), QPointF(-1, 1), QPointF(1, -1), QPointF(-1, -1)}) {
        painter.drawPath(star(centre + direction * 14.5, 4, 4.0, 1.0, 45.0));
    }
    return image;
}

} // namespace pulograd::art

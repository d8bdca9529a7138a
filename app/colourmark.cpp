/*
 * Makes the picture and the text that stand for a player's colour, both looked up by its value,
 * which must be a valid index into the tables.
 */
#include "app/colourmark.h"

#include <QPainter>

namespace pulograd {

QPixmap ColourMark(PlayerColour colour, qreal density) {
    const int side = 16;
    QPixmap mark(QSize(side, side) * density);
    // At density 2 the pixmap has 32 pixels a side, but painting still uses 16 units.
    mark.setDevicePixelRatio(density);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1.0));
    painter.setBrush(QColor::fromRgb(LabelColour[static_cast<std::size_t>(colour)]));
    painter.drawEllipse(QRectF(1.5, 1.5, side - 3, side - 3));
    return mark;
}

QString ColourNameText(PlayerColour colour) {
    const std::string_view name = ColourName[static_cast<std::size_t>(colour)];
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace pulograd

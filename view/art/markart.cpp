#include "view/art/artkit.h"
#include "view/art/programart.h"

#include <QPainterPathStroker>
#include <QRadialGradient>
#include <cmath>

namespace pulograd::art {

QPainterPath colourMark(int colour, QPointF centre, double size) {
    const double half = size / 2.0;
    QPainterPath mark;
    switch (colour) {
    case 1: {
        // A triangle standing on its base, its weight at the centre.
        const double height = size * 0.92;
        mark.moveTo(centre + QPointF(0.0, -height * 0.62));
        mark.lineTo(centre + QPointF(half, height * 0.38));
        mark.lineTo(centre + QPointF(-half, height * 0.38));
        mark.closeSubpath();
        break;
    }
    case 2:
        // A ring.
        mark.addEllipse(centre, half, half);
        mark.addEllipse(centre, half * 0.5, half * 0.5);
        break;
    case 3:
        // A square, a little smaller than the others so that it weighs the same.
        mark.addRect(
            QRectF(centre - QPointF(half * 0.8, half * 0.8), QSizeF(size * 0.8, size * 0.8)));
        break;
    case 4: {
        // An upright cross.
        const double arm = size * 0.17;
        mark.setFillRule(Qt::WindingFill);
        mark.addRect(QRectF(centre.x() - arm, centre.y() - half, 2 * arm, size));
        mark.addRect(QRectF(centre.x() - half, centre.y() - arm, size, 2 * arm));
        mark = mark.simplified();
        break;
    }
    default:
        break;
    }
    // The ring's hole stays open.
    mark.setFillRule(Qt::OddEvenFill);
    return mark;
}

void drawColourMark(QPainter& painter, int colour, QPointF centre, double size, const QColor& fill,
                    const QColor& outline) {
    painter.save();
    QPen pen(outline, std::max(0.8, size * 0.09));
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(fill);
    painter.drawPath(colourMark(colour, centre, size));
    painter.restore();
}

namespace {

// A ring with a dark edge on both sides of a light middle, which stands out on light squares,
// dark yards and every seat colour alike.
void drawOutlinedRing(QPainter& painter, QPointF centre, double radius, double width,
                      const QColor& middle, Qt::PenStyle style = Qt::SolidLine) {
    painter.setBrush(Qt::NoBrush);
    QPen edge(QColor(30, 22, 16, 230), width + 2.0, style, Qt::FlatCap);
    painter.setPen(edge);
    painter.drawEllipse(centre, radius, radius);
    QPen light(middle, width, style, Qt::FlatCap);
    painter.setPen(light);
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

QImage TurnLight(double resolution) {
    constexpr int Side = 60;
    QImage image = canvas(Side, Side, Qt::transparent, resolution);
    QPainter painter(&image);
    prepare(painter);
    const QPointF centre(Side / 2.0, Side / 2.0);
    // A soft bright pool under the die, with a crisp ring round it that reads as "here".
    QRadialGradient pool(centre, Side / 2.0);
    pool.setColorAt(0.0, QColor(255, 255, 240, 230));
    pool.setColorAt(0.62, QColor(255, 248, 200, 190));
    pool.setColorAt(0.80, QColor(255, 214, 90, 120));
    pool.setColorAt(1.0, QColor(255, 200, 60, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(pool);
    painter.drawEllipse(centre, Side / 2.0, Side / 2.0);
    drawOutlinedRing(painter, centre, 25.0, 2.0, QColor(255, 255, 255));
    return image;
}

QImage MovableMark(double resolution) {
    constexpr int Side = 40;
    QImage image = canvas(Side, Side, Qt::transparent, resolution);
    QPainter painter(&image);
    prepare(painter);
    drawOutlinedRing(painter, {Side / 2.0, Side / 2.0 - 1.0}, 17.0, 1.6, QColor(255, 255, 255));
    return image;
}

QImage SelectionMark(double resolution) {
    constexpr int Side = 50;
    QImage image = canvas(Side, Side, Qt::transparent, resolution);
    QPainter painter(&image);
    prepare(painter);
    const QPointF centre(Side / 2.0, Side / 2.0 - 1.0);
    drawOutlinedRing(painter, centre, 17.5, 2.4, QColor(255, 214, 40));
    // Four corner brackets outside the ring, so the pick shows even where pawns crowd.
    QPainterPath corners;
    constexpr double Reach = 23.0;
    constexpr double Arm = 8.0;
    for (const QPointF corner : {QPointF(-1, -1), QPointF(1, -1), QPointF(1, 1), QPointF(-1, 1)}) {
        const QPointF tip = centre + corner * Reach;
        corners.moveTo(tip - QPointF(corner.x() * Arm, 0.0));
        corners.lineTo(tip);
        corners.lineTo(tip - QPointF(0.0, corner.y() * Arm));
    }
    painter.setBrush(Qt::NoBrush);
    QPen edge(QColor(30, 22, 16, 230), 4.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(edge);
    painter.drawPath(corners);
    QPen light(QColor(255, 214, 40), 2.4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(light);
    painter.drawPath(corners);
    return image;
}

QImage LandingMark(bool captures, double resolution) {
    constexpr int Side = 40;
    QImage image = canvas(Side, Side, Qt::transparent, resolution);
    QPainter painter(&image);
    prepare(painter);
    const QPointF centre(Side / 2.0, Side / 2.0 - 1.0);
    if (!captures) {
        drawOutlinedRing(painter, centre, 16.0, 2.0, QColor(255, 255, 255), Qt::DashLine);
        return image;
    }
    // A landing that sends others home: a spiked burst round the square, red on white with a
    // dark edge, so that its shape says it as much as its colour.
    const QPainterPath burst = star(centre, 12, 19.5, 14.5, -90.0);
    const QPainterPath hole = [&centre] {
        QPainterPath inside;
        inside.addEllipse(centre, 13.0, 13.0);
        return inside;
    }();
    painter.setPen(QPen(QColor(30, 22, 16, 230), 1.4));
    painter.setBrush(QColor(230, 40, 30, 235));
    painter.drawPath(burst.subtracted(hole));
    painter.setPen(QPen(QColor(255, 255, 255, 240), 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 13.0, 13.0);
    return image;
}

QImage RefusedMark(double resolution) {
    constexpr int Side = 40;
    QImage image = canvas(Side, Side, Qt::transparent, resolution);
    QPainter painter(&image);
    prepare(painter);
    const QPointF centre(Side / 2.0, Side / 2.0 - 1.0);
    // The sign for "not this one": a ring with a bar across, dark on a light rim, open in the
    // middle so the pawn stays in view.
    const auto draw = [&painter, &centre](const QColor& colour, double width) {
        QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, 16.0, 16.0);
        const QPointF along = QPointF(std::cos(M_PI / 4), -std::sin(M_PI / 4)) * 16.0;
        painter.drawLine(centre - along, centre + along);
    };
    draw(QColor(255, 255, 255, 235), 5.0);
    draw(QColor(60, 60, 66, 240), 2.6);
    return image;
}

} // namespace pulograd::art

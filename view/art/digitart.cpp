/*
 * Builds the numerals 1 to 3 as filled outlines and paints one on a board-coloured picture. A
 * digit starts as a bare centre line, is widened by a round pen into an outline, and that outline
 * is filled several times with small shifts to give it depth. The outline can also be used without
 * the picture, as the medal in the winner's picture does.
 */
#include "view/art/artkit.h"
#include "view/art/programart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>

namespace pulograd::art {

namespace {

constexpr int DigitWidth = 30;
constexpr int DigitHeight = 55;
constexpr double Stroke = 7.0;
// The pen's centre line runs from Top to Bottom, so the ink spans 6 to 49.
constexpr double Top = 9.5;
constexpr double Bottom = 45.5;

QRectF around(QPointF centre, double radius) {
    return {centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius};
}

// The centre line of a digit, drawn with a round pen of width Stroke.
QPainterPath centreLine(int digit) {
    QPainterPath line;
    switch (digit) {
    case 1:
        line.moveTo(7.5, 16.5);
        line.lineTo(15.5, Top);
        line.lineTo(15.5, Bottom);
        line.moveTo(8.5, Bottom);
        line.lineTo(22.5, Bottom);
        break;
    case 2: {
        const QPointF bowl(14.5, 18.0);
        const double radius = 8.5;
        line.arcMoveTo(around(bowl, radius), 160.0);
        // Angles run anticlockwise from three o'clock, so the negative sweep goes clockwise from
        // 160 over the top to -40, the lower right, where the curve takes over.
        line.arcTo(around(bowl, radius), 160.0, -200.0);
        line.cubicTo(QPointF(19.5, 31.0), QPointF(8.5, 37.0), QPointF(6.5, Bottom));
        line.lineTo(23.0, Bottom);
        break;
    }
    default: {
        const QPointF upper(14.0, 17.5);
        const double upperRadius = 8.0;
        const QPointF lower(14.0, 36.5);
        const double lowerRadius = 9.0;
        line.arcMoveTo(around(upper, upperRadius), 150.0);
        line.arcTo(around(upper, upperRadius), 150.0, -240.0);
        line.moveTo(10.0, 26.5);
        line.lineTo(14.0, 26.5);
        // arcTo first draws a straight line to the start of its arc, which bridges the half-unit
        // step between the two radii, from x 22.5 to 23.
        line.arcTo(around(lower, lowerRadius - 0.5), 90.0, -90.0);
        line.arcTo(around(lower, lowerRadius), 0.0, -150.0);
        break;
    }
    }
    return line;
}

} // namespace

QPainterPath digitGlyph(int digit) {
    QPainterPathStroker pen;
    pen.setWidth(Stroke);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // Merging the overlapping strokes leaves one outline without inner edges.
    return pen.createStroke(centreLine(std::clamp(digit, 1, 3))).simplified();
}

QImage PlaceDigit(int digit, double resolution) {
    QImage image = canvas(DigitWidth, DigitHeight, QColor(BoardBackground), resolution);
    QPainter painter(&image);
    prepare(painter);
    const QPainterPath ink = digitGlyph(digit);
    // Pressed into the board: a darker edge below and right, the ink, a faint shine on top.
    painter.fillPath(ink.translated(1.0, 1.3), QColor(196, 140, 86));
    QLinearGradient body(0.0, 6.0, 0.0, 49.0);
    body.setColorAt(0.0, QColor(98, 52, 30));
    body.setColorAt(1.0, QColor(52, 24, 14));
    painter.fillPath(ink, body);
    // Taking away a copy shifted down and right leaves thin slivers along the upper left edges.
    painter.fillPath(ink.subtracted(ink.translated(0.8, 0.8)), QColor(255, 255, 255, 70));
    return image;
}

} // namespace pulograd::art

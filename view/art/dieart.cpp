#include "view/art/artkit.h"
#include "view/art/programart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace pulograd::art {

namespace {

constexpr int DieSize = 35;
// The die's body; the three pixels to its right and below hold its shadow.
const QRectF Body(0.5, 0.5, 31.0, 31.0);
constexpr double Corner = 6.0;
constexpr double PipStep = 8.4;

QPainterPath bodyShape() {
    QPainterPath shape;
    shape.addRoundedRect(Body, Corner, Corner);
    return shape;
}

// The shadow, only along the right and bottom edges.
QImage dieShadow(double resolution) {
    QImage shadow = softShadow({DieSize, DieSize}, bodyShape(), QColor(20, 16, 10, 150), 1,
                               QPointF(3.0, 3.0), resolution);
    const int edge = static_cast<int>(std::lround(3 * resolution));
    for (int y = 0; y < shadow.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < shadow.width(); ++x) {
            if (x < edge || y < edge) {
                line[x] = 0;
            }
        }
    }
    return shadow;
}

void drawPip(QPainter& painter, QPointF centre, double radius, const QColor& ink) {
    // A small hollow: a light lip below and right, the dark pip lit from the top left.
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(centre + QPointF(0.45, 0.55), radius, radius);
    QRadialGradient pip(centre, radius, centre + QPointF(0.4, 0.5) * radius);
    pip.setColorAt(0.0, lighter(ink, 0.25));
    pip.setColorAt(1.0, ink);
    painter.setBrush(pip);
    painter.drawEllipse(centre, radius, radius);
}

std::vector<QPointF> pipPlaces(int pips) {
    const QPointF middle = Body.center();
    const auto at = [middle](double column, double row) {
        return middle + QPointF(column, row) * PipStep;
    };
    switch (pips) {
    case 1:
        return {middle};
    case 2:
        return {at(-1, -1), at(1, 1)};
    case 3:
        return {at(-1, -1), middle, at(1, 1)};
    case 4:
        return {at(-1, -1), at(1, -1), at(-1, 1), at(1, 1)};
    case 5:
        return {at(-1, -1), at(1, -1), middle, at(-1, 1), at(1, 1)};
    default:
        return {at(-1, -1), at(1, -1), at(-1, 0), at(1, 0), at(-1, 1), at(1, 1)};
    }
}

} // namespace

void drawDie(QPainter& painter, int pips) {
    pips = std::clamp(pips, 1, 6);
    QLinearGradient face(Body.topLeft(), Body.bottomRight());
    face.setColorAt(0.0, Qt::white);
    face.setColorAt(0.55, QColor(250, 250, 248));
    face.setColorAt(1.0, QColor(218, 218, 224));
    painter.setBrush(face);
    painter.setPen(QPen(QColor(104, 104, 116), 1.0));
    painter.drawPath(bodyShape());

    // A bevel: light along the top and left inside the edge, shade along the bottom and right.
    QLinearGradient bevel(Body.topLeft(), Body.bottomRight());
    bevel.setColorAt(0.0, QColor(255, 255, 255, 255));
    bevel.setColorAt(0.5, QColor(255, 255, 255, 0));
    bevel.setColorAt(0.51, QColor(150, 150, 165, 0));
    bevel.setColorAt(1.0, QColor(150, 150, 165, 170));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(bevel), 1.6));
    painter.drawRoundedRect(Body.adjusted(1.8, 1.8, -1.8, -1.8), Corner - 1.8, Corner - 1.8);

    painter.setPen(Qt::NoPen);
    const bool single = pips == 1;
    const QColor ink = single ? QColor(196, 22, 34) : QColor(28, 28, 40);
    for (const QPointF place : pipPlaces(pips)) {
        drawPip(painter, place, single ? 4.6 : 3.1, ink);
    }
}

QImage DieFace(int pips, double resolution) {
    QImage die = dieShadow(resolution);
    QImage body = canvas(DieSize, DieSize, Qt::transparent, resolution);
    QPainter bodyPainter(&body);
    prepare(bodyPainter);
    drawDie(bodyPainter, pips);
    bodyPainter.end();
    // The body is opaque up to a hard edge; its anti-aliased rim is mixed over a soft grey.
    hardenEdges(body, 128, QColor(150, 150, 158));
    QPainter painter(&die);
    painter.drawImage(0, 0, body);
    return die;
}

QImage DieMask(double resolution) {
    return opaqueMask(DieFace(1, resolution));
}

} // namespace pulograd::art

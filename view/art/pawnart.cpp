/*
 * Paints the pawns as layered circles and gradients whose sizes all follow from one radius.
 * drawPawn does the painting on whatever painter it is given, and the picture functions each
 * choose a canvas, a centre and a radius for it. The colour mark, when asked for, goes on top of
 * the finished pawn. Standing and moving pawns then have their edges hardened, while home pawns
 * keep their soft rim. The masks are made from the finished pictures, so they follow changes to
 * the drawing.
 */
#include "view/art/artkit.h"
#include "view/art/programart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace pulograd::art {

namespace {

// Standing and moving pawns get hard edges; their anti-aliased rim is mixed over this light
// grey, which is close to the white cells and circles they stand on.
const QColor EdgeMatte(232, 230, 226);
constexpr int EdgeThreshold = 100;

} // namespace

// Works from the bottom up: base, rim light, head shadow, dome, gloss. It changes the painter's
// pen and brush and leaves the opacity at 1.0, so a caller that needs its own settings afterwards
// must save them first.
void drawPawn(QPainter& painter, QPointF centre, double radius, const QColor& colour) {
    QRadialGradient base(centre + QPointF(-0.35, -0.4) * radius, 1.45 * radius);
    base.setColorAt(0.0, lighter(colour, 0.30));
    base.setColorAt(0.45, colour);
    base.setColorAt(1.0, darker(colour, 0.45));
    painter.setBrush(base);
    painter.setPen(QPen(darker(colour, 0.72), radius * 0.1));
    // Drawn smaller by half the pen's width so that the outline ends exactly at the radius: for
    // 14, 13.3 plus 0.7.
    painter.drawEllipse(centre, radius - radius * 0.05, radius - radius * 0.05);

    // The light catching the top-left edge of the base.
    QPen rim(QColor(255, 255, 255, 110), radius * 0.08);
    rim.setCapStyle(Qt::RoundCap);
    painter.setPen(rim);
    painter.setBrush(Qt::NoBrush);
    const double inset = radius * 0.8;
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock; this one
    // runs from 100 to 170 degrees.
    painter.drawArc(QRectF(centre - QPointF(inset, inset), QSizeF(2 * inset, 2 * inset)), 100 * 16,
                    70 * 16);

    const QPointF head = centre + QPointF(-0.04, -0.07) * radius;
    const double headRadius = 0.6 * radius;
    painter.setPen(Qt::NoPen);
    painter.setBrush(darker(colour, 0.55));
    painter.setOpacity(0.55);
    painter.drawEllipse(head + QPointF(0.10, 0.14) * radius, headRadius, headRadius);
    // Without this reset the dome and the gloss would be see-through as well.
    painter.setOpacity(1.0);

    QRadialGradient dome(head, headRadius, head + QPointF(-0.45, -0.5) * headRadius);
    dome.setColorAt(0.0, lighter(colour, 0.62));
    dome.setColorAt(0.5, colour);
    dome.setColorAt(1.0, darker(colour, 0.28));
    painter.setBrush(dome);
    painter.setPen(QPen(darker(colour, 0.55), radius * 0.06));
    painter.drawEllipse(head, headRadius, headRadius);

    const QPointF shine = head + QPointF(-0.32, -0.36) * headRadius;
    QRadialGradient gloss(shine, 0.42 * headRadius);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 235));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gloss);
    painter.drawEllipse(shine, 0.42 * headRadius, 0.42 * headRadius);
}

namespace {

// The colour's shape on the pawn's head: light with a dark edge, readable on every colour.
void drawHeadMark(QPainter& painter, QPointF centre, double radius, int colour) {
    // The same offset as the head in drawPawn; the two must change together or the mark slips off
    // centre.
    const QPointF head = centre + QPointF(-0.04, -0.07) * radius;
    drawColourMark(painter, colour, head, radius * 0.78, QColor(255, 255, 255, 240),
                   darker(seatColour(colour), 0.7));
}

QImage pawnImage(int width, int height, QPointF centre, double radius, int colour,
                 double resolution, bool colourMarks) {
    QImage image = canvas(width, height, Qt::transparent, resolution);
    QPainter painter(&image);
    prepare(painter);
    drawPawn(painter, centre, radius, seatColour(colour));
    if (colourMarks) {
        drawHeadMark(painter, centre, radius, colour);
    }
    return image;
}

// Grey streaks fading upwards behind a pawn travelling down.
void drawTrail(QPainter& painter) {
    // x is the streak's centre line and width its lower width; the top is 36 percent as wide.
    struct Streak {
        double x;
        double top;
        double width;
    };
    // A grey ghost of the pawn a few pixels behind it, and streaks behind the ghost.
    painter.setBrush(QColor(196, 196, 202));
    // The ghost's top is at 2.5 and the pawn's at 6, so only a rim shows above the pawn.
    painter.drawEllipse(QPointF(15.0, 15.0), 12.5, 12.5);
    for (const Streak streak :
         {Streak{7.5, 1.0, 4.0}, Streak{15.0, 0.0, 5.5}, Streak{22.5, 1.0, 4.0}}) {
        // Low enough for the streaks' lower ends to vanish under the pawn, which has to be drawn
        // after the trail.
        const double bottom = 14.0;
        QPainterPath path;
        path.moveTo(streak.x - streak.width * 0.18, streak.top);
        path.lineTo(streak.x + streak.width * 0.18, streak.top);
        path.lineTo(streak.x + streak.width / 2, bottom);
        path.lineTo(streak.x - streak.width / 2, bottom);
        path.closeSubpath();
        QLinearGradient fade(0.0, streak.top, 0.0, bottom);
        fade.setColorAt(0.0, QColor(222, 222, 226));
        fade.setColorAt(1.0, QColor(150, 150, 158));
        painter.setBrush(fade);
        painter.drawPath(path);
    }
}

} // namespace

// The pawn fills rows 0 to 28 of 30, leaving two free below it.
QImage StandingPawn(int colour, double resolution, bool colourMarks) {
    QImage pawn = pawnImage(30, 30, {15.0, 14.0}, 14.0, colour, resolution, colourMarks);
    hardenEdges(pawn, EdgeThreshold, EdgeMatte);
    return pawn;
}

// The extra six units of height hold the trail; the pawn again ends two units above the bottom
// edge, as in StandingPawn.
QImage MovingPawn(int colour, double resolution, bool colourMarks) {
    QImage pawn = canvas(30, 36, Qt::transparent, resolution);
    QPainter painter(&pawn);
    prepare(painter);
    drawTrail(painter);
    drawPawn(painter, {15.0, 20.0}, 14.0, seatColour(colour));
    if (colourMarks) {
        drawHeadMark(painter, {15.0, 20.0}, 14.0, colour);
    }
    // Painting has to be finished before the image's pixels are reworked.
    painter.end();
    hardenEdges(pawn, EdgeThreshold, EdgeMatte);
    return pawn;
}

QImage HomePawn(int colour, double resolution, bool colourMarks) {
    return pawnImage(25, 25, {12.5, 12.5}, 11.8, colour, resolution, colourMarks);
}

// Seat 1 stands for all seats, since the colour does not alter the pawn's outline or its trail.
QImage MovingPawnMask(double resolution) {
    return opaqueMask(MovingPawn(1, resolution));
}

QImage HomePawnMask(double resolution) {
    return opaqueMask(HomePawn(1, resolution));
}

} // namespace pulograd::art

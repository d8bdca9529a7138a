// The program's icon written as SVG: the picture ProgramIcon paints, shape for shape, on the same
// 256-unit design, so the scalable icon and the drawn sizes look alike.

#include "view/art/artkit.h"
#include "view/art/programart.h"

#include <QString>
#include <cmath>
#include <numbers>

namespace pulograd::art {

namespace {

// Half the width of a cross bar, half the length of a bar, and the cross's centre in the 256-unit
// design. The centre is also the middle of the plate, which runs from 10 to 246 across and from 8
// to 244 down, so moving either means moving both.
constexpr double Arm = 34.0;
constexpr double Reach = 100.0;
const QPointF Middle(128.0, 126.0);

// Writes two decimals and a point whatever the user's locale, because SVG does not accept a
// decimal comma.
QString number(double value) {
    return QString::number(value, 'f', 2);
}

// Each channel is padded to two hex digits, since a value below 16 would otherwise shorten the
// code. Alpha is dropped here, so callers have to write it as a separate opacity attribute.
QString rgb(const QColor& colour) {
    return QStringLiteral("#%1%2%3")
        .arg(colour.red(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'));
}

// Splits the colour into its RGB code and an opacity from 0 to 1; an alpha of 120 becomes 0.47.
QString stop(double offset, const QColor& colour) {
    return QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\" stop-opacity=\"%3\"/>")
        .arg(number(offset), rgb(colour), number(colour.alphaF()));
}

QString circle(QPointF centre, double radius, const QString& attributes) {
    return QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" %4/>\n")
        .arg(number(centre.x()), number(centre.y()), number(radius), attributes);
}

// A radial gradient in the document's own units, its focus at `focus`.
QString radial(const QString& id, QPointF centre, double radius, QPointF focus,
               const QString& stops) {
    return QStringLiteral("<radialGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" cx=\"%2\" "
                          "cy=\"%3\" r=\"%4\" fx=\"%5\" fy=\"%6\">%7</radialGradient>\n")
        .arg(id, number(centre.x()), number(centre.y()), number(radius), number(focus.x()),
             number(focus.y()), stops);
}

// The end points are read in the coordinates of the shape that uses the gradient, so inside a
// rotated group the gradient turns with the shape.
QString linear(const QString& id, QPointF from, QPointF to, const QString& stops) {
    return QStringLiteral("<linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"%2\" "
                          "y1=\"%3\" x2=\"%4\" y2=\"%5\">%6</linearGradient>\n")
        .arg(id, number(from.x()), number(from.y()), number(to.x()), number(to.y()), stops);
}

// Gradients and shapes are gathered side by side because each shape refers to its gradient by id.
// The order in shapes is the stacking order, later ones on top; the order in definitions does not
// matter.
struct Parts {
    QString definitions;
    QString shapes;
};

// A pawn with its shadow, as the title pictures and the icon draw it.
void addPawn(Parts& parts, QPointF centre, double radius, int colour) {
    const QColor tone = seatColour(colour);
    // The ids are built from the colour number, such as pawn1base and pawn1dome, so they stay
    // unique only while each colour gets one pawn.
    const QString id = QStringLiteral("pawn%1").arg(colour);
    const QPointF shadowCentre = centre + QPointF(2.0, radius * 0.22);
    parts.definitions +=
        radial(id + QStringLiteral("shadow"), shadowCentre, radius * 1.25, shadowCentre,
               stop(0.0, QColor(40, 20, 5, 120)) + stop(0.75, QColor(40, 20, 5, 60)) +
                   stop(1.0, QColor(40, 20, 5, 0)));
    parts.shapes +=
        circle(shadowCentre, radius * 1.25, QStringLiteral("fill=\"url(#%1shadow)\"").arg(id));

    // From here on the proportions match drawPawn in pawnart.cpp; a change to one needs the same
    // change in the other to keep the two pictures alike.
    const QPointF baseCentre = centre + QPointF(-0.35, -0.4) * radius;
    parts.definitions +=
        radial(id + QStringLiteral("base"), baseCentre, 1.45 * radius, baseCentre,
               stop(0.0, lighter(tone, 0.30)) + stop(0.45, tone) + stop(1.0, darker(tone, 0.45)));
    // The stroke straddles the circle's edge, so the circle is drawn a little small: with radius
    // 27, 25.65 plus half of the 2.7 stroke ends exactly at 27.
    parts.shapes += circle(centre, radius * 0.95,
                           QStringLiteral("fill=\"url(#%1base)\" stroke=\"%2\" stroke-width=\"%3\"")
                               .arg(id, rgb(darker(tone, 0.72)), number(radius * 0.1)));

    // The light catching the top-left edge of the base, from 100 to 170 degrees.
    const double inset = radius * 0.8;
    // Degrees run anticlockwise from three o'clock; the sine is negated because y grows downwards.
    const auto onRim = [&](double degrees) {
        const double angle = degrees * std::numbers::pi / 180.0;
        return centre + QPointF(std::cos(angle), -std::sin(angle)) * inset;
    };
    const QPointF from = onRim(100.0);
    const QPointF to = onRim(170.0);
    // The arc spans 70 degrees, so the large-arc flag is 0, and the sweep flag 0 takes it
    // anticlockwise from near the top to near the left. Swapping the end points without the sweep
    // flag would bend it the wrong way.
    parts.shapes += QStringLiteral("<path d=\"M %1 %2 A %3 %3 0 0 0 %4 %5\" fill=\"none\" "
                                   "stroke=\"#ffffff\" stroke-opacity=\"%6\" stroke-width=\"%7\" "
                                   "stroke-linecap=\"round\"/>\n")
                        .arg(number(from.x()), number(from.y()), number(inset), number(to.x()),
                             number(to.y()), number(110.0 / 255.0), number(radius * 0.08));

    const QPointF head = centre + QPointF(-0.04, -0.07) * radius;
    const double headRadius = 0.6 * radius;
    // The dome drawn next covers most of this disc, leaving a dark crescent at the lower right.
    parts.shapes +=
        circle(head + QPointF(0.10, 0.14) * radius, headRadius,
               QStringLiteral("fill=\"%1\" fill-opacity=\"0.55\"").arg(rgb(darker(tone, 0.55))));
    parts.definitions += radial(
        id + QStringLiteral("dome"), head, headRadius, head + QPointF(-0.45, -0.5) * headRadius,
        stop(0.0, lighter(tone, 0.62)) + stop(0.5, tone) + stop(1.0, darker(tone, 0.28)));
    parts.shapes += circle(head, headRadius,
                           QStringLiteral("fill=\"url(#%1dome)\" stroke=\"%2\" stroke-width=\"%3\"")
                               .arg(id, rgb(darker(tone, 0.55)), number(radius * 0.06)));
    // The highlight stays inside the head: its centre lies about 0.48 head radii out and its own
    // radius is 0.42, together 0.90.
    const QPointF shine = head + QPointF(-0.32, -0.36) * headRadius;
    parts.definitions +=
        radial(id + QStringLiteral("gloss"), shine, 0.42 * headRadius, shine,
               stop(0.0, QColor(255, 255, 255, 235)) + stop(1.0, QColor(255, 255, 255, 0)));
    parts.shapes +=
        circle(shine, 0.42 * headRadius, QStringLiteral("fill=\"url(#%1gloss)\"").arg(id));
}

} // namespace

// Shapes are added from the bottom up: plate shadow, plate, cross, coloured arms, pawns.
QByteArray ProgramIconSvg() {
    Parts parts;
    const QColor wood(BoardBackground);
    parts.definitions +=
        QStringLiteral("<filter id=\"plateshadow\" x=\"-10%\" y=\"-10%\" width=\"120%\" "
                       "height=\"120%\"><feGaussianBlur stdDeviation=\"3\"/></filter>\n");
    parts.definitions += linear(QStringLiteral("wood"), {10.0, 8.0}, {246.0, 244.0},
                                stop(0.0, lighter(wood, 0.25)) + stop(1.0, darker(wood, 0.12)));
    // Only y is left open, so the shadow and the plate share one shape; at 12 against 8 the shadow
    // shows 4 units lower.
    const QString plate =
        QStringLiteral("x=\"10\" y=\"%1\" width=\"236\" height=\"236\" rx=\"40\" ry=\"40\"");
    parts.shapes += QStringLiteral("<rect %1 fill=\"#281400\" fill-opacity=\"%2\" "
                                   "filter=\"url(#plateshadow)\"/>\n")
                        .arg(plate.arg(12), number(140.0 / 255.0));
    parts.shapes +=
        QStringLiteral("<rect %1 fill=\"url(#wood)\" stroke=\"#966032\" stroke-width=\"3\"/>\n")
            .arg(plate.arg(8));

    // The cross: the two bars as one outline.
    const double x = Middle.x();
    const double y = Middle.y();
    // Traces twelve corners clockwise from (94, 26), the top left of the upper bar. A single path
    // keeps the stroke from crossing the middle, as it would with two rectangles.
    parts.shapes +=
        QStringLiteral("<path d=\"M %1 %2 H %3 V %4 H %5 V %6 H %3 V %7 H %1 V %6 H %8 V %4 H %1 "
                       "Z\" fill=\"#ffffff\" stroke=\"#463022\" stroke-width=\"3\" "
                       "stroke-linejoin=\"miter\"/>\n")
            .arg(number(x - Arm), number(y - Reach), number(x + Arm), number(y - Arm),
                 number(x + Reach), number(y + Arm), number(y + Reach), number(x - Reach));

    // Each colour's part is drawn for red at the top and turned into place.
    for (int colour = 1; colour <= 4; ++colour) {
        const QColor tone = seatColour(colour);
        const QString id = QStringLiteral("arm%1").arg(colour);
        parts.definitions += linear(id, {0.0, -Arm}, {0.0, 0.0},
                                    stop(0.0, lighter(tone, 0.1)) + stop(1.0, darker(tone, 0.25)));
        // Drawn around the cross's centre: the strip runs from -84 to -34, where the triangle's
        // base begins, and the triangle's tip is at the centre. Negative angles turn
        // anticlockwise, so colours 1 to 4 land at the top, left, bottom and right.
        parts.shapes +=
            QStringLiteral("<g transform=\"translate(%1 %2) rotate(%3)\" stroke=\"#463022\" "
                           "stroke-width=\"2\">\n<rect x=\"-13\" y=\"%4\" width=\"26\" "
                           "height=\"%5\" fill=\"%6\"/>\n<path d=\"M %7 %7 L %8 %7 L 0 0 Z\" "
                           "fill=\"url(#%9)\"/>\n</g>\n")
                .arg(number(x), number(y), number(-90.0 * (colour - 1)), number(-Reach + 16.0),
                     number(Reach - 16.0 - Arm), rgb(tone), number(-Arm), number(Arm), id);
    }
    // The pawns follow in their own loop because their shadows reach over the cross's edge.
    for (int colour = 1; colour <= 4; ++colour) {
        const double angle = (45.0 + 90.0 * (colour - 1)) * std::numbers::pi / 180.0;
        // The factor 1.4142 undoes the cosine of 45 degrees, giving 67 units along each axis:
        // colour 1 stands at (195, 59). With radius 27 the pawn comes within 40 units of the
        // centre lines, 6 clear of the bars.
        addPawn(parts, Middle + QPointF(std::cos(angle), -std::sin(angle)) * 67.0 * 1.4142, 27.0,
                colour);
    }
    // Both strings go in through one arg call, which does not search the inserted text for
    // placeholders again.
    const QString document =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                       "viewBox=\"0 0 256 256\">\n<title>Pulograd</title>\n<defs>\n%1</defs>\n%2"
                       "</svg>\n")
            .arg(parts.definitions, parts.shapes);
    return document.toUtf8();
}

} // namespace pulograd::art

#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

// Small tools shared by the pictures: the palette, canvases, soft shadows and hard edges.
namespace pulograd::art {

// The board's background, also the colour the place digits are drawn on.
inline constexpr QRgb BoardBackground = qRgb(245, 198, 144);

// A seat colour 1-4 (red, yellow, green, blue); anything else gives grey.
QColor seatColour(int colour);
// The colour mixed towards another: 0 keeps it, 1 gives the other.
QColor mix(const QColor& from, const QColor& to, double amount);
QColor lighter(const QColor& colour, double amount);
QColor darker(const QColor& colour, double amount);

// A premultiplied canvas of width by height picture pixels filled with one colour (transparent
// unless told), holding `resolution` device pixels to the picture pixel: a painter on it draws
// in picture pixels, so a picture drawn at any resolution keeps its shape and its coordinates.
QImage canvas(int width, int height, QColor fill = Qt::transparent, double resolution = 1.0);
// The device pixels to the picture pixel of what the painter draws on.
double resolutionOf(const QPainter& painter);
// A painter with anti-aliasing switched on, for the canvases above.
void prepare(QPainter& painter);

// Blurs an 8-bit coverage image (QImage::Format_Alpha8) in place: three box passes.
void blur(QImage& coverage, int radius);
// A soft shadow of a shape: the shape filled with the colour, moved and blurred, on a canvas of
// `size` picture pixels at the resolution; the blur's radius is in picture pixels too.
QImage softShadow(QSize size, const QPainterPath& shape, const QColor& colour, int radius,
                  QPointF offset = {}, double resolution = 1.0);
// The soft shadow of several shapes together, as of the one shape that joins them, without the
// cost of joining their outlines.
QImage softShadow(QSize size, const QList<QPainterPath>& shapes, const QColor& colour, int radius,
                  QPointF offset = {}, double resolution = 1.0);

// Makes every pixel fully opaque or fully clear: pixels covered at least by the threshold
// (0-255) become opaque, their anti-aliased edge mixed over the matte colour; the rest clear.
void hardenEdges(QImage& image, int threshold, const QColor& matte);
// White where the image is fully opaque, black elsewhere; fully opaque itself, at the image's
// resolution.
QImage opaqueMask(const QImage& image);

// A regular star about a centre: points tips at the outer radius, the dips between them at
// the inner radius, the first tip at the given angle (degrees, clockwise from the right).
QPainterPath star(QPointF centre, int points, double outer, double inner, double firstAngle);

// A pawn seen from above, lit from the top left: a round base with a dark rim and a glossy
// head. The painter's pen and brush are left changed.
void drawPawn(QPainter& painter, QPointF centre, double radius, const QColor& colour);
// The shape each colour carries, so that no two colours rely on their hue alone: red a triangle,
// yellow a ring, green a square, blue a cross, `size` picture pixels across about the centre.
QPainterPath colourMark(int colour, QPointF centre, double size);
void drawColourMark(QPainter& painter, int colour, QPointF centre, double size, const QColor& fill,
                    const QColor& outline);
// The die with its pips, body 31 pixels square from (0.5, 0.5); scale the painter for more.
void drawDie(QPainter& painter, int pips);
// The outline of a place digit 1-3 in its 30 by 55 box.
QPainterPath digitGlyph(int digit);

} // namespace pulograd::art

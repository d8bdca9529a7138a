/*
 * Paints the program's large still pictures, namely the title, the two ending screens and the
 * icon, in layers from back to front, so the order of the calls decides what covers what.
 * Positions are picture pixels on a 400 by 400 square, or on a 256 design for the icon, and the
 * resolution changes only how many device pixels stand behind them. The title is split into parts
 * painted on separate canvases in parallel, while the ending screens and the icon are painted on
 * one canvas from start to end. The title's two lettering parts may run at the same time and share
 * only the typeface's bytes, which are read once and then left unchanged.
 */
#include "game/boardgeometry.h"
#include "view/art/artkit.h"
#include "view/art/programart.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QRawFont>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <numbers>

namespace pulograd::art {

namespace {

// The header's TitleSize states the same 400, and many positions below are plain numbers laid out
// for it, so this value cannot change alone.
constexpr int PictureSize = 400;
constexpr QPointF PictureMiddle(PictureSize / 2.0, PictureSize / 2.0);

// The lettering's typeface, read from its file so the pictures are the same on every machine.
const char* const LetteringFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A line of text as one outline centred on a point; empty when the typeface is missing.
QPainterPath lettering(const QString& text, double pixelSize, QPointF centre) {
    // Initialised by the first call; a second thread arriving meanwhile waits until the bytes are
    // there. A file that cannot be opened leaves them empty for the rest of the run, as the
    // reading is not tried again. The QRawFont below is made anew in each call because such a font
    // belongs to the thread that constructs it.
    static const QByteArray fontData = [] {
        QFile file(LetteringFont);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QPainterPath outline;
    const QRawFont font(fontData, pixelSize, QFont::PreferNoHinting);
    // Empty data gives an invalid font. The empty outline then makes drawLettering return at once,
    // so the picture appears without its words.
    if (!font.isValid()) {
        return outline;
    }
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances =
        font.advancesForGlyphIndexes(glyphs, QRawFont::SeparateAdvances | QRawFont::KernedAdvances);
    // The pen stands on the baseline and moves on by each glyph's kerned advance, so a glyph lands
    // at the sum of the advances before it.
    QPointF pen;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        outline.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i];
    }
    // Centres the drawn outline itself, not the baseline or the sum of the advances. A box from
    // (2, -40) to (202, 0) has its centre at (102, -20), so for a target of (200, 180) it moves by
    // (98, 200).
    return outline.translated(centre - outline.boundingRect().center());
}

// Lettering with a dark outline, a soft shadow and a fill running from top to bottom. The outline
// is filled as a band round the letters and the fill drawn over it: joining the band and the
// letters into one outline would cost more than the rest of the picture.
void drawLettering(QPainter& painter, const QPainterPath& text, const QColor& top,
                   const QColor& bottom, const QColor& edge, double edgeWidth) {
    if (text.isEmpty()) {
        return;
    }
    QPainterPathStroker stroker;
    stroker.setWidth(edgeWidth);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The stroke runs along the middle of the outline, half outside the letters and half inside.
    // With an edge width of 6, 3 pixels show round the letters; the inner 3 are covered by the
    // fill, which must therefore come last.
    const QPainterPath band = stroker.createStroke(text);
    painter.drawImage(0, 0,
                      softShadow({PictureSize, PictureSize}, {band, text}, QColor(40, 20, 5, 120),
                                 2, QPointF(0.0, 3.0), resolutionOf(painter)));
    painter.fillPath(band, edge);
    const QRectF box = text.boundingRect();
    // One gradient spans the box of the whole text, so letters of different heights take their
    // shade from their place in the line and do not each run from top to bottom colour.
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    painter.fillPath(text, fill);
}

// The board, shrunk to the picture and veiled with its own background colour. It is drawn with as
// many pixels as the picture gives it, never fewer than its own.
void drawBoardBackdrop(QPainter& painter, int veil) {
    // With a 550-pixel board, resolution 1 gives 400 / 550 = 0.73, which is raised to 1.0 and
    // shrunk by the painter. Resolution 2 gives 1.45, a board of 800 device pixels that fits the
    // picture exactly.
    const double shrunk = resolutionOf(painter) * PictureSize / BoardSize;
    painter.drawImage(QRectF(0, 0, PictureSize, PictureSize), BoardPicture(std::max(1.0, shrunk)));
    // The veil is an alpha from 0 to 255: at 60 the board stays clear, at 170 two thirds of its
    // contrast is gone.
    QColor wash(BoardBackground);
    wash.setAlpha(veil);
    painter.fillRect(QRectF(0, 0, PictureSize, PictureSize), wash);
}

// The shadow goes first, 2 pixels to the right and 0.22 of the radius down: for radius 21 that is
// 4.62 down and 26.25 wide from its centre. Gradient and ellipse share centre and radius, so the
// shadow fades to nothing exactly at its rim. The painter's pen and brush are changed and not put
// back, so callers set their own afterwards.
void drawPawnWithShadow(QPainter& painter, QPointF centre, double radius, int colour) {
    QRadialGradient shadow(centre + QPointF(2.0, radius * 0.22), radius * 1.25);
    shadow.setColorAt(0.0, QColor(40, 20, 5, 120));
    shadow.setColorAt(0.75, QColor(40, 20, 5, 60));
    shadow.setColorAt(1.0, QColor(40, 20, 5, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(centre + QPointF(2.0, radius * 0.22), radius * 1.25, radius * 1.25);
    drawPawn(painter, centre, radius, seatColour(colour));
}

// The transforms act on the die from the last to the first: its middle, (16, 16) in a body from
// 0.5 to 31.5, moves to the origin, is scaled to the wanted size, turned and then carried to the
// centre. In another order the die would swing round a corner or land elsewhere. The shadow is
// offset inside the turned coordinates, so it tilts with the die.
void drawTiltedDie(QPainter& painter, QPointF centre, double size, double tilt, int pips) {
    painter.save();
    painter.translate(centre);
    painter.rotate(tilt);
    painter.scale(size / 31.0, size / 31.0);
    painter.translate(-16.0, -16.0);
    QPainterPath body;
    body.addRoundedRect(QRectF(0.5, 0.5, 31.0, 31.0), 6.0, 6.0);
    painter.fillPath(body.translated(1.5, 2.0), QColor(40, 20, 5, 70));
    drawDie(painter, pips);
    painter.restore();
}

// A small generator for the confetti, so the picture is the same every time.
class Scatter {
  public:
    // Steps a linear congruential generator, whose unsigned arithmetic wraps at 2^64 by
    // definition. The shift keeps the upper 53 bits, as many as a double holds exactly, and
    // dividing by 2^53 gives a fraction from 0 up to but not including 1, which is then stretched
    // over low to high.
    double next(double low, double high) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return low + (high - low) * static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

  private:
    std::uint64_t state_ = 20240611ULL;
};

// Draws wedges that fill the first half of each step round the circle. With a count of 24 a step
// is 15 degrees, so a ray of 7.5 degrees is followed by a gap of 7.5.
void drawRays(QPainter& painter, QPointF centre, int count, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (int i = 0; i < count; ++i) {
        const double from = (360.0 * i / count) * std::numbers::pi / 180.0;
        const double to = (360.0 * (i + 0.5) / count) * std::numbers::pi / 180.0;
        // Long enough to pass the picture's edges: from (200, 215) the farthest corner is about
        // 294 away. The canvas cuts off the rest, so the wedges' straight outer ends stay out of
        // sight.
        const double reach = PictureSize;
        painter.drawPolygon(
            QPolygonF{{centre, centre + QPointF(std::cos(from), std::sin(from)) * reach,
                       centre + QPointF(std::cos(to), std::sin(to)) * reach}});
    }
}

void drawConfetti(QPainter& painter) {
    Scatter scatter;
    const QColor gold(236, 178, 40);
    for (int i = 0; i < 90; ++i) {
        // Cutting off the fraction gives 0 to 4: 0 to 3 become the seat colours 1 to 4, and 4
        // becomes gold. The generator's state runs on from piece to piece, so a value drawn more
        // or less in this loop changes every later piece.
        const int pick = static_cast<int>(scatter.next(0.0, 5.0));
        const QColor colour = pick < 4 ? seatColour(pick + 1) : gold;
        painter.save();
        // A piece reaches under 5 pixels from its middle, pen included, so a margin of 6 keeps it
        // whole inside the picture at any angle. Half a turn covers all angles, because the piece
        // looks the same upside down.
        painter.translate(scatter.next(6.0, 394.0), scatter.next(6.0, 394.0));
        painter.rotate(scatter.next(0.0, 180.0));
        painter.setBrush(colour);
        painter.setPen(QPen(darker(colour, 0.45), 0.8));
        painter.drawRoundedRect(QRectF(-4.0, -1.8, 8.0, 3.6), 1.2, 1.2);
        painter.restore();
    }
}

void drawMedal(QPainter& painter, QPointF centre, double radius) {
    // Ribbons in the four colours behind the medal.
    for (int colour = 1; colour <= 4; ++colour) {
        // The factors are -1.5, -0.5, 0.5 and 1.5, which set the four ribbons evenly about the
        // centre. For radius 86 they lie 36.1 apart and are 34.4 wide, leaving a narrow gap. The
        // outer edges are 0.83 of the radius from the middle, so the disc, drawn later, hides all
        // the lower ends.
        const double x = centre.x() + (colour - 2.5) * radius * 0.42;
        const QPolygonF ribbon{{QPointF(x - radius * 0.2, 0.0), QPointF(x + radius * 0.2, 0.0),
                                QPointF(x + radius * 0.2, centre.y()),
                                QPointF(x - radius * 0.2, centre.y())}};
        QLinearGradient shade(x - radius * 0.2, 0.0, x + radius * 0.2, 0.0);
        shade.setColorAt(0.0, darker(seatColour(colour), 0.25));
        shade.setColorAt(0.5, lighter(seatColour(colour), 0.1));
        shade.setColorAt(1.0, darker(seatColour(colour), 0.25));
        painter.setBrush(shade);
        painter.setPen(QPen(darker(seatColour(colour), 0.55), 1.0));
        painter.drawPolygon(ribbon);
    }
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);
    painter.drawImage(0, 0,
                      softShadow({PictureSize, PictureSize}, disc, QColor(60, 30, 0, 130), 4,
                                 QPointF(0.0, 6.0), resolutionOf(painter)));
    // The focal point sits up and to the left, 0.57 of the radius from the centre, so the
    // brightest gold lies there as if lit from that side. It has to stay within the circle for the
    // gradient to spread properly.
    QRadialGradient gold(centre, radius, centre + QPointF(-0.35, -0.45) * radius);
    gold.setColorAt(0.0, QColor(255, 244, 180));
    gold.setColorAt(0.45, QColor(240, 190, 60));
    gold.setColorAt(1.0, QColor(176, 118, 20));
    painter.setBrush(gold);
    painter.setPen(QPen(QColor(120, 74, 10), 2.0));
    painter.drawEllipse(centre, radius, radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 236, 160, 200), 2.0));
    painter.drawEllipse(centre, radius * 0.82, radius * 0.82);
    painter.setPen(QPen(QColor(150, 96, 14, 200), 1.5));
    painter.drawEllipse(centre, radius * 0.78, radius * 0.78);

    const double scale = radius * 1.15 / 55.0;
    const QPainterPath one = QTransform::fromScale(scale, scale).map(digitGlyph(1));
    // Scaling moves the glyph as well as enlarging it, so its box is measured afterwards to centre
    // it on the medal.
    const QPainterPath placed = one.translated(centre - one.boundingRect().center());
    painter.setPen(Qt::NoPen);
    // The pale copy lies under the ink and shows only along the lower right edges, which makes the
    // digit look cut into the metal.
    painter.fillPath(placed.translated(1.5, 2.0), QColor(255, 240, 180, 200));
    QLinearGradient ink(placed.boundingRect().topLeft(), placed.boundingRect().bottomLeft());
    ink.setColorAt(0.0, QColor(150, 40, 20));
    ink.setColorAt(1.0, QColor(96, 20, 10));
    painter.fillPath(placed, ink);
}

// The title's parts, each on a canvas of its own; they overlap only where one lies wholly over
// the other, so laid over each other in this order they give the picture drawn in one go.
QImage titleBackdrop(double resolution) {
    // This layer is opaque and becomes the base of the title; the other parts start transparent so
    // that it shows through them.
    QImage picture = canvas(PictureSize, PictureSize, QColor(BoardBackground), resolution);
    QPainter painter(&picture);
    prepare(painter);
    drawBoardBackdrop(painter, 60);
    return picture;
}

QImage titleBannerPawnsAndDice(double resolution) {
    QImage picture = canvas(PictureSize, PictureSize, Qt::transparent, resolution);
    QPainter painter(&picture);
    prepare(painter);
    // Runs from 18 to 382 across and from 132 to 250 down. The name, centred at 180, and the line
    // beneath it, at 230, are placed by their own numbers, so they must move along with the
    // banner.
    const QRectF banner(18.0, 132.0, 364.0, 118.0);
    QPainterPath band;
    band.addRoundedRect(banner, 20.0, 20.0);
    painter.drawImage(0, 0,
                      softShadow({PictureSize, PictureSize}, band, QColor(50, 20, 0, 150), 5,
                                 QPointF(0.0, 5.0), resolution));
    QLinearGradient wine(banner.topLeft(), banner.bottomLeft());
    wine.setColorAt(0.0, QColor(150, 36, 36));
    wine.setColorAt(1.0, QColor(92, 18, 22));
    painter.setBrush(wine);
    painter.setPen(QPen(QColor(238, 190, 90), 3.0));
    painter.drawPath(band);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(238, 190, 90, 150), 1.0));
    painter.drawRoundedRect(banner.adjusted(6.0, 6.0, -6.0, -6.0), 15.0, 15.0);

    for (int colour = 1; colour <= 4; ++colour) {
        // The pawns stand at 110, 170, 230 and 290, evenly about the middle at 200.
        drawPawnWithShadow(painter, {110.0 + 60.0 * (colour - 1), 318.0}, 21.0, colour);
    }
    drawTiltedDie(painter, {326.0, 72.0}, 44.0, 18.0, 6);
    drawTiltedDie(painter, {274.0, 84.0}, 36.0, -14.0, 3);
    return picture;
}

// The name or the line beneath it.
QImage titleLettering(double resolution, bool name) {
    QImage picture = canvas(PictureSize, PictureSize, Qt::transparent, resolution);
    QPainter painter(&picture);
    prepare(painter);
    if (name) {
        drawLettering(painter, lettering(QStringLiteral("Пулоград"), 64.0, {200.0, 180.0}),
                      QColor(255, 250, 232), QColor(250, 214, 150), QColor(58, 14, 8), 6.0);
    } else {
        drawLettering(painter,
                      lettering(QStringLiteral("надбягване с пулове"), 17.0, {200.0, 230.0}),
                      QColor(250, 222, 160), QColor(236, 190, 110), QColor(70, 18, 10), 3.0);
    }
    return picture;
}

} // namespace

QImage TitlePicture(double resolution) {
    // The title is the first thing the program shows, so its parts are drawn at once, in worker
    // threads, and laid over each other in the order they would be drawn in.
    std::future<QImage> backdrop = std::async(std::launch::async, titleBackdrop, resolution);
    // The async policy forces a thread of its own; without it the library could put the work off
    // until get() and the parts would run one after another.
    std::future<QImage> name = std::async(std::launch::async, titleLettering, resolution, true);
    std::future<QImage> line = std::async(std::launch::async, titleLettering, resolution, false);
    // The calling thread paints this part itself instead of only waiting for the workers.
    const QImage front = titleBannerPawnsAndDice(resolution);
    // Each get() waits for its part, so the order of laying over is fixed whichever worker
    // finishes first. The backdrop is painted on directly and must be complete before the painter
    // opens on it.
    QImage picture = backdrop.get();
    QPainter painter(&picture);
    painter.drawImage(0, 0, front);
    painter.drawImage(0, 0, name.get());
    painter.drawImage(0, 0, line.get());
    return picture;
}

QImage WinPicture(double resolution) {
    // The glow covers the whole picture; the fill keeps its edge pixels opaque at any density.
    QImage picture = canvas(PictureSize, PictureSize, QColor(222, 162, 100), resolution);
    QPainter painter(&picture);
    prepare(painter);
    // The radius is 288 and the corners lie about 283 from the middle, so the glow arrives at the
    // canvas's own fill colour just about there.
    QRadialGradient glow(PictureMiddle, PictureSize * 0.72);
    glow.setColorAt(0.0, QColor(255, 240, 186));
    glow.setColorAt(0.55, QColor(BoardBackground));
    glow.setColorAt(1.0, QColor(222, 162, 100));
    painter.fillRect(QRectF(0, 0, PictureSize, PictureSize), glow);
    // Rays and medal share the centre (200, 215), so the rays seem to come from the medal. The
    // medal follows the confetti to cover what falls on it, and the headline follows the medal
    // because the ribbons run up behind it to the top edge.
    drawRays(painter, {200.0, 215.0}, 24, QColor(255, 255, 240, 60));
    drawConfetti(painter);
    drawMedal(painter, {200.0, 215.0}, 86.0);
    drawLettering(painter, lettering(QStringLiteral("Победа!"), 58.0, {200.0, 58.0}),
                  QColor(255, 250, 230), QColor(250, 206, 90), QColor(96, 26, 8), 6.0);
    drawLettering(painter, lettering(QStringLiteral("Първо място!"), 30.0, {200.0, 356.0}),
                  QColor(255, 250, 236), QColor(250, 220, 150), QColor(96, 26, 8), 4.0);
    return picture;
}

QImage OtherEndingPicture(double resolution) {
    QImage picture = canvas(PictureSize, PictureSize, QColor(BoardBackground), resolution);
    QPainter painter(&picture);
    prepare(painter);
    drawBoardBackdrop(painter, 170);
    // Clear in the middle and darker outwards, so the veiled board dims towards the corners while
    // the centre keeps its light.
    QRadialGradient dusk(PictureMiddle, PictureSize * 0.75);
    dusk.setColorAt(0.0, QColor(255, 235, 205, 0));
    dusk.setColorAt(1.0, QColor(120, 80, 50, 90));
    painter.fillRect(QRectF(0, 0, PictureSize, PictureSize), dusk);

    // The centre of the board, with every colour's pawns gone home.
    const QPointF middle(200.0, 212.0);
    const double half = 92.0;
    QPainterPath square;
    square.addRect(QRectF(middle - QPointF(half, half), QSizeF(2 * half, 2 * half)));
    painter.drawImage(0, 0,
                      softShadow({PictureSize, PictureSize}, square, QColor(60, 30, 0, 120), 4,
                                 QPointF(0.0, 4.0), resolution));
    // Anticlockwise from the top right. Colour c takes the side between corners[c % 4] and
    // corners[c - 1]: 1 the top, 2 the left, 3 the bottom, and 4 the right, where the remainder
    // wraps round to corner 0.
    const QPointF corners[4] = {middle + QPointF(half, -half), middle + QPointF(-half, -half),
                                middle + QPointF(-half, half), middle + QPointF(half, half)};
    for (int colour = 1; colour <= 4; ++colour) {
        const QPointF from = corners[colour % 4];
        const QPointF to = corners[colour - 1];
        const QColor tone = mix(seatColour(colour), QColor(BoardBackground), 0.25);
        QLinearGradient inwards((from + to) / 2.0, middle);
        inwards.setColorAt(0.0, lighter(tone, 0.1));
        inwards.setColorAt(1.0, darker(tone, 0.25));
        painter.setBrush(inwards);
        painter.setPen(QPen(QColor(70, 48, 34), 1.5));
        painter.drawPolygon(QPolygonF{{from, to, middle}});
    }
    for (int colour = 1; colour <= 4; ++colour) {
        // Points from the middle to the middle of the colour's side, 92 pixels away. At 0.55 of
        // that the pawn stands 50.6 out, so colour 1 is at (200, 161.4), within its own triangle.
        const QPointF towards = (corners[colour % 4] + corners[colour - 1]) / 2.0 - middle;
        drawPawnWithShadow(painter, middle + towards * 0.55, 22.0, colour);
    }
    drawLettering(painter, lettering(QStringLiteral("Край на играта"), 40.0, {200.0, 62.0}),
                  QColor(255, 248, 232), QColor(246, 220, 180), QColor(70, 40, 22), 5.0);
    drawLettering(painter, lettering(QStringLiteral("Опитай пак!"), 26.0, {200.0, 357.0}),
                  QColor(255, 248, 232), QColor(246, 220, 180), QColor(70, 40, 22), 4.0);
    return picture;
}

QImage ProgramIcon(int size) {
    // Drawn on a 256-pixel design and scaled, so every size shows the same picture.
    constexpr int Design = 256;
    QImage icon = canvas(size, size);
    QPainter painter(&icon);
    prepare(painter);
    painter.scale(static_cast<double>(size) / Design, static_cast<double>(size) / Design);
    const QRectF tile(10.0, 8.0, 236.0, 236.0);
    QPainterPath plate;
    plate.addRoundedRect(tile, 40.0, 40.0);
    // The shadow is made at the design's size, not the icon's, because the painter's scale already
    // applies to it.
    painter.drawImage(
        0, 0, softShadow(QSize(Design, Design), plate, QColor(40, 20, 0, 140), 3, {0.0, 4.0}));
    QLinearGradient wood(tile.topLeft(), tile.bottomRight());
    wood.setColorAt(0.0, lighter(QColor(BoardBackground), 0.25));
    wood.setColorAt(1.0, darker(QColor(BoardBackground), 0.12));
    painter.setBrush(wood);
    painter.setPen(QPen(QColor(150, 96, 50), 3.0));
    painter.drawPath(plate);

    const QPointF middle = tile.center();
    const double arm = 34.0;
    const double reach = 100.0;
    QPainterPath cross;
    cross.addRect(QRectF(middle.x() - arm, middle.y() - reach, 2 * arm, 2 * reach));
    cross.addRect(QRectF(middle.x() - reach, middle.y() - arm, 2 * reach, 2 * arm));
    // Merges the two bars into one outline. Left apart, their edges would be drawn across the
    // centre, and the path's default odd-even fill would leave the square where they overlap
    // empty.
    cross = cross.simplified();
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(70, 48, 34), 3.0));
    painter.drawPath(cross);

    // Each colour's part is drawn for red at the top and turned into place.
    for (int colour = 1; colour <= 4; ++colour) {
        const QColor tone = seatColour(colour);
        painter.save();
        painter.translate(middle);
        // A negative angle turns anticlockwise, so colours 1 to 4 go to the top, left, bottom and
        // right, as in the ending picture. The origin must already be the cross's middle, or the
        // parts would turn about the icon's corner.
        painter.rotate(-90.0 * (colour - 1));
        painter.setPen(QPen(QColor(70, 48, 34), 2.0));
        painter.setBrush(tone);
        // Covers -84 to -34, ending exactly where the colour's triangle in the centre square
        // begins.
        painter.drawRect(QRectF(-13.0, -reach + 16.0, 26.0, reach - 16.0 - arm));
        QLinearGradient inwards(0.0, -arm, 0.0, 0.0);
        inwards.setColorAt(0.0, lighter(tone, 0.1));
        inwards.setColorAt(1.0, darker(tone, 0.25));
        painter.setBrush(inwards);
        painter.drawPolygon(QPolygonF{{QPointF(-arm, -arm), QPointF(arm, -arm), QPointF(0, 0)}});
        painter.restore();
    }
    for (int colour = 1; colour <= 4; ++colour) {
        const double angle = (45.0 + 90.0 * (colour - 1)) * std::numbers::pi / 180.0;
        // The sine is negated because y grows downwards, so colour 1 lands at the upper right and
        // the others follow anticlockwise. The factor 1.4142 makes the diagonal step 67 across and
        // 67 down or up, halfway between an arm's side at 34 and its end at 100.
        const QPointF yard = middle + QPointF(std::cos(angle), -std::sin(angle)) * 67.0 * 1.4142;
        drawPawnWithShadow(painter, yard, 27.0, colour);
    }
    return icon;
}

} // namespace pulograd::art

// pulograd-art OUTDIR: writes every picture of the program as PNG into OUTDIR, as a first start
// shows them (with the colours' shapes), and the icon as SVG too, with previews of pawns and dice
// placed on the turned board and a sheet of every colour's shape, and prints how long each picture
// takes to draw.

#include "game/boardgeometry.h"
#include "view/art/programart.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using pulograd::BoardGeometry;
using pulograd::BoardPoint;
namespace art = pulograd::art;

// One entry serves twice in main: the name becomes the file name and the label in the timing
// table, so it has to be unique. The picture is held as a function rather than an image, so that
// it can be drawn again for each timed round.
struct Picture {
    QString name;
    std::function<QImage()> draw;
};

// Builds the list without drawing anything. The functions run long after the loops here have
// ended, so each captures its loop variable by value; a captured reference would dangle.
std::vector<Picture> everyPicture() {
    std::vector<Picture> pictures{{"board", [] { return art::BoardPicture(); }},
                                  {"mask-moving-pawn", [] { return art::MovingPawnMask(); }},
                                  {"mask-home-pawn", [] { return art::HomePawnMask(); }},
                                  {"mask-die", [] { return art::DieMask(); }}};
    for (int colour = 1; colour <= 4; ++colour) {
        pictures.push_back({QString("pawn-standing-%1").arg(colour),
                            [colour] { return art::StandingPawn(colour); }});
        pictures.push_back(
            {QString("pawn-moving-%1").arg(colour), [colour] { return art::MovingPawn(colour); }});
        pictures.push_back(
            {QString("pawn-home-%1").arg(colour), [colour] { return art::HomePawn(colour); }});
    }
    for (int pips = 1; pips <= 6; ++pips) {
        pictures.push_back({QString("die-%1").arg(pips), [pips] { return art::DieFace(pips); }});
    }
    for (int digit = 1; digit <= 3; ++digit) {
        pictures.push_back(
            {QString("digit-%1").arg(digit), [digit] { return art::PlaceDigit(digit); }});
    }
    pictures.push_back({"hint-glow", [] { return art::HintGlow(); }});
    pictures.push_back({"mark-turn", [] { return art::TurnLight(); }});
    pictures.push_back({"mark-movable", [] { return art::MovableMark(); }});
    pictures.push_back({"mark-selection", [] { return art::SelectionMark(); }});
    pictures.push_back({"mark-landing", [] { return art::LandingMark(false); }});
    pictures.push_back({"mark-landing-capture", [] { return art::LandingMark(true); }});
    pictures.push_back({"mark-refused", [] { return art::RefusedMark(); }});
    pictures.push_back({"title", [] { return art::TitlePicture(); }});
    pictures.push_back({"win", [] { return art::WinPicture(); }});
    pictures.push_back({"other-ending", [] { return art::OtherEndingPicture(); }});
    for (const int size : art::IconSizes) {
        pictures.push_back(
            {QString("icon-%1").arg(size), [size] { return art::ProgramIcon(size); }});
    }
    return pictures;
}

// Turns an image counter-clockwise about a point the way the board view does; the turned image
// grows to hold every corner.
QImage turned(const QImage& image, int angle, double cx, double cy) {
    // QTransform applies the call written last to a point first: the centre moves to the origin,
    // the turn happens there, and the centre moves back. The angle is negated because y grows
    // downwards in Qt, where a positive rotation runs clockwise.
    QTransform turn;
    turn.translate(cx, cy);
    turn.rotate(-angle);
    turn.translate(-cx, -cy);
    // The rectangle ends at width - 1 and height - 1, so a 35 by 35 picture at angle 0 spans 0 to
    // 34 and comes out 34 by 34.
    const QPolygonF corners =
        turn.map(QPolygonF(QRectF(0, 0, image.width() - 1, image.height() - 1)));
    const QRectF box = corners.boundingRect();
    // Under the default rounding mode nearbyint takes halves to the even neighbour, which decides
    // the size at right angles. A 30 by 36 picture turned by 90 about (18, 18) has a box from (0,
    // 7) to (35, 36): left -0.5 gives 0, top 6.5 gives 6, right 35.5 and bottom 36.5 both give 36,
    // so the result is 36 by 30.
    const auto even = [](double value) { return static_cast<int>(std::nearbyint(value)); };
    const int left = even(box.left() - 0.5);
    const int top = even(box.top() - 0.5);
    const int right = even(box.right() + 0.5);
    const int bottom = even(box.bottom() + 0.5);
    QImage result(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
    // Corners the turned picture doesn't reach stay opaque black. In a turned mask that black
    // becomes alpha 0, which hides the same corners of the picture.
    result.fill(Qt::black);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // With Qt's operator the left factor acts first: the point is turned, then shifted so that the
    // box's top left corner lands on pixel (0, 0).
    painter.setTransform(turn * QTransform::fromTranslate(-left, -top));
    painter.drawImage(0, 0, image);
    return result;
}

// The image with the alpha of a mask: the mask's brightness, the colours kept.
QImage withMaskAlpha(const QImage& image, const QImage& mask) {
    // The format without premultiplied alpha lets the alpha change while red, green and blue keep
    // their values. The scan lines are then written directly as QRgb.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            // The mask has to be at least as large as the image, since it is read at the same x
            // and y.
            const QRgb m = mask.pixel(x, y);
            // The weights add up to 256, so white gives exactly 255 and black 0. Pure red gives 61
            // * 255 / 256, cut down to 60.
            const int alpha = (61 * qRed(m) + 174 * qGreen(m) + 21 * qBlue(m)) / 256;
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha);
        }
    }
    return result;
}

// Picture and mask are turned by the same angle about the same centre, so with equal sizes they
// still match pixel for pixel. The point is where the top left corner of the turned box goes, not
// its centre.
void drawTurned(QPainter& painter, const QImage& image, const QImage& mask, int angle,
                BoardPoint at) {
    painter.drawImage(
        at.x, at.y,
        withMaskAlpha(turned(image, angle, 18.0, 18.0), turned(mask, angle, 18.0, 18.0)));
}

// The board turned as for a game, with pawns in every state and a tilted die.
QImage preview(int rotation) {
    // The picture and the geometry below must get the same rotation, or the pieces would miss
    // their squares. The minus sign again makes the turn counter-clockwise.
    QImage board = art::BoardPicture().transformed(QTransform().rotate(-rotation));
    BoardGeometry geometry;
    geometry.BuildBoardGeometry(rotation);
    QPainter painter(&board);
    const auto place = [&](const QImage& image, BoardPoint at) {
        painter.drawImage(at.x, at.y, image);
    };
    const auto& g = geometry;
    for (int colour = 1; colour <= 4; ++colour) {
        const auto c = static_cast<std::size_t>(colour);
        place(art::StandingPawn(colour), g.YardSpots[c][colour == 1 ? 1 : 2]);
        place(art::StandingPawn(colour), g.YardSpots[c][4]);
        place(art::HomePawn(colour), g.HomeSpots[c][1].point());
        place(art::HomePawn(colour), g.HomeSpots[c][static_cast<std::size_t>(colour)].point());
        place(art::StandingPawn(colour),
              g.HomeRowSpots[c][static_cast<std::size_t>(colour)].point());
        place(art::StandingPawn(colour),
              g.TrackSpots[static_cast<std::size_t>(g.StartSquare[c])].point());
    }
    // Stacks of two and three: each newcomer one pixel further up and left.
    const BoardPoint twenty = g.TrackSpots[20].point();
    place(art::StandingPawn(1), twenty);
    // A second pawn stands 2 pixels up and left of the first, and the third 3 pixels. The drawing
    // order makes each newcomer cover the one below except for a strip at the right and bottom.
    place(art::StandingPawn(3), {twenty.x - 2, twenty.y - 2});
    const BoardPoint forty = g.TrackSpots[40].point();
    place(art::StandingPawn(2), forty);
    place(art::StandingPawn(4), {forty.x - 2, forty.y - 2});
    place(art::StandingPawn(1), {forty.x - 3, forty.y - 3});
    for (const int square : {9, 24, 33, 47}) {
        const auto& spot = g.TrackSpots[static_cast<std::size_t>(square)];
        // The remainder picks the colour: squares 9, 24, 33 and 47 show colours 2, 1, 2 and 4. The
        // direction stored with the square serves as the angle.
        drawTurned(painter, art::MovingPawn(square % 4 + 1), art::MovingPawnMask(), spot.direction,
                   spot.point());
    }
    drawTurned(painter, art::DieFace(5), art::DieMask(), 25, g.DieSpots[1]);
    drawTurned(painter, art::DieFace(6), art::DieMask(), 0, g.DieSpots[3]);
    place(art::PlaceDigit(1), g.PlaceNumberSpots[2]);
    place(art::PlaceDigit(2), g.PlaceNumberSpots[4]);
    return board;
}

// Every small picture four times enlarged, pixel for pixel, on white and on the board's colour.
QImage spriteSheet() {
    std::vector<std::vector<QImage>> rows(6);
    for (int colour = 1; colour <= 4; ++colour) {
        rows[0].push_back(art::StandingPawn(colour));
        rows[1].push_back(art::MovingPawn(colour));
        rows[2].push_back(art::HomePawn(colour));
    }
    rows[0].push_back(art::MovingPawnMask());
    rows[2].push_back(art::HomePawnMask());
    for (int pips = 1; pips <= 6; ++pips) {
        rows[3].push_back(art::DieFace(pips));
    }
    // The mask makes this the longest row with seven pictures, which is where the 7 in the sheet's
    // width comes from.
    rows[3].push_back(art::DieMask());
    for (int digit = 1; digit <= 3; ++digit) {
        rows[4].push_back(art::PlaceDigit(digit));
    }
    for (int colour = 1; colour <= 4; ++colour) {
        rows[5].push_back(art::StandingPawn(colour));
    }
    constexpr int Zoom = 4;
    // Width is 7 * (35 * 4 + 16) = 1092. The height allows the tallest picture, 55, in each row;
    // the final copy cuts off what the rows leave unused.
    QImage sheet(7 * (35 * Zoom + 16), static_cast<int>(rows.size()) * (55 * Zoom + 16),
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    int top = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        int left = 0;
        int height = 0;
        if (row == 5) {
            // The background has to go down before the row's pawns. Its height, 30 * 4 + 16 = 136,
            // is that of a row of pictures 30 high.
            painter.fillRect(0, top, sheet.width(), 30 * Zoom + 16, QColor(245, 198, 144));
        }
        for (const QImage& image : rows[row]) {
            // No smoothing hint is set on this painter, so each source pixel becomes a plain 4 by
            // 4 block. The offset of 8 is half of the 16 added to each cell.
            painter.drawImage(QRect(left + 8, top + 8, image.width() * Zoom, image.height() * Zoom),
                              image);
            left += image.width() * Zoom + 16;
            height = std::max(height, image.height() * Zoom + 16);
        }
        top += height;
    }
    return sheet.copy(0, 0, 7 * (35 * Zoom + 16), top);
}

// Each colour's pawns, yard, start square and home row side by side, cut from the board as it
// shows them, three times enlarged: the sheet of the colours' shapes.
QImage colourMarkSheet() {
    constexpr int Zoom = 3;
    constexpr int Cut = 120;
    // The board is drawn at three times the density instead of being enlarged afterwards, so
    // geometry positions must be multiplied by Zoom before cutting from it.
    const QImage board = art::BoardPicture(Zoom);
    BoardGeometry geometry;
    geometry.BuildBoardGeometry(0);
    QImage sheet(4 * (Cut + 10) * Zoom, (Cut + 90) * Zoom, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(245, 198, 144));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int colour = 1; colour <= 4; ++colour) {
        const auto c = static_cast<std::size_t>(colour);
        const int left = (colour - 1) * (Cut + 10) * Zoom + 5 * Zoom;
        // The yard with a pawn standing in it, as a piece of the board.
        const BoardPoint yard = geometry.YardSpots[c][1];
        const QRect from((yard.x - 30) * Zoom, (yard.y - 30) * Zoom, Cut * Zoom, Cut * Zoom);
        QImage piece = board.copy(from);
        // A copy keeps the board's pixel ratio, and drawing at a point divides the size by it. A
        // ratio of 1 puts the cut piece down pixel for pixel.
        piece.setDevicePixelRatio(1.0);
        painter.drawImage(left, 5 * Zoom, piece);
        // The cut began 30 board pixels left of and above the spot and lies 5 below the sheet's
        // edge, so 30 across and 35 down puts the pawn exactly on its yard spot.
        painter.drawImage(QRectF(left + 30 * Zoom, 35 * Zoom, 30 * Zoom, 30 * Zoom),
                          art::StandingPawn(colour, Zoom));
        // The standing, moving and home pawns below it.
        const int row = (Cut + 10) * Zoom;
        painter.drawImage(QRectF(left, row, 30 * Zoom, 30 * Zoom), art::StandingPawn(colour, Zoom));
        // Starting 6 higher makes up for a height of 36 against 30, so its lower edge is level
        // with the standing pawn's.
        painter.drawImage(QRectF(left + 35 * Zoom, row - 6 * Zoom, 30 * Zoom, 36 * Zoom),
                          art::MovingPawn(colour, Zoom));
        painter.drawImage(QRectF(left + 70 * Zoom, row + 2 * Zoom, 25 * Zoom, 25 * Zoom),
                          art::HomePawn(colour, Zoom));
        // Its first home-row square and its start square.
        const auto cell = [&](BoardPoint at, int x) {
            // The cut takes in 2 board pixels left of and above the spot, so the square's border
            // shows around it.
            QImage square = board.copy((at.x - 2) * Zoom, (at.y - 2) * Zoom, 35 * Zoom, 35 * Zoom);
            square.setDevicePixelRatio(1.0);
            painter.drawImage(left + x * Zoom, row + 40 * Zoom, square);
        };
        cell(geometry.HomeRowSpots[c][1].point(), 0);
        cell(geometry.TrackSpots[static_cast<std::size_t>(geometry.StartSquare[c])].point(), 45);
    }
    painter.end();
    return sheet;
}

bool write(const QImage& image, const QString& path) {
    if (!image.save(path)) {
        std::fprintf(stderr, "pulograd-art: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Qt takes the options it knows out of argc and argv here, so the arguments are counted only
    // afterwards.
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pulograd-art OUTDIR\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Missing parent folders are made too, and a folder that already exists counts as success.
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "pulograd-art: cannot make %s\n", argv[1]);
        return 1;
    }
    bool written = true;
    const std::vector<Picture> pictures = everyPicture();
    for (const Picture& picture : pictures) {
        // The write stands before && so that it still runs after an earlier failure; the other way
        // round, one failed file would skip the rest.
        written = write(picture.draw(), folder.filePath(picture.name + ".png")) && written;
    }
    written = write(spriteSheet(), folder.filePath("sprites-x4.png")) && written;
    written = write(colourMarkSheet(), folder.filePath("colour-marks.png")) && written;
    QFile scalableIcon(folder.filePath("icon.svg"));
    // QFile buffers its output, so an error such as a full disk may only show at the flush.
    if (!scalableIcon.open(QIODevice::WriteOnly) || scalableIcon.write(art::ProgramIconSvg()) < 0 ||
        !scalableIcon.flush()) {
        std::fprintf(stderr, "pulograd-art: cannot write %s\n",
                     qPrintable(scalableIcon.fileName()));
        written = false;
    }
    for (const int rotation : {0, 90}) {
        const QImage turnedBoard = preview(rotation);
        written =
            write(turnedBoard, folder.filePath(QString("preview-%1.png").arg(rotation))) && written;
        written =
            write(turnedBoard.scaled(1100, 1100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                  folder.filePath(QString("preview-%1-x2.png").arg(rotation))) &&
            written;
    }

    constexpr int Rounds = 10;
    double total = 0.0;
    std::printf("%-20s %10s\n", "picture", "ms each");
    for (const Picture& picture : pictures) {
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < Rounds; ++round) {
            // Each picture was already drawn once for its file, so one-time costs of a first call
            // stay out of the average.
            picture.draw();
        }
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        // Adding up averages gives the time for drawing the whole list once, not for the ten
        // rounds.
        total += spent.count() / Rounds;
        std::printf("%-20s %10.2f\n", qPrintable(picture.name), spent.count() / Rounds);
    }
    std::printf("%-20s %10.2f\n", "all pictures", total);
    // A failed file doesn't stop the run but still ends in status 1; wrong usage gives 2.
    return written ? 0 : 1;
}

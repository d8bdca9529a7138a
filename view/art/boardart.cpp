#include "game/boardgeometry.h"
#include "view/art/artkit.h"
#include "view/art/programart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <future>
#include <vector>

namespace pulograd::art {

namespace {

// The board is a 15 by 15 grid of 35-pixel cells starting 12.5 pixels in from each edge. Every
// seat's part is drawn for the top-right seat (red, unturned) and turned a quarter turn
// counter-clockwise per seat, so the picture looks the same from every side, but for its
// circles: each lies under the pawns that stand on it, and the seats' places differ by a few
// pixels.
constexpr double Cell = 35.0;
constexpr double GridStart = 12.5;
constexpr double Middle = BoardSize / 2.0;

constexpr QRgb Ink = qRgb(70, 48, 34);
constexpr QRgb TileEdge = qRgb(236, 230, 220);
constexpr QRgb FrameLine = qRgb(214, 163, 108);

double gridLine(int index) {
    return GridStart + Cell * index;
}

QRectF cell(int column, int row) {
    return {gridLine(column), gridLine(row), Cell, Cell};
}

// Turns a point of the board a quarter turn clockwise `turns` times about the middle. A place of
// seat n, turned n times, lands on the matching place of the top-right seat; a place of a board
// turned counter-clockwise n times, turned n times, is back where the unturned picture has it.
QPointF clockwise(QPointF point, int turns) {
    for (int i = 0; i < turns; ++i) {
        point = {BoardSize - point.y(), point.x()};
    }
    return point;
}

// Where one circle goes, from where the pawn standing on it sits for each of the four turns of
// the board, in unturned picture coordinates. The tables agree for the yards; for the home rows
// and home slots the seats differ by a few pixels, so the circle goes halfway between the
// extremes, kept within a pixel of the unturned board's own place.
QPointF circleCentre(const std::array<QPointF, 4>& byTurn) {
    const auto axis = [&byTurn](auto coordinate) {
        double low = coordinate(byTurn[0]);
        double high = low;
        for (const QPointF point : byTurn) {
            low = std::min(low, coordinate(point));
            high = std::max(high, coordinate(point));
        }
        const double own = coordinate(byTurn[0]);
        return std::clamp((low + high) / 2.0, own - 1.0, own + 1.0);
    };
    return {axis([](QPointF p) { return p.x(); }), axis([](QPointF p) { return p.y(); })};
}

// One seat's places, in the frame of the top-right seat: each seat is drawn there and turned
// into place, but its circles lie where its own colour's pawns stand.
struct SeatLayout {
    std::array<QPointF, 4> yard;
    QPointF yardMiddle;
    std::array<QPointF, 5> homeRow;
    std::array<QPointF, 4> homeSlots;
    QPointF start;
    int startDirection = 0;
};

// Every place of a seat, seen for each turn of the board: the pawns of the colour that sits at
// the seat in the unturned picture, their middles turned back onto the unturned picture.
template <std::size_t Count, typename Spot>
std::array<QPointF, Count> seatPlaces(int seat, Spot spotOf) {
    std::array<std::array<QPointF, 4>, Count> byTurn{};
    for (int turns = 0; turns < 4; ++turns) {
        BoardGeometry geometry;
        geometry.BuildBoardGeometry(90 * turns);
        for (std::size_t place = 0; place < Count; ++place) {
            byTurn[place][static_cast<std::size_t>(turns)] =
                clockwise(spotOf(geometry, static_cast<std::size_t>(seat + 1), place + 1), turns);
        }
    }
    std::array<QPointF, Count> places{};
    for (std::size_t place = 0; place < Count; ++place) {
        places[place] = clockwise(circleCentre(byTurn[place]), seat);
    }
    return places;
}

SeatLayout seatLayout(int seat) {
    constexpr double StandingMiddle = 15.0; // half the 30-pixel standing pawn
    constexpr double HomeMiddle = 12.5;     // half the 25-pixel home pawn
    SeatLayout layout;
    layout.yard =
        seatPlaces<4>(seat, [](const BoardGeometry& g, std::size_t colour, std::size_t n) {
            const BoardPoint spot = g.YardSpots[colour][n];
            return QPointF(spot.x + StandingMiddle, spot.y + StandingMiddle);
        });
    QPointF sum;
    for (const QPointF place : layout.yard) {
        sum += place;
    }
    layout.yardMiddle = sum / static_cast<double>(layout.yard.size());
    layout.homeRow =
        seatPlaces<5>(seat, [](const BoardGeometry& g, std::size_t colour, std::size_t square) {
            const TrackSpot spot = g.HomeRowSpots[colour][square];
            return QPointF(spot.x + StandingMiddle, spot.y + StandingMiddle);
        });
    layout.homeSlots =
        seatPlaces<4>(seat, [](const BoardGeometry& g, std::size_t colour, std::size_t slot) {
            const TrackSpot spot = g.HomeSpots[colour][slot];
            return QPointF(spot.x + HomeMiddle, spot.y + HomeMiddle);
        });
    BoardGeometry geometry;
    geometry.BuildBoardGeometry(0);
    const TrackSpot start = geometry.TrackSpots[static_cast<std::size_t>(geometry.StartSquare[1])];
    const auto snap = [](double centre) {
        return GridStart + Cell * (std::floor((centre - GridStart) / Cell) + 0.5);
    };
    layout.start = {snap(start.x + StandingMiddle), snap(start.y + StandingMiddle)};
    layout.startDirection = start.direction;
    return layout;
}

// The top-right seat's share of the track: the top arm (columns 6 to 8, rows 0 to 5) without
// the home row, and the inner corner cell between the top and right arms.
std::vector<QRectF> trackCells() {
    std::vector<QRectF> cells;
    for (int row = 0; row <= 5; ++row) {
        cells.push_back(cell(6, row));
        cells.push_back(cell(8, row));
    }
    cells.push_back(cell(7, 0));
    cells.push_back(cell(9, 5));
    return cells;
}

QRectF homeBand() {
    return {gridLine(7), gridLine(1), Cell, 5 * Cell};
}

QPolygonF homeTriangle() {
    return QPolygonF{{QPointF(gridLine(6), gridLine(6)), QPointF(gridLine(9), gridLine(6)),
                      QPointF(Middle, Middle)}};
}

QPainterPath crossOutline() {
    QPainterPath cross;
    cross.addRect(QRectF(gridLine(6), gridLine(0), 3 * Cell, 15 * Cell));
    cross.addRect(QRectF(gridLine(0), gridLine(6), 15 * Cell, 3 * Cell));
    for (const int column : {5, 9}) {
        for (const int row : {5, 9}) {
            cross.addRect(cell(column, row));
        }
    }
    return cross.simplified();
}

// An eight-pointed star with rounded points about the yard's middle.
QPainterPath yardStar(QPointF middle) {
    const QPainterPath points = star(middle, 8, 71.0, 52.0, 0.0);
    QPainterPathStroker rounding;
    rounding.setWidth(9.0);
    rounding.setJoinStyle(Qt::RoundJoin);
    return rounding.createStroke(points).united(points).simplified();
}

// The seat turned into place: seat 0 top right, then a quarter turn counter-clockwise each.
void turnToSeat(QPainter& painter, int seat) {
    painter.resetTransform();
    painter.translate(Middle, Middle);
    painter.rotate(-90.0 * seat);
    painter.translate(-Middle, -Middle);
}

// A white hollow with its rim in shade, lit evenly from all sides.
void drawHollow(QPainter& painter, QPointF centre, double radius, const QColor& rim) {
    QRadialGradient inside(centre, radius);
    inside.setColorAt(0.0, Qt::white);
    inside.setColorAt(0.62, QColor(253, 252, 250));
    inside.setColorAt(0.86, QColor(236, 232, 226));
    inside.setColorAt(1.0, QColor(206, 200, 192));
    painter.setBrush(inside);
    painter.setPen(QPen(rim, 1.0));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(Qt::NoPen);
}

// A cell with a soft rim inside its edge, shaded the same on every side.
void drawTile(QPainter& painter, const QRectF& tile, const QColor& middle, const QColor& edge) {
    painter.fillRect(tile, middle);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(edge, 2.0));
    painter.drawRect(tile.adjusted(1.5, 1.5, -1.5, -1.5));
    painter.setPen(QPen(mix(edge, middle, 0.5), 1.0));
    painter.drawRect(tile.adjusted(3.0, 3.0, -3.0, -3.0));
    painter.setPen(Qt::NoPen);
}

void drawYard(QPainter& painter, const SeatLayout& layout, const QPainterPath& shape,
              const QColor& colour) {
    QRadialGradient body(layout.yardMiddle, 76.0);
    body.setColorAt(0.0, lighter(colour, 0.18));
    body.setColorAt(0.55, colour);
    body.setColorAt(1.0, darker(colour, 0.22));
    painter.setBrush(body);
    painter.setPen(QPen(darker(colour, 0.55), 1.4));
    painter.drawPath(shape);

    QRadialGradient plate(layout.yardMiddle, 50.0);
    plate.setColorAt(0.0, lighter(colour, 0.30));
    plate.setColorAt(0.88, lighter(colour, 0.12));
    plate.setColorAt(1.0, darker(colour, 0.15));
    painter.setBrush(plate);
    painter.setPen(QPen(darker(colour, 0.45), 1.2));
    painter.drawEllipse(layout.yardMiddle, 50.0, 50.0);
    painter.setPen(Qt::NoPen);
    for (const QPointF place : layout.yard) {
        drawHollow(painter, place, 15.5, darker(colour, 0.5));
    }
}

void drawStartArrow(QPainter& painter, const SeatLayout& layout, const QColor& colour) {
    const QRectF tile(layout.start - QPointF(Cell / 2, Cell / 2), QSizeF(Cell, Cell));
    drawTile(painter, tile, lighter(colour, 0.80), lighter(colour, 0.62));
    // Drawn pointing down (direction 0) and turned to the direction of travel.
    painter.save();
    painter.translate(layout.start);
    painter.rotate(layout.startDirection);
    const QPolygonF arrow{{QPointF(-4.5, -12.0), QPointF(4.5, -12.0), QPointF(4.5, 0.5),
                           QPointF(10.5, 0.5), QPointF(0.0, 12.5), QPointF(-10.5, 0.5),
                           QPointF(-4.5, 0.5)}};
    QLinearGradient body(QPointF(-10.0, 0.0), QPointF(10.0, 0.0));
    body.setColorAt(0.0, darker(colour, 0.12));
    body.setColorAt(0.5, lighter(colour, 0.15));
    body.setColorAt(1.0, darker(colour, 0.12));
    painter.setBrush(body);
    QPen outline(darker(colour, 0.55), 1.2);
    outline.setJoinStyle(Qt::RoundJoin);
    painter.setPen(outline);
    painter.drawPolygon(arrow);
    painter.restore();
}

void drawHomeRow(QPainter& painter, const SeatLayout& layout, const QColor& colour) {
    const QRectF band = homeBand();
    QLinearGradient across(band.left(), 0.0, band.right(), 0.0);
    across.setColorAt(0.0, darker(colour, 0.18));
    across.setColorAt(0.5, lighter(colour, 0.12));
    across.setColorAt(1.0, darker(colour, 0.18));
    painter.fillRect(band, across);
    for (const QPointF place : layout.homeRow) {
        drawHollow(painter, place, 15.0, darker(colour, 0.5));
    }

    const QPolygonF triangle = homeTriangle();
    QLinearGradient inwards(0.0, gridLine(6), 0.0, Middle);
    inwards.setColorAt(0.0, lighter(colour, 0.10));
    inwards.setColorAt(1.0, darker(colour, 0.25));
    painter.setBrush(inwards);
    painter.drawPolygon(triangle);
    for (const QPointF slot : layout.homeSlots) {
        drawHollow(painter, slot, 9.5, darker(colour, 0.5));
    }
}

void drawSeat(QPainter& painter, const SeatLayout& layout, const QPainterPath& yard, int seat) {
    turnToSeat(painter, seat);
    const QColor colour = seatColour(seat + 1);
    for (const QRectF& tile : trackCells()) {
        drawTile(painter, tile, Qt::white, QColor(TileEdge));
    }
    drawStartArrow(painter, layout, colour);
    drawHomeRow(painter, layout, colour);
    drawYard(painter, layout, yard, colour);
}

void drawLines(QPainter& painter, int seat) {
    turnToSeat(painter, seat);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(Ink), 1.0));
    for (const QRectF& tile : trackCells()) {
        painter.drawRect(tile);
    }
    painter.drawRect(homeBand());
    painter.drawPolygon(homeTriangle());
}

// The seat's shape on its yard, its start square and its home row, drawn upright wherever the
// seat is turned to.
void drawSeatMarks(QPainter& painter, const SeatLayout& layout, int seat) {
    QTransform turn;
    turn.translate(Middle, Middle);
    turn.rotate(-90.0 * seat);
    turn.translate(-Middle, -Middle);
    painter.resetTransform();
    const int colour = seat + 1;
    const QColor ink = darker(seatColour(colour), 0.62);
    const QColor light(255, 255, 255, 235);
    drawColourMark(painter, colour, turn.map(layout.yardMiddle), 22.0, light, ink);
    for (const QPointF place : layout.homeRow) {
        drawColourMark(painter, colour, turn.map(place), 11.0, seatColour(colour), ink);
    }
    // In the start square's corner ahead of the arrow's tail, where a pawn standing there
    // leaves it in view.
    const QPointF corner = layout.start + QPointF(-Cell * 0.3, -Cell * 0.3);
    drawColourMark(painter, colour, turn.map(corner), 10.0, seatColour(colour), ink);
}

// The board's shapes, the same at every resolution.
struct BoardShapes {
    std::array<SeatLayout, 4> layouts{seatLayout(0), seatLayout(1), seatLayout(2), seatLayout(3)};
    std::array<QPainterPath, 4> yards{
        yardStar(layouts[0].yardMiddle), yardStar(layouts[1].yardMiddle),
        yardStar(layouts[2].yardMiddle), yardStar(layouts[3].yardMiddle)};
    QPainterPath cross = crossOutline();
};

const BoardShapes& boardShapes() {
    static const BoardShapes shapes;
    return shapes;
}

// The shadow of the cross and the yards. It is soft enough to be blurred once, at the board's
// own size, and stretched: a blur over every device pixel of a large, dense board would cost more
// than the rest of the board. The first call starts it in a worker thread.
std::shared_future<QImage> raisedShadow() {
    static const std::shared_future<QImage> shadow =
        std::async(std::launch::async, [] {
            const BoardShapes& shapes = boardShapes();
            QPainterPath raised = shapes.cross;
            for (int seat = 0; seat < 4; ++seat) {
                QTransform turn;
                turn.translate(Middle, Middle);
                turn.rotate(-90.0 * seat);
                turn.translate(-Middle, -Middle);
                raised.addPath(turn.map(shapes.yards[static_cast<std::size_t>(seat)]));
            }
            return softShadow({BoardSize, BoardSize}, raised, QColor(60, 30, 0, 110), 3, {});
        }).share();
    return shadow;
}

// Everything that lies over the shadow: the seats, their lines and shapes, the centre and the
// cross.
void drawRaisedParts(QPainter& painter, bool colourMarks) {
    const BoardShapes& shapes = boardShapes();
    for (int seat = 0; seat < 4; ++seat) {
        const auto s = static_cast<std::size_t>(seat);
        drawSeat(painter, shapes.layouts[s], shapes.yards[s], seat);
    }
    for (int seat = 0; seat < 4; ++seat) {
        drawLines(painter, seat);
    }
    if (colourMarks) {
        for (int seat = 0; seat < 4; ++seat) {
            drawSeatMarks(painter, shapes.layouts[static_cast<std::size_t>(seat)], seat);
        }
    }
    painter.resetTransform();
    QRadialGradient centre(QPointF(Middle, Middle), 7.0);
    centre.setColorAt(0.0, QColor(255, 244, 214));
    centre.setColorAt(1.0, QColor(214, 170, 96));
    painter.setBrush(centre);
    painter.setPen(QPen(QColor(Ink), 1.0));
    painter.drawEllipse(QPointF(Middle, Middle), 6.0, 6.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(Ink), 3.0));
    painter.drawPath(shapes.cross);
}

} // namespace

QImage BoardPicture(double resolution, bool colourMarks) {
    const std::shared_future<QImage> shadow = raisedShadow();
    QImage board = canvas(BoardSize, BoardSize, QColor(BoardBackground), resolution);
    QPainter painter(&board);
    prepare(painter);
    painter.setPen(QPen(QColor(FrameLine), 1.0));
    painter.drawRoundedRect(QRectF(2.5, 2.5, BoardSize - 5.0, BoardSize - 5.0), 6.0, 6.0);
    painter.setPen(Qt::NoPen);
    const QRectF whole(0, 0, BoardSize, BoardSize);
    if (shadow.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        painter.drawImage(whole, shadow.get());
        drawRaisedParts(painter, colourMarks);
        painter.end();
        return board;
    }
    // The first board, the title's, is drawn while its shadow is being blurred: what lies over
    // the shadow is drawn on a layer of its own meanwhile and laid over it.
    QImage raised = canvas(BoardSize, BoardSize, Qt::transparent, resolution);
    {
        QPainter top(&raised);
        prepare(top);
        drawRaisedParts(top, colourMarks);
    }
    painter.drawImage(whole, shadow.get());
    painter.drawImage(whole, raised);
    painter.end();
    return board;
}

} // namespace pulograd::art

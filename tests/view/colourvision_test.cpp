// The colours' shapes seen by a player without red or without green cones: every picture that
// carries them is passed through the full-severity protanopia and deuteranopia simulations of
// Machado, Oliveira and Fernandes (2009), and what the shape adds to the picture, as such a player
// sees it, must have a form of its own for every colour.

#include "game/boardgeometry.h"
#include "tools/render/positionrender.h"
#include "view/art/programart.h"
#include "view/programpictures.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace pulograd::testing {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

struct Vision {
    const char* name;
    Matrix matrix;
};

// Severity 1.0, applied to linear RGB.
constexpr std::array<Vision, 2> Visions{{
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
}};

double ToLinear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int FromLinear(double c) {
    c = std::clamp(c, 0.0, 1.0);
    const double encoded = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(encoded * 255.0));
}

// The picture as the vision sees it, flattened onto the board's background.
QImage Simulated(const QImage& picture, const Matrix& m) {
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(QColor(245, 198, 144));
    {
        QPainter painter(&flat);
        QImage plain = picture;
        plain.setDevicePixelRatio(1.0);
        painter.drawImage(0, 0, plain);
    }
    for (int y = 0; y < flat.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(flat.scanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            const std::array<double, 3> rgb{ToLinear(qRed(line[x])), ToLinear(qGreen(line[x])),
                                            ToLinear(qBlue(line[x]))};
            std::array<int, 3> out{};
            for (std::size_t row = 0; row < 3; ++row) {
                out[row] = FromLinear(m[row][0] * rgb[0] + m[row][1] * rgb[1] + m[row][2] * rgb[2]);
            }
            line[x] = qRgb(out[0], out[1], out[2]);
        }
    }
    return flat;
}

// Where the marked picture differs visibly from the unmarked one once both are simulated: the
// shape as the player sees it, as points relative to their own centroid.
std::vector<QPoint> SeenShape(const QImage& marked, const QImage& plain, const Matrix& m) {
    const QImage a = Simulated(marked, m);
    const QImage b = Simulated(plain, m);
    std::vector<QPoint> points;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int difference =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
            if (difference >= 48) {
                points.emplace_back(x, y);
            }
        }
    }
    if (points.empty()) {
        return points;
    }
    double sx = 0;
    double sy = 0;
    for (const QPoint point : points) {
        sx += point.x();
        sy += point.y();
    }
    const QPoint centroid(static_cast<int>(std::lround(sx / static_cast<double>(points.size()))),
                          static_cast<int>(std::lround(sy / static_cast<double>(points.size()))));
    for (QPoint& point : points) {
        point -= centroid;
    }
    return points;
}

// How much two shapes, laid on each other at their centroids, cover alike: 1 for the same shape.
double Overlap(const std::vector<QPoint>& a, const std::vector<QPoint>& b) {
    const auto key = [](QPoint p) { return (static_cast<long>(p.x()) << 20) ^ (p.y() + 4096); };
    std::vector<long> left;
    std::vector<long> right;
    for (const QPoint p : a) {
        left.push_back(key(p));
    }
    for (const QPoint p : b) {
        right.push_back(key(p));
    }
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    std::vector<long> both;
    std::set_intersection(left.begin(), left.end(), right.begin(), right.end(),
                          std::back_inserter(both));
    const double united = static_cast<double>(left.size() + right.size() - both.size());
    return united == 0 ? 1.0 : static_cast<double>(both.size()) / united;
}

// A picture of one colour, with and without its shape.
using Drawing = std::function<QImage(int colour, bool marks)>;

void ExpectEveryPairTellsApart(const std::string& what, const Drawing& draw, std::size_t least) {
    for (const Vision& vision : Visions) {
        std::array<std::vector<QPoint>, 5> shapes;
        for (int colour = 1; colour <= 4; ++colour) {
            shapes[static_cast<std::size_t>(colour)] =
                SeenShape(draw(colour, true), draw(colour, false), vision.matrix);
            EXPECT_GE(shapes[static_cast<std::size_t>(colour)].size(), least)
                << what << ", colour " << colour << ", " << vision.name;
            // The measure itself: a shape against itself moved by a pixel still reads as one.
            std::vector<QPoint> moved = shapes[static_cast<std::size_t>(colour)];
            for (QPoint& point : moved) {
                point += QPoint(1, 0);
            }
            EXPECT_GT(Overlap(shapes[static_cast<std::size_t>(colour)], moved), 0.75) << what;
        }
        for (int a = 1; a <= 4; ++a) {
            for (int b = a + 1; b <= 4; ++b) {
                // The same shape drawn twice overlaps above 0.9, even a pixel off; a quarter of the
                // pair's pixels or more must belong to one shape only.
                EXPECT_LT(Overlap(shapes[static_cast<std::size_t>(a)],
                                  shapes[static_cast<std::size_t>(b)]),
                          0.75)
                    << what << ": colours " << a << " and " << b << " look alike under "
                    << vision.name;
            }
        }
    }
}

// A square of the board picture about a point, at three device pixels to the board pixel.
QImage BoardPiece(bool marks, QPointF centre, int side) {
    static const QImage marked = art::BoardPicture(3.0, true);
    static const QImage plain = art::BoardPicture(3.0, false);
    const QImage& board = marks ? marked : plain;
    return board.copy(static_cast<int>(std::lround((centre.x() - side / 2.0) * 3)),
                      static_cast<int>(std::lround((centre.y() - side / 2.0) * 3)), side * 3,
                      side * 3);
}

BoardGeometry Unturned() {
    BoardGeometry geometry;
    geometry.BuildBoardGeometry(0);
    return geometry;
}

TEST(ColourVisionTest, EveryColoursPawnsHaveAShapeOfTheirOwnWithoutRedOrGreenCones) {
    ExpectEveryPairTellsApart(
        "standing pawn", [](int c, bool m) { return art::StandingPawn(c, 3.0, m); }, 60);
    ExpectEveryPairTellsApart(
        "moving pawn", [](int c, bool m) { return art::MovingPawn(c, 3.0, m); }, 60);
    ExpectEveryPairTellsApart(
        "home pawn", [](int c, bool m) { return art::HomePawn(c, 3.0, m); }, 40);
}

TEST(ColourVisionTest, EveryColoursYardHomeRowAndStartSquareHaveAShapeOfTheirOwn) {
    const BoardGeometry g = Unturned();
    ExpectEveryPairTellsApart(
        "yard",
        [&g](int c, bool m) {
            QPointF middle;
            for (std::size_t n = 1; n <= 4; ++n) {
                const BoardPoint spot = g.YardSpots[static_cast<std::size_t>(c)][n];
                middle += QPointF(spot.x + 15, spot.y + 15) / 4.0;
            }
            return BoardPiece(m, middle, 30);
        },
        200);
    ExpectEveryPairTellsApart(
        "home row",
        [&g](int c, bool m) {
            const TrackSpot spot = g.HomeRowSpots[static_cast<std::size_t>(c)][2];
            return BoardPiece(m, QPointF(spot.x + 15, spot.y + 15), 30);
        },
        60);
    ExpectEveryPairTellsApart(
        "start square",
        [&g](int c, bool m) {
            const TrackSpot spot =
                g.TrackSpots[static_cast<std::size_t>(g.StartSquare[static_cast<std::size_t>(c)])];
            return BoardPiece(m, QPointF(spot.x + 15, spot.y + 15), 35);
        },
        40);
}

TEST(ColourVisionTest, ARenderedPositionShowsEveryColoursShapeInItsYard) {
    // Green picked: the board stays unturned and every pawn waits in its yard.
    const auto render = [](bool marks) {
        static const ProgramPictures marked = DrawProgramPictures(1.0, true);
        static const ProgramPictures plain = DrawProgramPictures(1.0, false);
        auto position = std::make_unique<PositionRender>(marks ? marked.lists : plain.lists);
        position->Board().drawPictures = [marks](double resolution) {
            return DrawPictureLists(resolution, marks);
        };
        position->game().ImageMouseDown(false, 100, 400);
        return position->Render(3.0);
    };
    const QImage marked = render(true);
    const QImage plain = render(false);
    const BoardGeometry g = Unturned();
    const auto yard = [&g](const QImage& frame, int colour) {
        const BoardPoint first = g.YardSpots[static_cast<std::size_t>(colour)][1];
        const BoardPoint last = g.YardSpots[static_cast<std::size_t>(colour)][4];
        const int left = std::min(first.x, last.x) - 5;
        const int top = std::min(first.y, last.y) - 5;
        return frame.copy(left * 3, top * 3, 90 * 3, 90 * 3);
    };
    ExpectEveryPairTellsApart(
        "rendered yard", [&](int c, bool m) { return yard(m ? marked : plain, c); }, 400);
}

TEST(MoveMarksRenderTest, AMoveDuePositionShowsTheRingsTheSelectionAndTheLanding) {
    static const ProgramPictures pictures = DrawProgramPictures();
    // Green to move a 4 with pawns on squares 10 and 20, blue standing on 14.
    GameSnapshot record;
    {
        PositionRender source(pictures.lists);
        Game& game = source.game();
        game.ImageMouseDown(false, 100, 400);
        game.tools.Pawn(Green, 1) = {game.tools.Pawn(Green, 1).sprite, Track, 10, Green, 1};
        game.tools.Pawn(Green, 3) = {game.tools.Pawn(Green, 3).sprite, Track, 20, Green, 3};
        game.tools.Pawn(Blue, 2) = {game.tools.Pawn(Blue, 2).sprite, Track, 14, Blue, 2};
        game.DieValue = 4;
        game.DieFace = 4;
        game.DieOwner = Green;
        game.BuildSnapshot(record, 1);
    }
    const struct {
        std::int32_t select;
        std::int32_t selected;
        std::int32_t landing;
    } cases[] = {{0, 1, 14}, {3, 3, 24}, {2, 1, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        PositionRender render(pictures.lists);
        render.Apply(record);
        const QImage plain = render.Render(1.0);
        render.ShowMoveMarks(record, c.select);
        EXPECT_EQ(render.game().SelectedPawn(), c.selected);
        const std::vector<SpriteLayer*>& marks = render.Board().MoveMarkSprites();
        // Two rings (one the selection), the landing pawn's shadow and the landing's mark.
        ASSERT_EQ(marks.size(), 4u);
        const TrackSpot target =
            render.game().tools.Geometry.TrackSpots[static_cast<std::size_t>(c.landing)];
        EXPECT_EQ((marks[3]->left + marks[3]->right) / 2, target.x + 15);
        EXPECT_EQ((marks[3]->top + marks[3]->bottom) / 2, target.y + 15);
        EXPECT_NE(render.Render(1.0), plain);
    }
}

} // namespace
} // namespace pulograd::testing

#include "game/boardgeometry.h"
#include "view/art/programart.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pulograd::art {
namespace {

constexpr QRgb Background = qRgb(245, 198, 144);

// The seat colour a pixel shows, told by hue so that shading does not matter; 0 for white,
// grey, ink and the board's tan.
int seatOf(QRgb pixel) {
    const QColor colour(pixel);
    if (colour.hsvSaturation() < 20 || colour.value() < 60) {
        return 0;
    }
    const int hue = colour.hsvHue();
    constexpr std::array<int, 4> hues{0, 60, 120, 240};
    for (int seat = 0; seat < 4; ++seat) {
        const int distance = std::abs(hue - hues[static_cast<std::size_t>(seat)]);
        if (std::min(distance, 360 - distance) <= 12) {
            return seat + 1;
        }
    }
    return 0;
}

bool isLight(QRgb pixel) {
    return qRed(pixel) >= 215 && qGreen(pixel) >= 215 && qBlue(pixel) >= 215;
}

// The board as a game shows it: turned counter-clockwise by a multiple of 90 degrees. The
// colours' shapes, drawn into the circles, are left out where the circles themselves are measured.
QImage turnedBoard(int rotation) {
    return BoardPicture(1.0, false).transformed(QTransform().rotate(-rotation));
}

struct Sized {
    std::string name;
    // Draws the picture at a resolution: device pixels to the picture pixel.
    std::function<QImage(double)> draw;
    int width;
    int height;
    bool opaque;
    // Icons are drawn at their own sizes only.
    bool dense = true;
};

std::vector<Sized> everyPicture() {
    std::vector<Sized> pictures{
        {"board", [](double r) { return BoardPicture(r); }, 550, 550, true},
        {"board without marks", [](double r) { return BoardPicture(r, false); }, 550, 550, true},
        {"moving pawn mask", MovingPawnMask, 30, 36, true},
        {"home pawn mask", HomePawnMask, 25, 25, true},
        {"die mask", DieMask, 35, 35, true},
        {"title", TitlePicture, 400, 400, true},
        {"win", WinPicture, 400, 400, true},
        {"other ending", OtherEndingPicture, 400, 400, true},
    };
    for (const int size : IconSizes) {
        pictures.push_back({"icon " + std::to_string(size),
                            [size](double) { return ProgramIcon(size); }, size, size, false,
                            false});
    }
    for (int colour = 1; colour <= 4; ++colour) {
        const std::string c = std::to_string(colour);
        pictures.push_back({"standing pawn " + c,
                            [colour](double r) { return StandingPawn(colour, r); }, 30, 30, false});
        pictures.push_back({"moving pawn " + c,
                            [colour](double r) { return MovingPawn(colour, r); }, 30, 36, false});
        pictures.push_back(
            {"home pawn " + c, [colour](double r) { return HomePawn(colour, r); }, 25, 25, false});
    }
    for (int pips = 1; pips <= 6; ++pips) {
        pictures.push_back({"die " + std::to_string(pips),
                            [pips](double r) { return DieFace(pips, r); }, 35, 35, false});
    }
    for (int digit = 1; digit <= 3; ++digit) {
        pictures.push_back({"digit " + std::to_string(digit),
                            [digit](double r) { return PlaceDigit(digit, r); }, 30, 55, true});
    }
    return pictures;
}

int countPixels(const QImage& image, const std::function<bool(QRgb)>& test) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += test(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

TEST(ProgramArtTest, EveryPictureHasItsSizeFormatAndOpacityAtEveryResolution) {
    // Its own size, a magnified view, a dense screen and both.
    for (const double resolution : {1.0, 1.6, 2.0, 3.5}) {
        for (const Sized& picture : everyPicture()) {
            if (!picture.dense && resolution != 1.0) {
                continue;
            }
            SCOPED_TRACE(picture.name + " at " + std::to_string(resolution));
            const QImage image = picture.draw(resolution);
            EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
            // The same size in picture pixels, with the resolution's device pixels.
            EXPECT_EQ(image.devicePixelRatio(), resolution);
            ASSERT_EQ(image.size(),
                      QSize(static_cast<int>(std::lround(picture.width * resolution)),
                            static_cast<int>(std::lround(picture.height * resolution))));
            const int opaque = countPixels(image, [](QRgb p) { return qAlpha(p) == 255; });
            const int clear = countPixels(image, [](QRgb p) { return qAlpha(p) == 0; });
            if (picture.opaque) {
                EXPECT_EQ(opaque, image.width() * image.height());
            } else {
                EXPECT_GT(opaque, image.width() * image.height() / 3);
                EXPECT_GT(clear, 0);
            }
        }
    }
    EXPECT_EQ(BoardPicture().pixel(1, 1), qRgb(245, 198, 144));
    EXPECT_EQ(BoardPicture(2.0).pixel(1, 1), qRgb(245, 198, 144));
}

TEST(ProgramArtTest, HintGlowIsARingOfWarmLightWithAClearMiddleAndEdge) {
    for (const double resolution : {1.0, 2.0, 3.5}) {
        SCOPED_TRACE(resolution);
        const QImage glow = HintGlow(resolution);
        EXPECT_EQ(glow.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(glow.devicePixelRatio(), resolution);
        ASSERT_EQ(glow.size(), QSize(static_cast<int>(std::lround(50 * resolution)),
                                     static_cast<int>(std::lround(50 * resolution))));
        const auto at = [&](double x, double y) {
            return glow.pixel(static_cast<int>(x * resolution), static_cast<int>(y * resolution));
        };
        // Clear at the corners, nearly so at the centre, where the pawn stands over it.
        EXPECT_EQ(qAlpha(at(0, 0)), 0);
        EXPECT_EQ(qAlpha(at(49, 49)), 0);
        EXPECT_LT(qAlpha(at(25, 25)), 16);
        // Bright and warm just outside a standing pawn's rim, on every side.
        for (const auto& [x, y] : {std::pair{25.0, 8.0}, std::pair{25.0, 42.0},
                                   std::pair{8.0, 25.0}, std::pair{42.0, 25.0}}) {
            const QRgb ring = at(x, y);
            EXPECT_GT(qAlpha(ring), 200) << x << "," << y;
            EXPECT_GE(qRed(ring), qBlue(ring)) << x << "," << y;
        }
    }
}

TEST(ProgramArtTest, DensePicturesShowTheSameAsTheirOwnSize) {
    // Shrunk back to its own size, a picture drawn with four times the pixels looks the same.
    // Masks are cut at full opacity, so their edges move by a device pixel; they are checked
    // against their pictures instead.
    for (const Sized& picture : everyPicture()) {
        if (!picture.dense || picture.name.find("mask") != std::string::npos) {
            continue;
        }
        SCOPED_TRACE(picture.name);
        const QImage own = picture.draw(1.0).convertToFormat(QImage::Format_ARGB32);
        const QImage shrunk =
            picture.draw(2.0)
                .scaled(own.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32);
        double difference = 0;
        for (int y = 0; y < own.height(); ++y) {
            for (int x = 0; x < own.width(); ++x) {
                const QRgb a = own.pixel(x, y);
                const QRgb b = shrunk.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
            }
        }
        EXPECT_LT(difference / (4.0 * own.width() * own.height()), 12.0);
    }
}

TEST(ProgramArtTest, StandingAndMovingPawnsHaveHardEdgesAndTheirColour) {
    for (int colour = 1; colour <= 4; ++colour) {
        SCOPED_TRACE(colour);
        for (const QImage& pawn : {StandingPawn(colour), MovingPawn(colour),
                                   StandingPawn(colour, 2.0), MovingPawn(colour, 2.0)}) {
            EXPECT_EQ(countPixels(pawn, [](QRgb p) { return qAlpha(p) != 0 && qAlpha(p) != 255; }),
                      0);
        }
        const auto ofColour = [colour](QRgb p) { return seatOf(p) == colour; };
        const auto ofOthers = [colour](QRgb p) { return seatOf(p) != 0 && seatOf(p) != colour; };
        for (const QImage& pawn : {StandingPawn(colour), MovingPawn(colour), HomePawn(colour)}) {
            EXPECT_GT(countPixels(pawn, ofColour), pawn.width() * pawn.height() / 3);
            EXPECT_EQ(countPixels(pawn, ofOthers), 0);
        }
        // The trail lies above the pawn, which fills the lower 30 by 30.
        const QImage moving = MovingPawn(colour);
        EXPECT_EQ(seatOf(moving.pixel(4, 21)), colour);
        EXPECT_EQ(seatOf(moving.pixel(15, 2)), 0);
        EXPECT_EQ(qAlpha(moving.pixel(15, 2)), 255);
    }
}

// A mask is white exactly where its picture is fully opaque and black everywhere else.
void expectMaskOf(const QImage& mask, const QImage& picture) {
    ASSERT_EQ(mask.size(), picture.size());
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const QRgb expected =
                qAlpha(picture.pixel(x, y)) == 255 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            ASSERT_EQ(mask.pixel(x, y), expected) << "at " << x << ", " << y;
        }
    }
}

TEST(ProgramArtTest, MasksMatchTheOpaquePixelsOfTheirPictures) {
    for (int colour = 1; colour <= 4; ++colour) {
        SCOPED_TRACE(colour);
        expectMaskOf(MovingPawnMask(), MovingPawn(colour));
        expectMaskOf(HomePawnMask(), HomePawn(colour));
        expectMaskOf(MovingPawnMask(2.0), MovingPawn(colour, 2.0));
        expectMaskOf(HomePawnMask(2.0), HomePawn(colour, 2.0));
    }
    for (int pips = 1; pips <= 6; ++pips) {
        SCOPED_TRACE(pips);
        expectMaskOf(DieMask(), DieFace(pips));
        expectMaskOf(DieMask(2.0), DieFace(pips, 2.0));
    }
}

TEST(ProgramArtTest, DieShadowRunsAlongTheRightAndBottomEdges) {
    const QImage mask = DieMask();
    std::vector<int> darkPips;
    for (int pips = 1; pips <= 6; ++pips) {
        SCOPED_TRACE(pips);
        const QImage die = DieFace(pips);
        int right = 0;
        int bottom = 0;
        for (int y = 0; y < die.height(); ++y) {
            for (int x = 0; x < die.width(); ++x) {
                const int alpha = qAlpha(die.pixel(x, y));
                if (alpha == 0 || alpha == 255) {
                    continue;
                }
                EXPECT_EQ(mask.pixel(x, y), qRgb(0, 0, 0));
                EXPECT_TRUE(x >= 28 || y >= 28) << "shadow at " << x << ", " << y;
                right += x >= 31 && y < 28 ? 1 : 0;
                bottom += y >= 31 && x < 28 ? 1 : 0;
            }
        }
        EXPECT_GT(right, 40);
        EXPECT_GT(bottom, 40);
        darkPips.push_back(
            countPixels(die, [](QRgb p) { return qAlpha(p) == 255 && qGray(p) < 100; }));
    }
    // Every added pip adds ink.
    for (std::size_t pips = 2; pips < darkPips.size(); ++pips) {
        EXPECT_GT(darkPips[pips], darkPips[pips - 1]) << pips + 1 << " pips";
    }
}

TEST(ProgramArtTest, DigitsAreDarkInkInsideABorderOfTheBackground) {
    std::vector<QImage> digits;
    for (int digit = 1; digit <= 3; ++digit) {
        SCOPED_TRACE(digit);
        const QImage image = PlaceDigit(digit);
        for (int x = 0; x < image.width(); ++x) {
            for (const int y : {0, 1, image.height() - 2, image.height() - 1}) {
                EXPECT_EQ(image.pixel(x, y), Background) << x << ", " << y;
            }
        }
        for (int y = 0; y < image.height(); ++y) {
            for (const int x : {0, image.width() - 1}) {
                EXPECT_EQ(image.pixel(x, y), Background) << x << ", " << y;
            }
        }
        EXPECT_GT(countPixels(image, [](QRgb p) { return qGray(p) < 80; }), 150);
        digits.push_back(image);
    }
    EXPECT_NE(digits[0], digits[1]);
    EXPECT_NE(digits[1], digits[2]);
}

// Every yard place, home-row square and home slot of every colour lies on a light circle with
// the colour around it, and every start square shows the colour, for each turn of the board.
TEST(ProgramArtTest, BoardCirclesLieWhereTheGeometryPutsThem) {
    for (const int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        const QImage board = turnedBoard(rotation);
        BoardGeometry geometry;
        geometry.BuildBoardGeometry(rotation);
        const auto at = [&board](double x, double y) {
            return board.pixel(static_cast<int>(x), static_cast<int>(y));
        };
        for (int colour = 1; colour <= 4; ++colour) {
            SCOPED_TRACE(colour);
            const auto c = static_cast<std::size_t>(colour);
            double middleX = 0.0;
            double middleY = 0.0;
            for (std::size_t pawn = 1; pawn <= 4; ++pawn) {
                const BoardPoint place = geometry.YardSpots[c][pawn];
                EXPECT_TRUE(isLight(at(place.x + 15, place.y + 15))) << "yard place " << pawn;
                middleX += (place.x + 15) / 4.0;
                middleY += (place.y + 15) / 4.0;
            }
            EXPECT_EQ(seatOf(at(middleX, middleY)), colour) << "between the yard places";
            for (std::size_t square = 1; square <= 5; ++square) {
                const TrackSpot spot = geometry.HomeRowSpots[c][square];
                EXPECT_TRUE(isLight(at(spot.x + 15, spot.y + 15))) << "home row " << square;
                for (const int dx : {-12, 12}) {
                    for (const int dy : {-12, 12}) {
                        EXPECT_EQ(seatOf(at(spot.x + 15 + dx, spot.y + 15 + dy)), colour)
                            << "beside home row " << square;
                    }
                }
            }
            for (std::size_t slot = 1; slot <= 4; ++slot) {
                const TrackSpot spot = geometry.HomeSpots[c][slot];
                EXPECT_TRUE(isLight(at(spot.x + 12.5, spot.y + 12.5))) << "home slot " << slot;
            }
            const TrackSpot side = geometry.HomeSpots[c][2];
            const TrackSpot inner = geometry.HomeSpots[c][3];
            EXPECT_EQ(seatOf(at((side.x + inner.x) / 2.0 + 12.5, (side.y + inner.y) / 2.0 + 12.5)),
                      colour)
                << "between the home slots";
            const TrackSpot start =
                geometry.TrackSpots[static_cast<std::size_t>(geometry.StartSquare[c])];
            EXPECT_EQ(seatOf(at(start.x + 15, start.y + 15)), colour) << "start square";
        }
        // Plain track squares are white around their middle.
        for (std::size_t square = 1; square <= 56; ++square) {
            if (square % 14 == 1) {
                continue;
            }
            const TrackSpot spot = geometry.TrackSpots[square];
            EXPECT_TRUE(isLight(at(spot.x + 15, spot.y + 15))) << "square " << square;
        }
    }
}

// The middle of the light disc at a point: the centroid of the light pixels joined to the one
// under the point, within `reach` pixels of it, with pixel middles at half pixels.
QPointF lightDiscMiddle(const QImage& image, QPointF point, int reach) {
    const QPoint start(static_cast<int>(point.x()), static_cast<int>(point.y()));
    std::vector<QPoint> open{start};
    std::vector<bool> seen(static_cast<std::size_t>(image.width() * image.height()), false);
    QPointF sum;
    int count = 0;
    while (!open.empty()) {
        const QPoint pixel = open.back();
        open.pop_back();
        const auto index = static_cast<std::size_t>(pixel.y() * image.width() + pixel.x());
        if (!image.rect().contains(pixel) || seen[index] ||
            std::max(std::abs(pixel.x() - start.x()), std::abs(pixel.y() - start.y())) > reach ||
            !isLight(image.pixel(pixel))) {
            continue;
        }
        seen[index] = true;
        sum += QPointF(pixel.x() + 0.5, pixel.y() + 0.5);
        ++count;
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            open.push_back(pixel + step);
        }
    }
    return count == 0 ? QPointF(-1000.0, -1000.0) : sum / count;
}

// The circles under the yard places, home-row squares and home slots have their middles where
// a pawn sprite put at the table's point has its middle. The seats' home rows and home slots
// differ by a few pixels in the tables, so on a turned board a home-row circle may lie up to two
// pixels off; on the unturned board every circle is within one.
TEST(ProgramArtTest, BoardCirclesAreCentredUnderThePawns) {
    struct Circle {
        const char* what;
        QPointF pawnMiddle;
        int reach;
        double tolerance;
    };
    for (const int rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        const QImage board = turnedBoard(rotation);
        BoardGeometry geometry;
        geometry.BuildBoardGeometry(rotation);
        const double homeRowTolerance = rotation == 0 ? 1.0 : 2.0;
        std::vector<Circle> circles;
        for (std::size_t c = 1; c <= 4; ++c) {
            for (std::size_t n = 1; n <= 4; ++n) {
                const BoardPoint yard = geometry.YardSpots[c][n];
                circles.push_back({"yard", QPointF(yard.x + 15.0, yard.y + 15.0), 20, 1.0});
                const TrackSpot slot = geometry.HomeSpots[c][n];
                circles.push_back({"home slot", QPointF(slot.x + 12.5, slot.y + 12.5), 12, 1.0});
            }
            for (std::size_t square = 1; square <= 5; ++square) {
                const TrackSpot spot = geometry.HomeRowSpots[c][square];
                circles.push_back(
                    {"home row", QPointF(spot.x + 15.0, spot.y + 15.0), 20, homeRowTolerance});
            }
        }
        for (const Circle& circle : circles) {
            const QPointF middle = lightDiscMiddle(board, circle.pawnMiddle, circle.reach);
            const QPointF off = middle - circle.pawnMiddle;
            EXPECT_TRUE(std::abs(off.x()) <= circle.tolerance &&
                        std::abs(off.y()) <= circle.tolerance)
                << circle.what << " for a pawn middle at " << circle.pawnMiddle.x() << ","
                << circle.pawnMiddle.y() << " has its middle at " << middle.x() << ","
                << middle.y();
        }
    }
}

// Turned a quarter turn, the board shows the same picture with each seat's colour moved on to
// the next seat, but for the yards: each lies under its own colour's pawns, and the tables put
// the seats' yards several pixels apart, so the yards are left out. Anti-aliased edges may
// differ by a pixel, so a pixel matches when one of its neighbours in the turned board does, and
// the mixed pixels within two of the edges between colours and neutral parts are left out.
TEST(ProgramArtTest, BoardLooksTheSameFromEverySide) {
    const QImage board = BoardPicture();
    const QImage turned = turnedBoard(90);
    // Within reach of a yard's middle, in the board or in the turned board.
    std::vector<QPointF> yards;
    for (const int rotation : {0, 90}) {
        BoardGeometry geometry;
        geometry.BuildBoardGeometry(rotation);
        for (std::size_t c = 1; c <= 4; ++c) {
            QPointF middle;
            for (std::size_t n = 1; n <= 4; ++n) {
                const BoardPoint place = geometry.YardSpots[c][n];
                middle += QPointF(place.x + 15.0, place.y + 15.0) / 4.0;
            }
            yards.push_back(middle);
        }
    }
    const auto inYard = [&yards](int x, int y) {
        return std::any_of(yards.begin(), yards.end(), [x, y](QPointF middle) {
            const QPointF off = QPointF(x + 0.5, y + 0.5) - middle;
            return QPointF::dotProduct(off, off) < 80.0 * 80.0;
        });
    };
    // Whether any pixel within two of this one is of a seat colour other than the given one.
    const auto nearOther = [](const QImage& image, int x, int y, int seat) {
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int near = seatOf(image.pixel(x + dx, y + dy));
                if (near != seat && (near != 0 || seat != 0)) {
                    return true;
                }
            }
        }
        return false;
    };
    const auto matches = [](QRgb here, QRgb there) {
        const int seat = seatOf(here);
        if (seat != 0) {
            // Seat s's colour before the turn is where the seat before it was.
            return seatOf(there) == (seat + 2) % 4 + 1;
        }
        const int difference =
            std::max({std::abs(qRed(here) - qRed(there)), std::abs(qGreen(here) - qGreen(there)),
                      std::abs(qBlue(here) - qBlue(there))});
        return seatOf(there) == 0 && difference <= 16;
    };
    int compared = 0;
    int mismatches = 0;
    for (int y = 2; y < board.height() - 2; ++y) {
        for (int x = 2; x < board.width() - 2; ++x) {
            const QRgb here = board.pixel(x, y);
            const int seat = seatOf(here);
            if (inYard(x, y) || nearOther(board, x, y, seat) ||
                nearOther(turned, x, y, seat == 0 ? 0 : (seat + 2) % 4 + 1)) {
                continue;
            }
            ++compared;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    found = matches(here, turned.pixel(x + dx, y + dy));
                }
            }
            mismatches += found ? 0 : 1;
        }
    }
    EXPECT_GT(compared, 550 * 550 * 6 / 10);
    EXPECT_LT(mismatches, 20);
}

} // namespace
} // namespace pulograd::art

// The lettering of the title and ending pictures needs the application's font support. The
// application starts only when tests run, not when they are listed.
class GuiEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { application_ = std::make_unique<QGuiApplication>(argc_, argv_); }
    void TearDown() override { application_.reset(); }

  private:
    int argc_ = 1;
    char name_[14] = "pulograd-art";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> application_;
};

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);
    return RUN_ALL_TESTS();
}

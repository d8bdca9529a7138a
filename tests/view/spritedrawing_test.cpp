#include "tests/view/testpictures.h"
#include "view/spritedrawing.h"

#include <cmath>
#include <gtest/gtest.h>

namespace pulograd::testing {
namespace {

SpriteLayer LayerWith(QImage image, std::int32_t left = 0, std::int32_t top = 0) {
    SpriteLayer layer;
    layer.SetImage(std::move(image));
    PlaceSprite(layer, {left, top});
    return layer;
}

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(34.5), 34);
    EXPECT_EQ(RoundHalfEven(35.5), 36);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
    EXPECT_EQ(RoundHalfEven(2.4), 2);
    EXPECT_EQ(RoundHalfEven(2.6), 3);
}

TEST(TurnSpriteTest, BoundsFollowTheTurnedCornersAndKeepTheCentreInPlace) {
    struct Case {
        int width;
        int height;
        std::int32_t angle;
        double centre;
        QRect expected; // the new location for a sprite that stood at (100, 200)
    };
    const Case cases[] = {
        // The source rectangle runs to width - 1, so a 35 wide picture comes out 34 wide at 0.
        {35, 35, 0, 18.0, QRect(100, 200, 34, 34)},
        {30, 36, 90, 18.0, QRect(100, 206, 36, 30)},
        {30, 36, 180, 18.0, QRect(106, 200, 30, 36)},
        {30, 36, 270, 18.0, QRect(100, 200, 36, 30)},
        {35, 35, 45, 18.0, QRect(92, 193, 49, 50)},
        {550, 550, 90, 274.5, QRect(100, 200, 550, 550)},
        {550, 550, 25, 274.5, QRect(9, 109, 731, 731)},
    };
    // A picture drawn with more pixels to the board pixel lands on the same board pixels and
    // keeps its density.
    for (const double density : {1.0, 2.0, 2.5}) {
        for (const Case& c : cases) {
            QImage picture =
                Filled(static_cast<int>(std::lround(c.width * density)),
                       static_cast<int>(std::lround(c.height * density)), qRgb(200, 10, 10));
            picture.setDevicePixelRatio(density);
            SpriteLayer layer = LayerWith(picture, 100, 200);
            TurnSprite(layer, c.angle, 0, c.centre, c.centre, true);
            const QRect location(layer.left, layer.top, layer.right - layer.left,
                                 layer.bottom - layer.top);
            EXPECT_EQ(location, c.expected)
                << c.width << "x" << c.height << " by " << c.angle << " at " << density;
            EXPECT_EQ(layer.image.devicePixelRatio(), density);
            EXPECT_EQ(layer.image.size(),
                      QSize(static_cast<int>(std::lround(c.expected.width() * density)),
                            static_cast<int>(std::lround(c.expected.height() * density))));
            EXPECT_EQ(layer.drawMode, DrawMode::Blend);
            EXPECT_EQ(layer.filter, StretchFilter::Linear);
            EXPECT_EQ(layer.masterAlpha, 255u);
        }
    }
}

TEST(TurnSpriteTest, AQuarterTurnAboutTheMiddleMovesEveryPixelAtAnyDensity) {
    // A pixel right of the middle goes above it, one below goes right, at every density.
    for (const int density : {1, 2, 3}) {
        const int side = 550 * density;
        QImage picture = Filled(side, side, qRgb(255, 255, 255));
        picture.setDevicePixelRatio(density);
        picture.setPixel(side - 3, side / 2, qRgb(255, 0, 0));
        picture.setPixel(side / 2, side - 3, qRgb(0, 0, 255));
        for (const std::int32_t angle : {90, 180, 270}) {
            SCOPED_TRACE(std::to_string(angle) + " at " + std::to_string(density));
            SpriteLayer layer = LayerWith(picture, 0, 0);
            TurnSprite(layer, angle, qRgb(1, 2, 3), 274.5, 274.5, false);
            EXPECT_EQ(QRect(layer.left, layer.top, layer.right, layer.bottom),
                      QRect(0, 0, 550, 550));
            ASSERT_EQ(layer.image.size(), picture.size());
            EXPECT_EQ(layer.image.devicePixelRatio(), density);
            const QPoint red = angle == 90    ? QPoint(side / 2, 2)
                               : angle == 180 ? QPoint(2, side / 2 - 1)
                                              : QPoint(side / 2 - 1, side - 3);
            EXPECT_EQ(layer.image.pixel(red), qRgb(255, 0, 0));
        }
    }
}

TEST(TurnSpriteTest, TurnsCounterClockwiseAndFillsWhatNothingCovers) {
    // A white picture with one red pixel right of the centre: a quarter turn brings it above.
    // (Its last row and column fall outside the turned bounds, as for any odd size.)
    QImage picture = Filled(21, 21, qRgb(255, 255, 255));
    picture.setPixel(15, 10, qRgb(255, 0, 0));
    SpriteLayer layer = LayerWith(picture);
    TurnSprite(layer, 90, 0, 10, 10, false);
    ASSERT_EQ(layer.image.size(), QSize(20, 20));
    EXPECT_EQ(layer.image.pixel(10, 5), qRgb(255, 0, 0));
    EXPECT_EQ(layer.image.pixel(15, 10), qRgb(255, 255, 255));

    // A tilted picture leaves its corners to the fill: opaque black for 0, else the colour given.
    SpriteLayer tilted = LayerWith(Filled(35, 35, qRgb(255, 255, 255)));
    TurnSprite(tilted, 45, 0, 18, 18, true);
    EXPECT_EQ(tilted.image.pixel(0, 0), qRgba(0, 0, 0, 255));
    SpriteLayer board = LayerWith(Filled(550, 550, qRgb(255, 255, 255)));
    TurnSprite(board, 25, qRgb(245, 198, 144), 274.5, 274.5, false);
    EXPECT_EQ(board.image.pixel(1, 1), qRgb(245, 198, 144));
    EXPECT_EQ(board.image.pixel(board.image.width() / 2, board.image.height() / 2),
              qRgb(255, 255, 255));
}

TEST(AlphaFromMaskTest, AlphaIsTheMasksIntensityAndColourStays) {
    QImage image = Filled(4, 1, qRgb(200, 100, 50));
    QImage mask(4, 1, QImage::Format_ARGB32_Premultiplied);
    mask.setPixel(0, 0, qRgb(255, 255, 255));
    mask.setPixel(1, 0, qRgb(0, 0, 0));
    mask.setPixel(2, 0, qRgb(128, 128, 128));
    mask.setPixel(3, 0, qRgb(255, 0, 0)); // 61 * 255 / 256
    AlphaFromMask(image, mask);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(2, 0)), 128);
    EXPECT_EQ(qAlpha(image.pixel(3, 0)), 60);
    // The colour is unchanged where anything of it shows.
    EXPECT_NEAR(qRed(qUnpremultiply(image.pixel(2, 0))), 200, 2);
    EXPECT_NEAR(qGreen(qUnpremultiply(image.pixel(3, 0))), 100, 3);
}

} // namespace
} // namespace pulograd::testing

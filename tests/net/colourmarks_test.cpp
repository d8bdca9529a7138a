/*
 * Checks the marks drawn by ColourMark: each of the four seats gets a 16 by 16 image whose average
 * strong colour falls in that seat's hue range, and NoColour gets one that is clear throughout.
 * Dominant reduces a mark to a single colour, and the test compares that colour's hue with the
 * range.
 */
#include "net/windows/colourmarks.h"

#include <QColor>
#include <gtest/gtest.h>

namespace pulograd::testing {
namespace {

// The colour the mark shows most, among its clearly coloured opaque pixels.
QColor Dominant(const QImage& mark) {
    long red = 0;
    long green = 0;
    long blue = 0;
    long count = 0;
    for (int y = 0; y < mark.height(); ++y) {
        for (int x = 0; x < mark.width(); ++x) {
            const QColor pixel = mark.pixelColor(x, y);
            // Half-clear edge pixels and pale or grey ones are left out, as they would pull the
            // average away from the mark's own hue.
            if (pixel.alpha() == 255 && pixel.hsvSaturation() > 128) {
                red += pixel.red();
                green += pixel.green();
                blue += pixel.blue();
                ++count;
            }
        }
    }
    return count == 0 ? QColor() : QColor(int(red / count), int(green / count), int(blue / count));
}

TEST(ColourMarksTest, EachSeatHasAMarkInItsOwnHueAndTheOnlookerABlankOne) {
    const struct {
        PlayerColour colour;
        int hueFrom;
        int hueTo;
    } seats[] = {{Red, -15, 15}, {Yellow, 45, 70}, {Green, 100, 140}, {Blue, 220, 250}};
    for (const auto& seat : seats) {
        const QImage mark = ColourMark(seat.colour);
        ASSERT_EQ(mark.size(), QSize(16, 16));
        const QColor dominant = Dominant(mark);
        ASSERT_TRUE(dominant.isValid()) << seat.colour;
        int hue = dominant.hsvHue();
        // Red lies on both sides of 0 on the hue circle, so 350 becomes -10 and fits the range
        // from -15 to 15.
        hue = hue > 300 ? hue - 360 : hue;
        EXPECT_GE(hue, seat.hueFrom) << seat.colour;
        EXPECT_LE(hue, seat.hueTo) << seat.colour;
        // A round mark: clear corners, an opaque middle.
        EXPECT_EQ(mark.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(mark.pixelColor(15, 15).alpha(), 0);
        EXPECT_EQ(mark.pixelColor(8, 8).alpha(), 255);
    }
    const QImage blank = ColourMark(NoColour);
    ASSERT_EQ(blank.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(blank.pixelColor(x, y).alpha(), 0);
        }
    }
}

} // namespace
} // namespace pulograd::testing

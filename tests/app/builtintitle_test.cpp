#include "app/builtintitle.h"
#include "view/art/programart.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace pulograd::testing {
namespace {

// The largest difference of any channel of any pixel.
int LargestDifference(const QImage& one, const QImage& other) {
    int largest = 0;
    for (int y = 0; y < one.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(one.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(other.constScanLine(y));
        for (int x = 0; x < one.width(); ++x) {
            largest = std::max(
                {largest, std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                 std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
        }
    }
    return largest;
}

// The title the program carries must be the one its own code draws: a build that carried pixels
// from older drawing code, or rows in the wrong order, would show another title on a first start.
TEST(BuiltInTitleTest, IsTheDrawnTitleAtTheUsualDensities) {
    for (const double density : {1.0, 2.0}) {
        SCOPED_TRACE(density);
        const std::optional<QImage> carried = BuiltInTitle(density);
        ASSERT_TRUE(carried.has_value());
        EXPECT_EQ(carried->deviceIndependentSize().toSize(), art::TitleSize);
        EXPECT_EQ(carried->devicePixelRatio(), density);
        const QImage drawn =
            art::TitlePicture(density).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(carried->size(), drawn.size());
        ASSERT_EQ(carried->format(), drawn.format());
        // The board under the title is laid in two layers when it is the first board a process
        // draws, as in the build's drawing, and in one afterwards: that rounds a few values
        // apart by up to two.
        EXPECT_LE(LargestDifference(*carried, drawn), 2);
    }
}

// Any other density is drawn for the screen at hand, never shown stretched from a carried one.
TEST(BuiltInTitleTest, IsNotCarriedForOtherDensities) {
    for (const double density : {1.25, 1.5, 3.0}) {
        SCOPED_TRACE(density);
        EXPECT_FALSE(BuiltInTitle(density).has_value());
    }
}

} // namespace
} // namespace pulograd::testing

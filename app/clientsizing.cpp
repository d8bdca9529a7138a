/*
 * Turns the size a resize asks for into a square client area, and derives the view's scale and
 * label fonts from its side.
 */
#include "app/clientsizing.h"

#include <algorithm>
#include <cmath>

namespace pulograd {

namespace {

constexpr std::int32_t BoardPixels = 550;

std::int32_t PointsAt(float scale, std::int32_t points) {
    return static_cast<std::int32_t>(std::nearbyint(static_cast<float>(points) * scale));
}

} // namespace

ClientSizing SizeClientArea(std::int32_t width, std::int32_t height, bool resizeAllowed) {
    ClientSizing sizing;
    if (!resizeAllowed) {
        return sizing;
    }
    // At least 1, so an empty window never gives a zero scale.
    const std::int32_t side = std::max(1, std::min(width, height));
    sizing.width = side;
    sizing.height = side;
    sizing.rescale = true;
    // A side of 825 gives 1.5, so the fonts become 18 and 15 points.
    sizing.scale = static_cast<float>(side) / BoardPixels;
    sizing.statusPoints = PointsAt(sizing.scale, 12);
    sizing.colourNamePoints = PointsAt(sizing.scale, 10);
    return sizing;
}

} // namespace pulograd

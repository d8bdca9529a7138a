#pragma once

#include <cstdint>

namespace pulograd {

// What a resize of the main window makes of its client area: square, the view scaled to it with
// the label fonts, once the window has been shown; 550 by 550 before that.
struct ClientSizing {
    std::int32_t width = 550;
    std::int32_t height = 550;
    bool rescale = false;
    float scale = 1.0f;
    std::int32_t statusPoints = 12;
    std::int32_t colourNamePoints = 10;
};

ClientSizing SizeClientArea(std::int32_t width, std::int32_t height, bool resizeAllowed);

} // namespace pulograd

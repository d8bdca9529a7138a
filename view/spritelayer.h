#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <cmath>
#include <cstdint>
#include <functional>

namespace pulograd {

enum class DrawMode { Opaque, Blend };

// A picture's size in board pixels. A picture drawn for a magnified view or a dense screen holds
// more device pixels than that: its device pixel ratio to the board pixel.
inline QSize BoardPixelSize(const QImage& image) {
    const double ratio = image.devicePixelRatio();
    return {static_cast<int>(std::lround(image.width() / ratio)),
            static_cast<int>(std::lround(image.height() / ratio))};
}
enum class StretchFilter { Nearest, Linear };

// A picture placed over the board: drawn in list order, stretched to its location, which is in
// board pixels and follows the view's scale.
struct SpriteLayer {
    // Presses reach the handler with the layer, the button and the point in board pixels.
    using PressHandler = std::function<void(SpriteLayer&, Qt::MouseButton, QPointF)>;

    QImage image; // premultiplied ARGB32, at any device pixel ratio
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    DrawMode drawMode = DrawMode::Opaque;
    StretchFilter filter = StretchFilter::Nearest;
    // With blend: 0 draws nothing, 1 to 254 scale every pixel's alpha, 255 and up draw it whole.
    std::uint32_t masterAlpha = 255;
    bool visible = true;
    bool mouseEvents = false;
    // A press counts only where the picture under the point is not fully transparent.
    bool pixelHitTest = false;
    PressHandler onPress;
    std::int32_t tag = 0;
    // Turned as it is painted, by whole degrees counter-clockwise on the screen about a point in
    // board pixels (on pixel edges, as Qt counts them); its picture stays as it is.
    std::int32_t paintedTurn = 0;
    QPointF paintedTurnCentre;

    // A new picture comes with its own opacity, full.
    void SetImage(QImage picture) {
        image = std::move(picture);
        masterAlpha = 255;
    }
    void SetLocation(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
};

} // namespace pulograd

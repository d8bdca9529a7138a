#include "view/spriteview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace pulograd {

namespace {

// Draws a sprite's picture over its location. A picture drawn for the device pixels its location
// covers is copied pixel for pixel, its corner on the nearest device pixel: nothing is resampled,
// so it stays sharp and the copy is quick. Any other picture is stretched to its location, and a
// turned sprite is turned by the painter, so no frame of a turn needs a picture of its own.
void PaintLayer(QPainter& painter, const SpriteLayer& layer, bool stretchQuickly) {
    const QRectF target(layer.left, layer.top, layer.right - layer.left, layer.bottom - layer.top);
    const QImage& image = layer.image;
    if (layer.paintedTurn != 0) {
        painter.save();
        painter.translate(layer.paintedTurnCentre);
        painter.rotate(-layer.paintedTurn);
        painter.translate(-layer.paintedTurnCentre);
        painter.drawImage(target, image);
        painter.restore();
        return;
    }
    // The world transform and the device's pixel ratio, not the device transform: a widget painted
    // into its window's backing store has its place in the window in the device transform, and
    // the painter adds that place again to whatever is drawn.
    const QTransform world = painter.worldTransform();
    const double ratio = painter.device()->devicePixelRatio();
    const bool pixelForPixel =
        world.type() <= QTransform::TxScale &&
        std::abs(target.width() * world.m11() * ratio - image.width()) < 1.0 &&
        std::abs(target.height() * world.m22() * ratio - image.height()) < 1.0;
    if (!pixelForPixel) {
        if (stretchQuickly) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        }
        painter.drawImage(target, image);
        return;
    }
    // A target of exactly the picture's device pixels: the picture itself is drawn, never a copy
    // carrying the device's pixel ratio.
    const QPointF corner = world.map(target.topLeft()) * ratio;
    painter.setWorldTransform(QTransform());
    painter.drawImage(
        QRectF(QPointF(std::round(corner.x()) / ratio, std::round(corner.y()) / ratio),
               QSizeF(image.size()) / ratio),
        image);
    painter.setWorldTransform(world);
}

void PaintLayers(QPainter& painter, const QImage& base,
                 const std::vector<std::unique_ptr<SpriteLayer>>& layers, double scale,
                 bool stretchQuickly) {
    painter.scale(scale, scale);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), base);
    for (const auto& layer : layers) {
        if (!layer->visible || layer->image.isNull()) {
            continue;
        }
        if (layer->drawMode == DrawMode::Blend) {
            if (layer->masterAlpha == 0) {
                continue;
            }
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.setOpacity(layer->masterAlpha >= 255 ? 1.0 : layer->masterAlpha / 255.0);
        } else {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.setOpacity(1.0);
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform,
                              layer->filter == StretchFilter::Linear);
        PaintLayer(painter, *layer, stretchQuickly);
    }
}

} // namespace

SpriteView::SpriteView(QWidget* parent) : QWidget(parent) {
    // Qt then skips erasing the background, so paintEvent has to fill the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
}

SpriteView::~SpriteView() = default;

SpriteLayer* SpriteView::CreateLayer() {
    layers_.push_back(std::make_unique<SpriteLayer>());
    return layers_.back().get();
}

SpriteLayer* SpriteView::CreateLayerAbove(const SpriteLayer* below) {
    const auto at = std::find_if(layers_.begin(), layers_.end(),
                                 [below](const auto& held) { return held.get() == below; });
    const auto inserted =
        layers_.insert(at == layers_.end() ? at : std::next(at), std::make_unique<SpriteLayer>());
    return inserted->get();
}

void SpriteView::FreeLayer(SpriteLayer* layer) {
    std::erase_if(layers_, [layer](const auto& held) { return held.get() == layer; });
    update();
}

void SpriteView::MoveToTop(SpriteLayer* layer) {
    const auto at = std::find_if(layers_.begin(), layers_.end(),
                                 [layer](const auto& held) { return held.get() == layer; });
    if (at != layers_.end()) {
        // Moving B in A, B, C, D gives A, C, D, B; the others keep their order.
        std::rotate(at, std::next(at), layers_.end());
    }
}

void SpriteView::SetScale(double scale) {
    if (scale == scale_) {
        return;
    }
    scale_ = scale;
    update();
}

double SpriteView::Resolution() const {
    return std::max(1.0, scale_ * devicePixelRatioF());
}

void SpriteView::RepaintNow() {
    // Unlike update(), which only queues a paint, this paints before returning.
    repaint();
}

void SpriteView::Compose(QImage& frame) const {
    QPainter painter(&frame);
    PaintLayers(painter, base_, layers_, scale_, stretchQuickly_);
}

void SpriteView::paintEvent(QPaintEvent*) {
    if (const double resolution = Resolution(); resolution != paintedResolution_) {
        paintedResolution_ = resolution;
        if (onResolutionChange) {
            onResolutionChange(resolution);
        }
    }
    QPainter painter(this);
    // Only what the base picture leaves uncovered: a window that has just grown has fresh memory
    // behind it, and every pass over all of it costs.
    const QRect covered(0, 0, static_cast<int>(base_.width() * scale_),
                        static_cast<int>(base_.height() * scale_));
    const QColor margin = base_.isNull() ? QColor(Qt::black) : base_.pixelColor(0, 0);
    for (const QRect& uncovered : QRegion(rect()).subtracted(covered)) {
        painter.fillRect(uncovered, margin);
    }
    PaintLayers(painter, base_, layers_, scale_, stretchQuickly_);
}

bool SpriteView::Hits(const SpriteLayer& layer, QPointF point) {
    const double width = layer.right - layer.left;
    const double height = layer.bottom - layer.top;
    const double x = point.x() - layer.left;
    const double y = point.y() - layer.top;
    // The right and bottom edges lie outside, and empty locations leave here before the divisions
    // below.
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x >= width || y >= height) {
        return false;
    }
    if (!layer.pixelHitTest) {
        return true;
    }
    if (layer.image.isNull()) {
        return false;
    }
    // Scales the point to picture pixels: x 10.5 in a sprite 40 wide with an 80-pixel picture
    // gives column 21.
    const int px =
        std::min(static_cast<int>(x * layer.image.width() / width), layer.image.width() - 1);
    const int py =
        std::min(static_cast<int>(y * layer.image.height() / height), layer.image.height() - 1);
    return qAlpha(layer.image.pixel(px, py)) != 0;
}

SpriteLayer* SpriteView::LayerAt(QPointF point) const {
    // The last sprite is drawn on top, so the search starts there; a miss falls through to the
    // sprites below.
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        const SpriteLayer& layer = **it;
        if (layer.visible && layer.mouseEvents && Hits(layer, point)) {
            return it->get();
        }
    }
    return nullptr;
}

QPointF SpriteView::ToBoard(QPointF widgetPoint) const {
    return widgetPoint / (scale_ > 0 ? scale_ : 1.0);
}

void SpriteView::mousePressEvent(QMouseEvent* event) {
    const QPointF point = ToBoard(event->position());
    pressed_ = true;
    if (SpriteLayer* layer = LayerAt(point); layer && layer->onPress) {
        // The handler may free sprites; it gets its own copy of what it needs.
        const SpriteLayer::PressHandler handler = layer->onPress;
        handler(*layer, event->button(), point);
    }
    // Runs even when a sprite took the press; the layer may be gone by now, so it is not used
    // here.
    if (onMouseDown) {
        onMouseDown(event->button(), event->buttons() | event->button(), point);
    }
}

void SpriteView::mouseReleaseEvent(QMouseEvent* event) {
    // One flag serves every button: with two held, only the first release can click, and a release
    // outside the view uses up the press.
    const bool clicked = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (clicked && onClick) {
        onClick(event->button(), ToBoard(event->position()));
    }
}

void SpriteView::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove) {
        onMouseMove(ToBoard(event->position()));
    }
}

} // namespace pulograd

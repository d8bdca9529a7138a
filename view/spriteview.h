#pragma once

#include "view/spritelayer.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace pulograd {

// The board view: a base picture and an ordered list of sprites over it, all magnified by one
// scale. The first sprite is drawn first; a new sprite goes on top.
class SpriteView : public QWidget {
  public:
    explicit SpriteView(QWidget* parent = nullptr);
    ~SpriteView() override;

    // Mouse input in board pixels, after any sprite's own press handler has run; a click comes
    // with the button whose release completed it.
    std::function<void(Qt::MouseButton, Qt::MouseButtons, QPointF)> onMouseDown;
    std::function<void(Qt::MouseButton, QPointF)> onClick;
    std::function<void(QPointF)> onMouseMove;
    // Called before a paint when the resolution has changed since the last paint, so that the
    // pictures can be drawn anew at the resolution they are shown.
    std::function<void(double resolution)> onResolutionChange;

    void SetBasePicture(QImage picture) { base_ = std::move(picture); }
    const QImage& BasePicture() const { return base_; }

    SpriteLayer* CreateLayer();
    // A new sprite drawn right after the given one, under every sprite above that.
    SpriteLayer* CreateLayerAbove(const SpriteLayer* below);
    void FreeLayer(SpriteLayer* layer);
    void MoveToTop(SpriteLayer* layer);
    const std::vector<std::unique_ptr<SpriteLayer>>& Layers() const { return layers_; }

    double Scale() const { return scale_; }
    void SetScale(double scale);
    // Device pixels to the board pixel on the screen: the scale times the screen's device pixel
    // ratio. Pictures are never drawn with fewer pixels than their own size, so at least 1.
    double Resolution() const;
    // While set, pictures that do not fit their place are stretched with the nearest pixel, which
    // is quicker: pictures drawn for the place are on their way.
    void SetStretchQuickly(bool quickly) { stretchQuickly_ = quickly; }
    bool StretchesQuickly() const { return stretchQuickly_; }
    // Paints at once, so that an animation frame reaches the screen before the next one.
    void RepaintNow();

    // The whole view as it would appear, into a picture of the size the scale gives it.
    void Compose(QImage& frame) const;
    // The topmost visible sprite with mouse events under a board point.
    SpriteLayer* LayerAt(QPointF point) const;
    static bool Hits(const SpriteLayer& layer, QPointF point);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QPointF ToBoard(QPointF widgetPoint) const;

    QImage base_;
    std::vector<std::unique_ptr<SpriteLayer>> layers_;
    double scale_ = 1.0;
    double paintedResolution_ = 1.0;
    bool pressed_ = false;
    bool stretchQuickly_ = false;
};

} // namespace pulograd

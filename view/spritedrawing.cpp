#include "view/spritedrawing.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>

namespace pulograd {

std::int32_t RoundHalfEven(double value) {
    return static_cast<std::int32_t>(std::nearbyint(value));
}

void PlaceSprite(SpriteLayer& sprite, BoardPoint point) {
    const QSize size = BoardPixelSize(sprite.image);
    sprite.SetLocation(point.x, point.y, point.x + size.width(), point.y + size.height());
}

void TurnSprite(SpriteLayer& sprite, std::int32_t angle, QRgb fill, double cx, double cy,
                bool linear) {
    const QImage& source = sprite.image;
    // Quarter turns are exact, so that their bounds never round the wrong way.
    const std::int32_t quarter = ((angle % 360) + 360) % 360;
    const double radians = angle * M_PI / 180.0;
    const double cosine =
        quarter % 90 != 0 ? std::cos(radians) : std::array{1.0, 0.0, -1.0, 0.0}[quarter / 90];
    const double sine =
        quarter % 90 != 0 ? std::sin(radians) : std::array{0.0, 1.0, 0.0, -1.0}[quarter / 90];
    // Pixel centres sit on whole coordinates; a vector pointing right turns to point up at 90.
    const auto turn = [&](double x, double y) {
        return QPointF(cx + (x - cx) * cosine + (y - cy) * sine,
                       cy - (x - cx) * sine + (y - cy) * cosine);
    };
    // The bounds are worked out in board pixels; the turned picture keeps the source's density.
    const QSize size = BoardPixelSize(source);
    const double lastX = size.width() - 1;
    const double lastY = size.height() - 1;
    const std::array<QPointF, 4> corners{turn(0, 0), turn(lastX, 0), turn(lastX, lastY),
                                         turn(0, lastY)};
    double minX = corners[0].x();
    double maxX = minX;
    double minY = corners[0].y();
    double maxY = minY;
    for (const QPointF& corner : corners) {
        minX = std::min(minX, corner.x());
        maxX = std::max(maxX, corner.x());
        minY = std::min(minY, corner.y());
        maxY = std::max(maxY, corner.y());
    }
    const std::int32_t left = RoundHalfEven(minX - 0.5);
    const std::int32_t right = RoundHalfEven(maxX + 0.5);
    const std::int32_t top = RoundHalfEven(minY - 0.5);
    const std::int32_t bottom = RoundHalfEven(maxY + 0.5);

    const double ratio = source.devicePixelRatio();
    // A square picture given a quarter turn about its middle keeps its bounds and every pixel:
    // the pixels are moved, not resampled, which is quick also for a large, dense board.
    const bool quarterAboutMiddle = quarter % 90 == 0 && size.width() == size.height() &&
                                    cx + 0.5 == size.width() / 2.0 &&
                                    cy + 0.5 == size.height() / 2.0 && left == 0 && top == 0 &&
                                    right == size.width() && bottom == size.height();
    QImage turned;
    if (quarterAboutMiddle) {
        turned = source.transformed(QTransform().rotate(-quarter))
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        turned.setDevicePixelRatio(ratio);
    } else {
        turned = QImage(static_cast<int>(std::lround((right - left) * ratio)),
                        static_cast<int>(std::lround((bottom - top) * ratio)),
                        QImage::Format_ARGB32_Premultiplied);
        turned.setDevicePixelRatio(ratio);
        turned.fill(qPremultiply(fill == 0 ? qRgba(0, 0, 0, 255) : fill));
        // Qt's pixels cover [k, k + 1); ours are centred on k, hence the half-pixel shifts.
        QTransform transform;
        transform.translate(0.5 - left, 0.5 - top);
        transform.translate(cx, cy);
        transform.rotate(-angle);
        transform.translate(-cx - 0.5, -cy - 0.5);
        QPainter painter(&turned);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, linear);
        painter.setTransform(transform);
        painter.drawImage(QPointF(0, 0), source);
    }
    const std::int32_t oldLeft = sprite.left;
    const std::int32_t oldTop = sprite.top;
    sprite.SetImage(std::move(turned));
    sprite.drawMode = DrawMode::Blend;
    sprite.SetLocation(oldLeft + left, oldTop + top, oldLeft + right, oldTop + bottom);
    sprite.filter = StretchFilter::Linear;
}

void AlphaFromMask(QImage& image, const QImage& mask) {
    if (image.size() != mask.size()) {
        return;
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage maskPixels = mask.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* maskRow = reinterpret_cast<const QRgb*>(maskPixels.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb m = maskRow[x];
            const int alpha = (61 * qRed(m) + 174 * qGreen(m) + 21 * qBlue(m)) / 256;
            const QRgb colour = qUnpremultiply(row[x]);
            row[x] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
        }
    }
}

} // namespace pulograd

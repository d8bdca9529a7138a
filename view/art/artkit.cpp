/*
 * Works out the colours, scaled canvases, shadows, hard edges and star outlines the pictures are
 * painted with. A canvas carries its resolution as the device pixel ratio, so painters on it work
 * in picture pixels, while the loops over scan lines work in device pixels. A shadow starts as
 * 8-bit coverage, is blurred there by row and column passes, and is tinted into a premultiplied
 * canvas at the end. The pixel loops read and write four-byte pixels directly, so the images
 * handed to them must be in a 32-bit format.
 */
#include "view/art/artkit.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace pulograd::art {

QColor seatColour(int colour) {
    static constexpr std::array<QRgb, 5> colours{
        qRgb(128, 128, 128), qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 128, 0), qRgb(0, 0, 255)};
    // The range is tested before the cast, so a negative number falls to entry 0 instead of
    // becoming a huge index.
    return QColor(colours[colour >= 1 && colour <= 4 ? static_cast<std::size_t>(colour) : 0]);
}

// Each channel, alpha included, moves by its signed difference: 200 towards 100 by 0.25 gives 175.
// Nothing clamps the amount, so it must stay within 0 to 1.
QColor mix(const QColor& from, const QColor& to, double amount) {
    const auto channel = [amount](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * amount));
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()), channel(from.alpha(), to.alpha()));
}

QColor lighter(const QColor& colour, double amount) {
    // White takes the colour's own alpha, so mixing changes the shade and leaves the transparency
    // alone.
    return mix(colour, QColor(255, 255, 255, colour.alpha()), amount);
}

QColor darker(const QColor& colour, double amount) {
    return mix(colour, QColor(0, 0, 0, colour.alpha()), amount);
}

QImage canvas(int width, int height, QColor fill, double resolution) {
    QImage image(static_cast<int>(std::lround(width * resolution)),
                 static_cast<int>(std::lround(height * resolution)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(resolution);
    image.fill(fill);
    return image;
}

double resolutionOf(const QPainter& painter) {
    return painter.device()->devicePixelRatio();
}

void prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A new painter has a thin black pen, which would outline every filled shape.
    painter.setPen(Qt::NoPen);
}

namespace {

// One box pass along every row, edges clamped.
void boxRows(QImage& coverage, int radius, std::vector<int>& line) {
    const int width = coverage.width();
    const int window = 2 * radius + 1;
    // Entry i holds pixel i - radius of the unblurred row. The one entry past the padding is read
    // only by the last slide of the window, after the last pixel is written, so its value never
    // shows.
    line.resize(static_cast<std::size_t>(width + 2 * radius + 1));
    for (int y = 0; y < coverage.height(); ++y) {
        std::uint8_t* row = coverage.scanLine(y);
        for (int i = 0; i < width + 2 * radius; ++i) {
            line[static_cast<std::size_t>(i)] = row[std::clamp(i - radius, 0, width - 1)];
        }
        int sum = 0;
        for (int i = 0; i < window; ++i) {
            sum += line[static_cast<std::size_t>(i)];
        }
        for (int x = 0; x < width; ++x) {
            // Half the window is added to round to nearest: with radius 1, a sum of 500 gives 501
            // / 3 = 167.
            row[x] = static_cast<std::uint8_t>((sum + window / 2) / window);
            sum += line[static_cast<std::size_t>(x + window)] - line[static_cast<std::size_t>(x)];
        }
    }
}

// One box pass down every column, a row at a time, edges clamped.
void boxColumns(QImage& coverage, int radius, std::vector<int>& sums) {
    // Rows already overwritten must still be subtracted with their old values, hence the copy.
    const QImage source = coverage.copy();
    const int width = coverage.width();
    const int height = coverage.height();
    const int window = 2 * radius + 1;
    const auto row = [&source, height](int y) {
        return source.constScanLine(std::clamp(y, 0, height - 1));
    };
    // Also clears what the row pass left in the shared buffer.
    sums.assign(static_cast<std::size_t>(width), 0);
    for (int y = -radius; y <= radius; ++y) {
        const std::uint8_t* values = row(y);
        for (int x = 0; x < width; ++x) {
            sums[static_cast<std::size_t>(x)] += values[x];
        }
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* target = coverage.scanLine(y);
        // Both rows prepare the sums for y + 1, after the target pixel has been written from the
        // current ones.
        const std::uint8_t* entering = row(y + radius + 1);
        const std::uint8_t* leaving = row(y - radius);
        for (int x = 0; x < width; ++x) {
            int& sum = sums[static_cast<std::size_t>(x)];
            target[x] = static_cast<std::uint8_t>((sum + window / 2) / window);
            sum += entering[x] - leaving[x];
        }
    }
}

} // namespace

void blur(QImage& coverage, int radius) {
    if (radius <= 0) {
        return;
    }
    std::vector<int> scratch;
    // Repeated box passes come close to a Gaussian blur, at a cost per pixel that does not grow
    // with the radius.
    for (int pass = 0; pass < 3; ++pass) {
        boxRows(coverage, radius, scratch);
        boxColumns(coverage, radius, scratch);
    }
}

QImage softShadow(QSize size, const QPainterPath& shape, const QColor& colour, int radius,
                  QPointF offset, double resolution) {
    return softShadow(size, QList<QPainterPath>{shape}, colour, radius, offset, resolution);
}

QImage softShadow(QSize size, const QList<QPainterPath>& shapes, const QColor& colour, int radius,
                  QPointF offset, double resolution) {
    QRectF bounds;
    for (const QPainterPath& shape : shapes) {
        bounds |= shape.boundingRect();
    }
    // Only the shapes' surroundings are blurred: three passes spread them by 3 * radius.
    const int reach = 3 * radius + 2;
    // With radius 3 the margin is 11 pixels: 9 for the spread and 2 to spare.
    const QRectF within =
        QRectF(bounds.translated(offset).toAlignedRect().adjusted(-reach, -reach, reach, reach))
            .intersected(QRectF(QPointF(0, 0), size));
    QImage shadow = canvas(size.width(), size.height(), Qt::transparent, resolution);
    // The same area in device pixels.
    const QRect area =
        QRectF(within.topLeft() * resolution, within.size() * resolution).toAlignedRect() &
        shadow.rect();
    // Shapes too far off the canvas leave it clear; returning here also keeps empty images from
    // the blur, whose clamping needs at least one pixel each way.
    if (area.isEmpty()) {
        return shadow;
    }
    QImage coverage(area.size(), QImage::Format_Alpha8);
    coverage.fill(0);
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::Antialiasing);
    // Points pass through these steps in reverse: offset, scale, then the area's corner. At
    // resolution 2 with offset (1, 1) and corner (4, 4), point (10, 10) lands on (18, 18).
    painter.translate(-QPointF(area.topLeft()));
    painter.scale(resolution, resolution);
    painter.translate(offset);
    for (const QPainterPath& shape : shapes) {
        // This format keeps only alpha, so black serves for any tint, and overlapping shapes stay
        // at full coverage instead of darkening.
        painter.fillPath(shape, Qt::black);
    }
    painter.end();
    blur(coverage, static_cast<int>(std::lround(radius * resolution)));
    const QRgb tint = colour.rgba();
    for (int y = 0; y < area.height(); ++y) {
        const std::uint8_t* source = coverage.constScanLine(y);
        auto* target = reinterpret_cast<QRgb*>(shadow.scanLine(y + area.top())) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            // The tint's own alpha scales the coverage: 128 under a tint of alpha 110 gives 55.
            const int alpha = source[x] * qAlpha(tint) / 255;
            target[x] = qPremultiply(qRgba(qRed(tint), qGreen(tint), qBlue(tint), alpha));
        }
    }
    return shadow;
}

void hardenEdges(QImage& image, int threshold, const QColor& matte) {
    const QRgb matteRgb = matte.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            // A threshold of 0 clears nothing, so even a fully clear pixel turns into solid matte.
            if (alpha < threshold) {
                line[x] = 0;
                continue;
            }
            const int rest = 255 - alpha;
            const auto over = [rest](int premultiplied, int back) {
                // The pixel is already multiplied by its alpha, so only the matte is weighted: red
                // 200 at alpha 200 over matte 245 gives 200 + 53 = 253.
                return std::min(255, premultiplied + (back * rest + 127) / 255);
            };
            line[x] = qRgb(over(qRed(pixel), qRed(matteRgb)), over(qGreen(pixel), qGreen(matteRgb)),
                           over(qBlue(pixel), qBlue(matteRgb)));
        }
    }
}

QImage opaqueMask(const QImage& image) {
    QImage mask(image.size(), QImage::Format_ARGB32_Premultiplied);
    mask.setDevicePixelRatio(image.devicePixelRatio());
    mask.fill(Qt::black);
    for (int y = 0; y < image.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* target = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Even alpha 254 counts as not opaque, so soft edges come out black unless hardened
            // first.
            if (qAlpha(source[x]) == 255) {
                target[x] = qRgb(255, 255, 255);
            }
        }
    }
    return mask;
}

QPainterPath star(QPointF centre, int points, double outer, double inner, double firstAngle) {
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        // Tips and dips alternate every 180 / points degrees, 22.5 for eight points; y grows
        // downwards, so rising angles run clockwise.
        const double angle = (firstAngle + 180.0 * i / points) * std::numbers::pi / 180.0;
        const double radius = i % 2 == 0 ? outer : inner;
        const QPointF corner = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        if (i == 0) {
            path.moveTo(corner);
        } else {
            path.lineTo(corner);
        }
    }
    path.closeSubpath();
    return path;
}

} // namespace pulograd::art

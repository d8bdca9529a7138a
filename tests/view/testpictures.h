#pragma once

#include "view/picturelists.h"

#include <QPainter>

namespace pulograd::testing {

inline QImage Filled(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(qPremultiply(colour));
    return image;
}

// Plain pictures of the right sizes, easy to tell apart in a test: a tan board, pawns as discs
// of their colour on transparency with masks to match, a die that is white with a grey shadow
// strip along its right and bottom edges, and digits as dark bars on the background.
inline PictureLists TestPictures() {
    PictureLists lists;
    lists.blAlpha[0] = Filled(550, 550, qRgb(245, 198, 144));
    {
        QPainter painter(&lists.blAlpha[0]);
        painter.fillRect(0, 0, 275, 20, QColor(90, 40, 20)); // marks the top of the board
    }
    const QRgb colours[5] = {0, qRgb(255, 0, 0), qRgb(255, 255, 0), qRgb(0, 128, 0),
                             qRgb(0, 0, 255)};
    const auto disc = [](int width, int height, int top, QRgb colour) {
        QImage image = Filled(width, height, qRgba(0, 0, 0, 0));
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(colour));
        painter.drawRect(2, top + 2, width - 4, width - 4);
        return image;
    };
    const auto maskOf = [](const QImage& picture) {
        QImage mask = Filled(picture.width(), picture.height(), qRgb(0, 0, 0));
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (qAlpha(picture.pixel(x, y)) == 255) {
                    mask.setPixel(x, y, qRgb(255, 255, 255));
                }
            }
        }
        return mask;
    };
    for (int colour = 1; colour <= 4; ++colour) {
        lists.blPion[colour][0] = disc(30, 30, 0, colours[colour]);
        QImage moving = disc(30, 36, 6, colours[colour]);
        {
            QPainter painter(&moving);
            painter.fillRect(10, 0, 10, 8, QColor(128, 128, 128, 255)); // the trail, above
        }
        lists.blPion[colour][1] = moving;
        lists.blPion[colour][2] = disc(25, 25, 0, colours[colour]);
    }
    lists.blAlpha[1] = maskOf(lists.blPion[1][1]);
    lists.blAlpha[2] = maskOf(lists.blPion[1][2]);
    lists.blZar[0] = Filled(35, 35, qRgb(0, 0, 0));
    {
        QPainter painter(&lists.blZar[0]);
        painter.fillRect(0, 0, 31, 31, Qt::white);
    }
    for (int face = 1; face <= 6; ++face) {
        QImage die = Filled(35, 35, qRgba(0, 0, 0, 0));
        QPainter painter(&die);
        painter.fillRect(4, 4, 31, 31, QColor(0, 0, 0, 90)); // soft shadow, right and bottom
        painter.fillRect(0, 0, 31, 31, Qt::white);
        painter.fillRect(2, 2, face * 4, 3, Qt::black); // as many marks as pips
        lists.blZar[face] = die;
    }
    for (int digit = 0; digit < 3; ++digit) {
        lists.blNumbers[digit] = Filled(30, 55, qRgb(245, 198, 144));
        QPainter painter(&lists.blNumbers[digit]);
        painter.fillRect(10, 5, 4 * (digit + 1), 45, QColor(40, 30, 20));
    }
    lists.blHint = Filled(50, 50, qRgb(255, 240, 0)); // a plain, opaque square of light
    // Plain squares of their sizes, each its own colour, so a test can tell them apart.
    constexpr std::array<int, 6> markSides{60, 40, 50, 40, 40, 40};
    for (std::size_t mark = 0; mark < markSides.size(); ++mark) {
        lists.blMarks[mark] =
            Filled(markSides[mark], markSides[mark], qRgb(40 * static_cast<int>(mark), 200, 255));
    }
    return lists;
}

} // namespace pulograd::testing

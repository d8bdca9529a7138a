#pragma once

#include "game/boardgeometry.h"
#include "view/spritelayer.h"

#include <QImage>
#include <cstdint>

namespace pulograd {

// The nearest integer, halves going to the even neighbour.
std::int32_t RoundHalfEven(double value);

// Puts the sprite's top-left corner at the point, its size that of its picture.
void PlaceSprite(SpriteLayer& sprite, BoardPoint point);

// Turns the sprite's picture by whole degrees counter-clockwise on the screen about (cx, cy) of
// the picture. The new picture holds the whole turned one; what no source pixel covers takes
// `fill` (ARGB, 0 standing for opaque black). The location moves with the bounds so that the
// turning centre stays where it was on the board. Linear or nearest resampling.
void TurnSprite(SpriteLayer& sprite, std::int32_t angle, QRgb fill, double cx, double cy,
                bool linear);

// Gives every pixel of the picture the intensity of the mask's pixel as its alpha, keeping its
// colour. The two pictures have the same size.
void AlphaFromMask(QImage& image, const QImage& mask);

} // namespace pulograd

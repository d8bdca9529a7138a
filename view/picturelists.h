#pragma once

#include <QImage>
#include <array>

namespace pulograd {

// The pictures the board view draws with, in lists as the sprites take them.
struct PictureLists {
    // 0: the board, 550 x 550, opaque; 1: mask of the moving pawn, 30 x 36; 2: mask of the home
    // pawn, 25 x 25.
    std::array<QImage, 3> blAlpha;
    // Per colour 1-4 (0 unused): 0 standing pawn 30 x 30, 1 moving pawn 30 x 36 travelling
    // downwards, 2 home pawn 25 x 25.
    std::array<std::array<QImage, 3>, 5> blPion;
    // 0: the die mask; 1-6: the faces, 35 x 35.
    std::array<QImage, 7> blZar;
    // The digits 1, 2 and 3, 30 x 55, on the board's background colour.
    std::array<QImage, 3> blNumbers;
    // The light around the pawn a hint points at, 50 x 50, centred on the pawn.
    QImage blHint;
    // The marks of the turn and the move, each centred on what it marks: 0 the light under the
    // die spot of the colour to move, 60 x 60; 1 a pawn that can move, 40 x 40; 2 the selected
    // pawn, 50 x 50; 3 its landing, 40 x 40; 4 a landing that sends others home, 40 x 40; 5 a
    // press on a pawn that cannot move, 40 x 40.
    std::array<QImage, 6> blMarks;
};

} // namespace pulograd

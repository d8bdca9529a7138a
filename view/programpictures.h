#pragma once

#include "view/picturelists.h"

#include <QImage>
#include <array>

namespace pulograd {

// The pictures of the main window: the board view's lists, the two game-over pictures and the
// icon. Drawn while the title picture is showing, at the screen's device pixel ratio.
struct ProgramPictures {
    PictureLists lists;
    // 0: the human finished first; 1: every other ending.
    std::array<QImage, 2> blOver;
    QImage icon;
};

// The board view's pictures at a resolution: device pixels to the board pixel; with the colours'
// shapes on the pawns and the board unless `colourMarks` is false.
PictureLists DrawPictureLists(double resolution, bool colourMarks = true);
ProgramPictures DrawProgramPictures(double resolution = 1.0, bool colourMarks = true);

} // namespace pulograd

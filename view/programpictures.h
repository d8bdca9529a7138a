#pragma once

#include "view/picturelists.h"

#include <QImage>

namespace pulograd {

// The pictures of the main window: the board view's lists and the icon. Drawn while the title
// picture is showing, at the screen's device pixel ratio. The game-over pictures are drawn when a
// game ends.
struct ProgramPictures {
    PictureLists lists;
    QImage icon;
    // Whether the lists carry the colours' shapes.
    bool colourMarks = true;
};

// The board view's pictures at a resolution: device pixels to the board pixel; with the colours'
// shapes on the pawns and the board unless `colourMarks` is false.
PictureLists DrawPictureLists(double resolution, bool colourMarks = true);
ProgramPictures DrawProgramPictures(double resolution = 1.0, bool colourMarks = true);

} // namespace pulograd

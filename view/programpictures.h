#pragma once

#include "view/picturelists.h"

#include <QImage>
#include <array>

namespace pulograd {

// The pictures of the main window: the board view's lists, the two game-over pictures and the
// icon. Drawn once, while the title picture is showing.
struct ProgramPictures {
    PictureLists lists;
    // 0: the human finished first; 1: every other ending.
    std::array<QImage, 2> blOver;
    QImage icon;
};

ProgramPictures DrawProgramPictures();

} // namespace pulograd

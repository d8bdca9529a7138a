#pragma once

#include "view/picturelists.h"

#include <QImage>
#include <array>

namespace pulograd {

// Every picture of the program: the board view's lists, the title, the two game-over pictures
// and the icon. Drawn once, at start-up.
struct ProgramPictures {
    PictureLists lists;
    QImage title;
    // 0: the human finished first; 1: every other ending.
    std::array<QImage, 2> blOver;
    QImage icon;
};

ProgramPictures DrawProgramPictures();

} // namespace pulograd

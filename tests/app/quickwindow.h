#pragma once

#include "app/tfrmmain.h"
#include "view/programpictures.h"

#include <cstdint>

namespace pulograd::testing {

// The program's pictures, drawn once for every window of a test program.
inline const ProgramPictures& Pictures() {
    static const ProgramPictures pictures = DrawProgramPictures();
    return pictures;
}

// The main window with the game's pauses taken out, so whole computer turns run at once.
class QuickWindow : public TfrmMain {
  public:
    QuickWindow() : TfrmMain(Pictures()) {}
    void ProcessEventsFor(std::int32_t) override { ProcessEvents(); }
    void Sleep(std::int32_t) override {}
};

} // namespace pulograd::testing

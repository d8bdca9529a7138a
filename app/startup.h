#pragma once

#include <functional>

namespace pulograd {

class TfrmMain;
class TfrmSplash;

// Points in the program's start-up where a measuring tool may step in; the program itself
// passes none.
struct StartupHooks {
    // Once the title window's first paint has been handled and sent to the screen.
    std::function<void(TfrmSplash&)> splashShown;
    // In the first round of events after the main window has been shown.
    std::function<void(TfrmMain&)> mainWindowShown;
};

// The whole program: the title picture for three seconds, then the main window until it closes.
int RunPulograd(int argc, char** argv, const StartupHooks& hooks = {});

} // namespace pulograd

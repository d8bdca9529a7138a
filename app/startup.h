#pragma once

#include <functional>

namespace pulograd {

class TfrmMain;
class TfrmSplash;

// Points in the program's start-up where a measuring tool may step in; the program itself
// passes none.
struct StartupHooks {
    std::function<void(TfrmSplash&)> splashShown;
    std::function<void(TfrmMain&)> mainWindowShown;
};

// The whole program: the title picture for three seconds, then the main window until it closes.
int RunPulograd(int argc, char** argv, const StartupHooks& hooks = {});

} // namespace pulograd

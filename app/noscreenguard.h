#pragma once

#include <QStringList>

namespace pulograd {

// What the program says when there is no screen to open its window on.
inline constexpr const char* NoScreenMessage =
    "Пулоград не намира екран, на който да покаже прозореца си.\n"
    "Пуснете играта в графичната среда на работния плот (с DISPLAY или WAYLAND_DISPLAY).\n";

// Held while the windowed application starts. The toolkit gives up without a screen (no display,
// or no way to reach it) by aborting; instead the program says so in Bulgarian, after what the
// command line got wrong if it did, and ends with exit code 1. The toolkit's own messages of that
// moment are held back and let out once the guard ends, so a failed start shows only the
// program's words.
class NoScreenGuard {
  public:
    // The program's arguments, its own name first.
    explicit NoScreenGuard(const QStringList& arguments);
    ~NoScreenGuard();
    NoScreenGuard(const NoScreenGuard&) = delete;
    NoScreenGuard& operator=(const NoScreenGuard&) = delete;
};

} // namespace pulograd

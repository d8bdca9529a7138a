/*
 * Makes the whole process ignore SIGXFSZ; call it before the first save.
 */
#include "app/filesizelimit.h"

#include <csignal>

namespace pulograd {

void IgnoreFileSizeLimitSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace pulograd

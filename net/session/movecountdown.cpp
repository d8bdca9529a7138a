/*
 * Counts time as the clock's reading less start_, and leaves pauses out by moving start_ forward.
 */
#include "net/session/movecountdown.h"

#include <QElapsedTimer>
#include <memory>
#include <utility>

namespace pulograd {

MoveCountdown::MoveCountdown() {
    SetClock([timer = std::make_shared<QElapsedTimer>()] {
        if (!timer->isValid()) {
            timer->start();
        }
        return timer->elapsed();
    });
}

void MoveCountdown::SetClock(std::function<std::int64_t()> clock) {
    clock_ = std::move(clock);
    start_ = Now();
    // Readings of two clocks cannot be compared, so a hold is carried over at zero elapsed.
    if (heldAt_ >= 0) {
        heldAt_ = start_;
    }
}

void MoveCountdown::Start() {
    start_ = Now();
    if (heldAt_ >= 0) {
        heldAt_ = start_;
    }
}

void MoveCountdown::Hold(bool held) {
    if (held && heldAt_ < 0) {
        heldAt_ = Now();
    } else if (!held && heldAt_ >= 0) {
        // Started at 1000, held at 4000 and resumed at 9000, start_ becomes 6000 and Elapsed still
        // gives 3000.
        start_ += Now() - heldAt_;
        heldAt_ = -1;
    }
}

std::int64_t MoveCountdown::Elapsed() const {
    return (heldAt_ >= 0 ? heldAt_ : Now()) - start_;
}

} // namespace pulograd

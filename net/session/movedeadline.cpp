/*
 * Times one due move and calls OnExpired when its time is up. Hold saves the remaining time in
 * left_ and Resume runs the timer from there; -1 means that nothing waits. Misses are counted
 * apart from this, and Stop leaves them alone.
 */
#include "net/session/movedeadline.h"

#include <algorithm>

namespace pulograd {

MoveDeadline::MoveDeadline() {
    timer_.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the deadline is a promise to the person.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Expire(); });
}

void MoveDeadline::SetSeconds(std::int32_t seconds) {
    seconds_ = std::clamp(seconds, MinSeconds, MaxSeconds);
}

void MoveDeadline::Start(PlayerColour colour) {
    colour_ = colour;
    expired_ = false;
    since_.start();
    if (held_) {
        // A move that falls due during a hold keeps its full time for Resume.
        left_ = seconds_ * 1000;
        return;
    }
    timer_.start(seconds_ * 1000);
}

void MoveDeadline::Stop() {
    timer_.stop();
    expired_ = false;
    colour_ = NoColour;
    // The hold itself stays in force, but a later Resume then starts nothing.
    left_ = -1;
}

void MoveDeadline::Hold() {
    if (held_) {
        return;
    }
    held_ = true;
    left_ = timer_.isActive() ? std::max(timer_.remainingTime(), 0) : -1;
    timer_.stop();
}

void MoveDeadline::Resume() {
    if (!held_) {
        return;
    }
    held_ = false;
    if (left_ >= 0 && IsColour(colour_) && !expired_) {
        timer_.start(left_);
    }
    left_ = -1;
}

void MoveDeadline::RunOut() {
    // During a hold or after expiry the timer is inactive, so this does nothing.
    if (timer_.isActive()) {
        timer_.stop();
        Expire();
    }
}

std::int32_t MoveDeadline::Miss(PlayerColour colour) {
    if (!IsColour(colour)) {
        return 0;
    }
    // Colours count from 1 and slots from 0: colour 3 uses slot 2.
    return ++misses_[static_cast<std::size_t>(colour - 1)];
}

void MoveDeadline::ClearMisses(PlayerColour colour) {
    if (IsColour(colour)) {
        misses_[static_cast<std::size_t>(colour - 1)] = 0;
    }
}

void MoveDeadline::Expire() {
    expired_ = true;
    if (OnExpired) {
        OnExpired();
    }
}

} // namespace pulograd

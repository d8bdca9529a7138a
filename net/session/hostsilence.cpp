/*
 * Checks every CheckMs how long a host that beats has been silent. Heard notes the time of its
 * last bytes, and Check compares that with LimitMs.
 */
#include "net/session/hostsilence.h"

#include <chrono>

namespace pulograd {

namespace {

std::int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

HostSilence::HostSilence() : clock_(SteadyMilliseconds) {
    timer_.setInterval(CheckMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Check(); });
}

void HostSilence::Start() {
    beating_ = false;
    lastCheck_ = clock_();
    timer_.start();
}

void HostSilence::Stop() {
    timer_.stop();
    beating_ = false;
}

void HostSilence::Heard(bool beats) {
    // Once set, this lasts until Start or Stop, so later bytes count whether or not they show a
    // beat.
    beating_ = beating_ || beats;
    lastHeard_ = clock_();
}

void HostSilence::Check() {
    const std::int64_t now = clock_();
    const bool late = now - lastCheck_ > LateCheckMs;
    lastCheck_ = now;
    if (!beating_) {
        return;
    }
    if (late) {
        // With checks at 10000 and 16000, the 6000 between them exceeds LateCheckMs, so the limit
        // now ends at 46000.
        lastHeard_ = now;
        return;
    }
    if (now - lastHeard_ >= LimitMs) {
        Stop();
        // Told from the event loop, so that whoever ends the table may release this watch.
        QTimer::singleShot(0, &timer_, [this] {
            if (OnSilent) {
                OnSilent();
            }
        });
    }
}

} // namespace pulograd

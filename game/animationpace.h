#pragma once

#include "game/gamewindow.h"

#include <algorithm>
#include <cstdint>

namespace pulograd {

// The speed the player chose for the game's animations and pauses.
enum class Pace : std::int32_t { Slow, Normal, Fast };

// How long each animation and pause of the game lasts, in milliseconds.
struct AnimationPace {
    std::int32_t dieFrame;       // one tumble of the die
    std::int32_t boardTurnFrame; // one step of the board turn
    std::int32_t walkStep;       // a pawn's step from one square to the next
    std::int32_t captureSlide;   // a hit pawn's whole slide back to its yard
    std::int32_t settleWait;     // the look at the die after the computer's or a useless throw
    std::int32_t placeNumberWait;
};

// Normal is the game's own pace. Slow doubles the walk, the slide and the look at the die; Fast
// halves them, the tumble and the board turn, so that the computers' turns take half the time.
constexpr AnimationPace PaceFor(Pace pace) {
    switch (pace) {
    case Pace::Slow:
        return {40, 40, 40, 800, 2000, 1000};
    case Pace::Fast:
        return {20, 20, 10, 200, 450, 1000};
    case Pace::Normal:
        break;
    }
    return {40, 40, 20, 400, 1000, 1000};
}

// Paces the frames of one animation to deadlines on the window's clock: frame k is due k frame
// times after the animation began, so the time spent painting a frame counts towards its stay on
// screen and a slow paint makes the next frame's wait shorter, never the animation longer.
class FramePacer {
  public:
    // Frames of one frame time each.
    FramePacer(GameWindow& window, std::int32_t frameTime) : FramePacer(window, frameTime, 1) {}
    // `frames` frames that share `duration` evenly.
    FramePacer(GameWindow& window, std::int32_t duration, std::int32_t frames)
        : window_(window), start_(window.Now()), duration_(duration), frames_(std::max(1, frames)) {
    }

    // Waits, handling window events, until frame `frame` (1 the first) has had its time.
    void ProcessEventsUntilFrameEnds(std::int32_t frame) {
        window_.ProcessEventsFor(Remaining(frame));
    }
    // Waits without handling events until frame `frame` has had its time.
    void SleepUntilFrameEnds(std::int32_t frame) { window_.Sleep(Remaining(frame)); }

  private:
    std::int32_t Remaining(std::int32_t frame) const {
        const std::int64_t deadline =
            start_ + static_cast<std::int64_t>(duration_) * frame / frames_;
        return static_cast<std::int32_t>(std::max<std::int64_t>(0, deadline - window_.Now()));
    }

    GameWindow& window_;
    std::int64_t start_;
    std::int32_t duration_;
    std::int32_t frames_;
};

// A die tumble takes a hundred draws of the generator, of which only the last counts.
inline constexpr std::int32_t DrawsPerTumble = 100;

} // namespace pulograd

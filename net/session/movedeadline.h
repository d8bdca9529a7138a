#pragma once

#include "game/colours.h"
#include "net/protocol/userrecord.h"

#include <QElapsedTimer>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>

namespace pulograd {

// The host's clock for a person who must move: it starts when the move of a held colour becomes
// due and stops when any move of that colour starts. When the time is up it tells OnExpired once,
// from the event loop, and stays expired until it is started or stopped again. It also counts, per
// colour, the moves missed in a row.
class MoveDeadline {
  public:
    MoveDeadline();

    static constexpr std::int32_t DefaultSeconds = 30;
    static constexpr std::int32_t MinSeconds = MinMoveSeconds;
    static constexpr std::int32_t MaxSeconds = MaxMoveSeconds;
    // Missed moves in a row after which the colour goes back to the host's computer.
    static constexpr std::int32_t MissesBeforeRelease = 3;

    std::function<void()> OnExpired;

    // The time a person has for a move, held within MinSeconds..MaxSeconds; from the next start.
    void SetSeconds(std::int32_t seconds);
    std::int32_t Seconds() const { return seconds_; }

    // Starts the whole time for `colour`'s move; while held it begins to run at the resume.
    void Start(PlayerColour colour);
    void Stop();
    // The table is paused: the time left stays as it is until Resume.
    void Hold();
    void Resume();
    bool Held() const { return held_; }
    // Runs the time out at once when it runs, as its timer would: for tools that drive a table
    // without waiting for it.
    void RunOut();
    // Whether the time for `colour`'s move is up and no move of it has started since.
    bool ExpiredFor(PlayerColour colour) const { return expired_ && colour_ == colour; }
    // Microseconds since the last start.
    std::int64_t Elapsed() const { return since_.isValid() ? since_.nsecsElapsed() / 1000 : 0; }

    // Counts a missed move of `colour`: the number missed in a row, this one included.
    std::int32_t Miss(PlayerColour colour);
    // A move in time, or a new holder: the count starts again.
    void ClearMisses(PlayerColour colour);
    void ClearAllMisses() { misses_.fill(0); }

  private:
    void Expire();

    QTimer timer_;
    QElapsedTimer since_;
    std::int32_t seconds_ = DefaultSeconds;
    PlayerColour colour_ = NoColour;
    bool expired_ = false;
    bool held_ = false;
    // While held: the milliseconds left of a move's time, or -1 when no time runs.
    int left_ = -1;
    std::array<std::int32_t, 4> misses_{};
};

} // namespace pulograd

#pragma once

#include <cstdint>
#include <functional>

namespace pulograd {

// Each seat's count of the time a person's due move has taken so far: it starts when the seat
// learns that the move is due and stands still while the table is paused, as the host's clock
// for the move does, so every seat counts down alike without the host telling the seconds left.
class MoveCountdown {
  public:
    MoveCountdown();

    // Milliseconds from any fixed point; tests and the windows give their own clock.
    void SetClock(std::function<std::int64_t()> clock);

    // A move fell due now; while held it is counted from the resume.
    void Start();
    void Hold(bool held);
    // Milliseconds counted since the start, the pauses left out.
    std::int64_t Elapsed() const;

  private:
    std::int64_t Now() const { return clock_(); }

    std::function<std::int64_t()> clock_;
    std::int64_t start_ = 0;
    // When the hold began, or -1 while the count runs.
    std::int64_t heldAt_ = -1;
};

} // namespace pulograd

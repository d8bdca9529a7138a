#pragma once

#include <cstdint>

namespace pulograd {

// When a player who keeps the game waiting hears the reminder chime: once the wait is longer than
// FirstAfter milliseconds, and then each time the wait since the last chime is Growth longer
// than the one before it. The local game and the table's move prompt keep one each.
class Reminder {
  public:
    static constexpr std::int64_t FirstAfter = 4000;
    static constexpr std::int64_t Growth = 10000;

    // The player starts waiting at `now`.
    void Restart(std::int64_t now) {
        waitStart_ = now;
        waitInterval_ = FirstAfter;
    }
    // The wait counts from `now` again, as long as it was.
    void PutOff(std::int64_t now) { waitStart_ = now; }
    // Whether the chime is due at `now`; when it is, the next wait starts now, Growth longer.
    bool Due(std::int64_t now) {
        if (now - waitStart_ <= waitInterval_) {
            return false;
        }
        waitStart_ = now;
        waitInterval_ += Growth;
        return true;
    }

  private:
    std::int64_t waitStart_ = 0;
    std::int64_t waitInterval_ = FirstAfter;
};

} // namespace pulograd

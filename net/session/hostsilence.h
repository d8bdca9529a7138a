#pragma once

#include <QTimer>
#include <cstdint>
#include <functional>

namespace pulograd {

// The guest's watch on a host that beats. Once the host has shown that it sends something at
// least every TableAlive::Interval (by its beat, or by the seat key that only such a host gives,
// right at the sit-down), a host heard nothing from for LimitMs is taken as gone, even
// while the system still holds the connection open (a frozen host, a link whose router still
// answers for it). A host that never beat, an older one, is never timed. A check that comes late
// because this program itself stood still (bytes may then wait unread) gives the host the whole
// limit again rather than blaming it.
class HostSilence {
  public:
    static constexpr std::int64_t LimitMs = 30000;
    static constexpr int CheckMs = 1000;
    static constexpr std::int64_t LateCheckMs = 5000;

    HostSilence();
    HostSilence(const HostSilence&) = delete;
    HostSilence& operator=(const HostSilence&) = delete;

    std::function<void()> OnSilent;

    // Starts watching a newly joined host; nothing is timed until its first beat.
    void Start();
    void Stop();
    // The host's bytes arrived; `beats` when they showed that the host beats.
    void Heard(bool beats);
    // What the timer does, at once; for tests with their own clock. A silent host is told to
    // OnSilent from the event loop.
    void Check();
    void SetClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }
    bool Timing() const { return beating_; }

  private:
    QTimer timer_;
    std::function<std::int64_t()> clock_;
    bool beating_ = false;
    std::int64_t lastHeard_ = 0;
    std::int64_t lastCheck_ = 0;
};

} // namespace pulograd

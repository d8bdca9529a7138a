#pragma once

#include <QTimer>
#include <functional>

namespace pulograd {

// The host's beat: while its table is open, every Interval it has something sent on every
// guest's connection, so that the system's limit for unacknowledged data ends a connection whose
// peer died within that limit and one beat, whether or not the table has anything to say (a
// person thinking over a move, a quiet lobby).
class TableAlive {
  public:
    static constexpr int Interval = 10000;

    TableAlive();
    TableAlive(const TableAlive&) = delete;
    TableAlive& operator=(const TableAlive&) = delete;

    std::function<void()> OnBeat;

    void Start() { timer_.start(); }
    void Stop() { timer_.stop(); }
    bool Running() const { return timer_.isActive(); }
    int IntervalMs() const { return timer_.interval(); }
    // For tests that cannot wait ten seconds.
    void SetInterval(int milliseconds) { timer_.setInterval(milliseconds); }
    // What the timer does, at once.
    void Beat();

  private:
    QTimer timer_;
};

} // namespace pulograd

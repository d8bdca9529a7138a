#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace pulograd {

// Watches the event loop: a timer due every millisecond that comes late shows how long the loop
// was kept from it.
class BlockWatch {
  public:
    BlockWatch() {
        ticks_.setTimerType(Qt::PreciseTimer);
        ticks_.setInterval(1);
        QObject::connect(&ticks_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, clock_.nsecsElapsed() / 1e6);
            clock_.restart();
        });
    }
    void Start() {
        longest_ = 0;
        clock_.start();
        ticks_.start();
    }
    // The longest gap between two rounds of the loop since the start, in milliseconds.
    double Longest() const { return longest_; }

  private:
    QTimer ticks_;
    QElapsedTimer clock_;
    double longest_ = 0;
};

} // namespace pulograd

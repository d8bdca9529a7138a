/*
 * A repeating timer calls OnBeat through Beat; without a handler a beat does nothing.
 */
#include "net/session/tablealive.h"

namespace pulograd {

TableAlive::TableAlive() {
    timer_.setInterval(Interval);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Beat(); });
}

void TableAlive::Beat() {
    if (OnBeat) {
        OnBeat();
    }
}

} // namespace pulograd

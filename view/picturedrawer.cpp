#include "view/picturedrawer.h"

#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace pulograd {

namespace {

// How much the worker yields to the rest of the program, as the system's niceness counts it.
constexpr int WorkerNiceness = 10;

} // namespace

PictureDrawer::PictureDrawer(Draw draw, Done done, double shown)
    : draw_(std::move(draw)), done_(std::move(done)), shown_(shown), wanted_(shown) {}

PictureDrawer::~PictureDrawer() {
    // The pictures' arrival, posted to this object, goes with it.
    if (worker_.joinable()) {
        worker_.join();
    }
}

void PictureDrawer::Request(double resolution) {
    wanted_ = resolution;
    if (!Busy() && resolution != shown_) {
        Start(resolution);
    }
}

void PictureDrawer::Start(double resolution) {
    worker_ = std::thread([this, draw = draw_, resolution] {
        // On a busy machine the window's own thread goes first: it is what the player sees move.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), WorkerNiceness);
        PictureLists pictures = draw(resolution);
        QMetaObject::invokeMethod(
            this,
            [this, resolution, pictures = std::move(pictures)]() mutable {
                Finished(resolution, std::move(pictures));
            },
            Qt::QueuedConnection);
    });
}

void PictureDrawer::Finished(double resolution, PictureLists pictures) {
    worker_.join();
    if (resolution == wanted_) {
        shown_ = resolution;
        done_(resolution, std::move(pictures));
    } else if (wanted_ != shown_) {
        Start(wanted_);
        return;
    }
    if (onIdle) {
        onIdle();
    }
}

} // namespace pulograd

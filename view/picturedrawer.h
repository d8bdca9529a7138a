#pragma once

#include "view/picturelists.h"

#include <QObject>
#include <functional>
#include <thread>

namespace pulograd {

// Draws the board's pictures for a resolution in a worker thread and hands them to the
// user-interface thread, so that a change of the window's size never waits for them. One drawing
// runs at a time; pictures for a resolution asked for meanwhile are drawn next, and those that are
// no longer wanted when they come are dropped. Drawing into a QImage needs no screen and no other
// thread's state.
class PictureDrawer : public QObject {
  public:
    using Draw = std::function<PictureLists(double resolution)>;
    using Done = std::function<void(double resolution, PictureLists pictures)>;

    // `shown` is the resolution of the pictures in use, which needs no drawing.
    PictureDrawer(Draw draw, Done done, double shown);
    // Waits for a drawing under way; its pictures are dropped.
    ~PictureDrawer() override;

    void Request(double resolution);
    bool Busy() const { return worker_.joinable(); }

    // Called whenever the drawer has finished its work: the last pictures asked for are in use.
    std::function<void()> onIdle;

  private:
    void Start(double resolution);
    void Finished(double resolution, PictureLists pictures);

    Draw draw_;
    Done done_;
    double shown_;
    double wanted_;
    std::thread worker_;
};

} // namespace pulograd

// pulograd-barewindow: the least a Qt program can show, a borderless window of one colour, 400 by
// 400 pixels in the middle of the screen. pulograd-firstpaint measures it beside the game, as the
// floor of what a first paint costs on the same screen and under the same load.
//
// With --resize it goes through the size changes pulograd-probe --resize puts the game's window
// through, a jump to full screen and half a second of a corner dragged outwards from 700 by 700
// pixels, and prints the longest time each held its event loop, the floor of what a window's size
// change costs.

#include "tools/probe/blockwatch.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

class BareWindow : public QWidget {
  public:
    explicit BareWindow(bool resizable) : QWidget(nullptr, Qt::FramelessWindowHint) {
        if (resizable) {
            resize(400, 400);
        } else {
            setFixedSize(400, 400);
        }
        if (const QScreen* shownOn = screen()) {
            move(shownOn->availableGeometry().center() - rect().center());
        }
    }

  protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(40, 120, 60)); }
};

class ResizeSteps {
  public:
    explicit ResizeSteps(QWidget& window) : window_(window) {}

    void Run() {
        After(1000, [this] {
            watch_.Start();
            window_.showFullScreen();
            After(1000, [this] {
                Report("fullscreen");
                window_.showNormal();
                window_.resize(700, 700);
                After(1000, [this] { Drag(); });
            });
        });
    }

  private:
    void Drag() {
        watch_.Start();
        dragTimer_.setInterval(20);
        QObject::connect(&dragTimer_, &QTimer::timeout, [this] {
            ++step_;
            window_.resize(700 + 12 * step_, 700 + 12 * step_);
            if (step_ == 25) {
                dragTimer_.stop();
                After(1000, [this] {
                    Report("drag");
                    window_.close();
                });
            }
        });
        dragTimer_.start();
    }

    void After(int milliseconds, std::function<void()> next) {
        QTimer::singleShot(milliseconds, &window_, std::move(next));
    }

    void Report(const char* what) {
        std::printf("bare_resize_%s_longest_block_ms=%.1f\n", what, watch_.Longest());
        std::fflush(stdout);
    }

    QWidget& window_;
    pulograd::BlockWatch watch_;
    QTimer dragTimer_;
    int step_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool resize = argc > 1 && std::strcmp(argv[1], "--resize") == 0;
    BareWindow window(resize);
    ResizeSteps steps(window);
    window.show();
    if (resize) {
        steps.Run();
    }
    return QApplication::exec();
}

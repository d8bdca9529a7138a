// pulograd-probe: starts the program as it starts for a player and reports what that costs: the
// time from the program's start to the title's first paint on the screen, resident memory once
// the main window is shown, and processor time used while the game waits ten seconds for the
// human to throw. The title picture is closed at once instead of after its three seconds.
//
// With --resize it measures the window's size changes instead: once a game runs, a jump to full
// screen and then a drag of the window's corner, each reporting the longest time the event loop
// was blocked and how long after the last change the board's pictures were sharp again.
//
// With --turn it measures the board's turn at the start of a game as the X server shows it: a
// second connection of its own asks the server for a block of the board's pixels over and over
// while the board turns, and reports the time between the frames it saw change.

#include "app/startup.h"
#include "app/tfrmmain.h"
#include "tools/probe/blockwatch.h"
#include "view/tfrmsplash.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr int WaitMilliseconds = 10000;
// The program is started again in this process with the moment of its start in the environment,
// read from the same clock as the first paint.
constexpr const char* StartedVariable = "PULOGRAD_PROBE_STARTED_NS";

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double MillisecondsSince(std::int64_t nanoseconds) {
    return static_cast<double>(MonotonicNanoseconds() - nanoseconds) / 1e6;
}

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The steps of the size measurement, each run when the one before has finished.
class ResizeProbe {
  public:
    explicit ResizeProbe(pulograd::TfrmMain& window) : window_(window) {}

    void Run() {
        // A game must run for the board to follow the window's size.
        window_.game().ImageMouseDown(false, 100, 400);
        Settle([this] {
            watch_.Start();
            window_.showFullScreen();
            lastChange_.start();
            WhenSharp("fullscreen", [this] { Drag(); });
        });
    }

  private:
    // Half a second of a corner dragged outwards, a size change every 20 ms.
    void Drag() {
        window_.showNormal();
        window_.resize(700, 700);
        Settle([this] {
            watch_.Start();
            step_ = 0;
            dragTimer_.setInterval(20);
            QObject::connect(&dragTimer_, &QTimer::timeout, [this] {
                ++step_;
                window_.resize(700 + 12 * step_, 700 + 12 * step_);
                lastChange_.start();
                if (step_ == 25) {
                    dragTimer_.stop();
                    WhenSharp("drag", [this] { window_.close(); });
                }
            });
            dragTimer_.start();
        });
    }

    // Lets the window come to rest for a second before the next step.
    void Settle(std::function<void()> next) { QTimer::singleShot(1000, &window_, std::move(next)); }

    // Waits until the board shows pictures drawn for its size, then reports the step.
    void WhenSharp(const char* what, std::function<void()> next) {
        auto* poll = new QTimer(&window_);
        poll->setTimerType(Qt::PreciseTimer);
        poll->setInterval(1);
        QObject::connect(poll, &QTimer::timeout, [this, poll, what, next] {
            pulograd::SpriteBoardView& board = window_.BoardView();
            const bool sharp =
                board.Resolution() == window_.Image().Resolution() && !board.DrawingInBackground();
            if (!sharp && lastChange_.elapsed() < 10000) {
                return;
            }
            poll->deleteLater();
            poll->stop();
            std::printf("resize_%s_longest_block_ms=%.1f sharp_after_ms=%.1f size=%dx%d "
                        "resolution=%.2f\n",
                        what, watch_.Longest(), lastChange_.nsecsElapsed() / 1e6,
                        window_.Image().width(), window_.Image().height(),
                        window_.Image().Resolution());
            std::fflush(stdout);
            // The time to sharpness ends here; the loop is watched until the step is reported.
            Settle(next);
        });
        poll->start();
    }

    pulograd::TfrmMain& window_;
    pulograd::BlockWatch watch_;
    QElapsedTimer lastChange_;
    QTimer dragTimer_;
    int step_ = 0;
};

// Watches a block of the screen from a thread and a server connection of its own, noting the
// moment of every change of its pixels.
class ScreenWatch {
  public:
    explicit ScreenWatch(QRect block) : block_(block) {
        thread_ = std::thread([this] { Watch(); });
    }
    ~ScreenWatch() { Stop(); }

    // The moments of the changes seen, in milliseconds on the monotonic clock.
    std::vector<double> Stop() {
        stop_ = true;
        if (thread_.joinable()) {
            thread_.join();
        }
        return changes_;
    }

  private:
    void Watch() {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection) == 0) {
            const xcb_window_t root =
                xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            std::string before;
            while (!stop_) {
                xcb_get_image_reply_t* reply = xcb_get_image_reply(
                    connection,
                    xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root,
                                  static_cast<std::int16_t>(block_.x()),
                                  static_cast<std::int16_t>(block_.y()),
                                  static_cast<std::uint16_t>(block_.width()),
                                  static_cast<std::uint16_t>(block_.height()), ~0U),
                    nullptr);
                if (reply == nullptr) {
                    break;
                }
                std::string now(reinterpret_cast<const char*>(xcb_get_image_data(reply)),
                                static_cast<std::size_t>(xcb_get_image_data_length(reply)));
                std::free(reply);
                if (!before.empty() && now != before) {
                    changes_.push_back(static_cast<double>(MonotonicNanoseconds()) / 1e6);
                }
                before = std::move(now);
            }
        }
        xcb_disconnect(connection);
    }

    QRect block_;
    std::atomic<bool> stop_ = false;
    std::vector<double> changes_;
    std::thread thread_;
};

double MedianOf(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Starts a game whose board turns a half turn and reports its frames as the screen showed them.
void MeasureTurn(pulograd::TfrmMain& window) {
    QWidget& board = window.Image();
    const double ratio = board.devicePixelRatioF();
    // A block between the board's middle and its top left corner, which every step of the turn
    // moves.
    const QPoint corner = board.mapToGlobal(QPoint(board.width() / 4, board.height() / 4));
    const QRect block(QPointF(corner * ratio).toPoint(), QSize(64, 64));
    ScreenWatch watch(block);
    // Red, whose board turns a half turn; the game must not have been taken up from a kept one.
    window.game().ImageMouseDown(false, 450, 100);
    // The last frame stays; its paint is seen within a moment.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const std::vector<double> changes = watch.Stop();
    std::vector<double> frames;
    for (std::size_t index = 1; index < changes.size(); ++index) {
        frames.push_back(changes[index] - changes[index - 1]);
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    std::printf("board_turn_rotation=%d frames_seen=%zu median_frame_ms=%.1f p90_frame_ms=%.1f "
                "ratio=%.2f\n",
                window.game().BoardRotation, changes.size(), MedianOf(frames),
                sorted.empty() ? 0.0 : sorted[sorted.size() * 9 / 10], ratio);
    std::fflush(stdout);
}

void StartAgainWithTheClock(char** argv) {
    const std::string started = std::to_string(MonotonicNanoseconds());
    setenv(StartedVariable, started.c_str(), 1);
    // By its own path, so that it keeps its name in the process list.
    std::error_code failed;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
    execv(failed ? "/proc/self/exe" : self.c_str(), argv);
    std::fprintf(stderr, "pulograd-probe: cannot start again: %s\n", std::strerror(errno));
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    const char* started = std::getenv(StartedVariable);
    if (started == nullptr) {
        StartAgainWithTheClock(argv);
    }
    const std::int64_t startNanoseconds = std::strtoll(started, nullptr, 10);
    const bool resize = argc > 1 && std::strcmp(argv[1], "--resize") == 0;
    const bool turn = argc > 1 && std::strcmp(argv[1], "--turn") == 0;
    // The program's own command line is not the probe's.
    int programArgc = 1;
    pulograd::StartupHooks hooks;
    hooks.splashShown = [startNanoseconds](pulograd::TfrmSplash& splash) {
        // The window system has taken everything sent to it once this round trip is over.
        QGuiApplication::sync();
        std::printf("title_first_paint_ms=%.1f\n", MillisecondsSince(startNanoseconds));
        std::fflush(stdout);
        splash.accept();
    };
    std::unique_ptr<ResizeProbe> resizing;
    hooks.mainWindowShown = [resize, turn, &resizing](pulograd::TfrmMain& window) {
        std::printf("resident_mb_after_main_window=%.1f\n", ResidentKilobytes() / 1024.0);
        std::fflush(stdout);
        if (turn) {
            // Once the window has come to rest.
            QTimer::singleShot(1000, &window, [&window] {
                MeasureTurn(window);
                window.close();
            });
            return;
        }
        if (resize) {
            resizing = std::make_unique<ResizeProbe>(window);
            resizing->Run();
            return;
        }
        // Green's game starts; the human is to throw and the reminder timer ticks.
        window.game().ImageMouseDown(false, 100, 400);
        const double before = ProcessorSeconds();
        QTimer::singleShot(WaitMilliseconds, &window, [&window, before] {
            const double used = ProcessorSeconds() - before;
            std::printf("cpu_seconds_waiting_10s=%.3f cpu_percent_of_one_core=%.2f\n", used,
                        used * 100.0 / (WaitMilliseconds / 1000.0));
            std::fflush(stdout);
            window.close();
        });
    };
    return pulograd::RunPulograd(programArgc, argv, hooks);
}

// pulograd-probe: starts the program as it starts for a player and reports what that costs: the
// time from the program's start to the title's first paint on the screen, resident memory once
// the main window is shown, and processor time used while the game waits ten seconds for the
// human to throw. The title picture is closed at once instead of after its three seconds.
//
// With --resize it measures the window's size changes instead: once a game runs, a jump to full
// screen and then a drag of the window's corner, each reporting the longest time the event loop
// was blocked and how long after the last change the board's pictures were sharp again.

#include "app/startup.h"
#include "app/tfrmmain.h"
#include "view/tfrmsplash.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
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
#include <unistd.h>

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
    BlockWatch watch_;
    QElapsedTimer lastChange_;
    QTimer dragTimer_;
    int step_ = 0;
};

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
    hooks.mainWindowShown = [resize, &resizing](pulograd::TfrmMain& window) {
        std::printf("resident_mb_after_main_window=%.1f\n", ResidentKilobytes() / 1024.0);
        std::fflush(stdout);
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

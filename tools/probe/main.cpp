// pulograd-probe: starts the program as it starts for a player and reports what that costs: the
// time from process start to the title picture on the screen, resident memory once the main
// window is shown, and processor time used while the game waits ten seconds for the human to
// throw. The title picture is closed at once instead of after its three seconds.

#include "app/startup.h"
#include "app/tfrmmain.h"
#include "view/tfrmsplash.h"

#include <QTimer>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int WaitMilliseconds = 10000;

double SecondsSinceBoot() {
    std::ifstream uptime("/proc/uptime");
    double seconds = 0;
    uptime >> seconds;
    return seconds;
}

// Seconds since this process started, at the kernel's clock-tick resolution.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int index = 3; index <= 22 && fields >> field; ++index) {
    }
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return SecondsSinceBoot() - started;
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

} // namespace

int main(int argc, char** argv) {
    pulograd::StartupHooks hooks;
    hooks.splashShown = [](pulograd::TfrmSplash& splash) {
        std::printf("splash_shown_ms=%.0f\n", SecondsSinceProcessStart() * 1000.0);
        splash.accept();
    };
    hooks.mainWindowShown = [](pulograd::TfrmMain& window) {
        std::printf("resident_mb_after_main_window=%.1f\n", ResidentKilobytes() / 1024.0);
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
    return pulograd::RunPulograd(argc, argv, hooks);
}

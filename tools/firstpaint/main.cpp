// pulograd-firstpaint: measures, from outside the program, how long the game takes from its start
// to the first paint of its title on the screen, beside a bare Qt window started the same way.
// It asks the X server for the pixel in the middle of the screen over and over, each question a
// round trip, and takes the first answer that differs from the pixel before the start as the
// first paint. The two programs are started in turn, so that both see the same load, and each is
// ended a moment after its paint has been seen.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

// A program that shows nothing within this time is counted as a failed run.
constexpr std::chrono::seconds PaintDeadline{20};
// Each program runs on this long after its first paint, as it would while a player looks at it,
// so that it can finish what it does once it has shown itself.
constexpr std::chrono::milliseconds LookTime{1500};
// The screen is back as before once the window has gone; that must come within this time.
constexpr std::chrono::seconds GoneDeadline{10};

class CentrePixel {
  public:
    CentrePixel() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) {
            return;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        root_ = screen->root;
        x_ = static_cast<std::int16_t>(screen->width_in_pixels / 2);
        y_ = static_cast<std::int16_t>(screen->height_in_pixels / 2);
    }
    ~CentrePixel() { xcb_disconnect(connection_); }
    CentrePixel(const CentrePixel&) = delete;
    CentrePixel& operator=(const CentrePixel&) = delete;

    bool Connected() const { return root_ != 0; }

    // The pixel as the server has it now; empty when the server does not answer.
    std::optional<std::uint32_t> Read() const {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, x_, y_, 1, 1, ~0U),
            nullptr);
        if (reply == nullptr) {
            return std::nullopt;
        }
        std::uint32_t pixel = 0;
        const int length = xcb_get_image_data_length(reply);
        std::memcpy(&pixel, xcb_get_image_data(reply),
                    static_cast<std::size_t>(std::min(length, 4)));
        std::free(reply);
        return pixel & 0xffffffU;
    }

  private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    std::int16_t x_ = 0;
    std::int16_t y_ = 0;
};

// A folder of the tool's own for the started programs' home, settings and temporary files.
class OwnFolders {
  public:
    OwnFolders() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pulograd-firstpaint-XXXXXX");
        if (mkdtemp(pattern.data()) != nullptr) {
            root_ = pattern;
        }
    }
    ~OwnFolders() {
        std::error_code ignored;
        if (!root_.empty()) {
            std::filesystem::remove_all(root_, ignored);
        }
    }
    OwnFolders(const OwnFolders&) = delete;
    OwnFolders& operator=(const OwnFolders&) = delete;

    bool Made() const { return !root_.empty(); }

    // Empties the cache folder, so that the next start finds nothing kept by an earlier one.
    void ForgetCache() const {
        std::error_code ignored;
        std::filesystem::remove_all(root_ / "cache", ignored);
    }

    // Called in the child before it starts the program.
    void PointEnvironmentHere() const {
        const std::pair<const char*, const char*> folders[] = {
            {"HOME", "home"},
            {"XDG_CONFIG_HOME", "config"},
            {"XDG_DATA_HOME", "data"},
            {"XDG_CACHE_HOME", "cache"},
            {"XDG_STATE_HOME", "state"},
            {"XDG_RUNTIME_DIR", "runtime"},
            {"TMPDIR", "tmp"},
        };
        for (const auto& [variable, name] : folders) {
            const std::filesystem::path folder = root_ / name;
            std::error_code ignored;
            std::filesystem::create_directories(folder, ignored);
            // The runtime folder must be the user's alone.
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
            setenv(variable, folder.c_str(), 1);
        }
    }

  private:
    std::filesystem::path root_;
};

struct Program {
    std::string name;
    std::vector<std::string> command;
    std::vector<double> milliseconds;
};

// Starts the command and returns the milliseconds until the centre pixel changed, or nothing.
std::optional<double> MeasureOnce(const CentrePixel& centre, const OwnFolders& folders,
                                  const std::vector<std::string>& command) {
    const std::optional<std::uint32_t> before = centre.Read();
    if (!before) {
        return std::nullopt;
    }
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        return std::nullopt;
    }
    if (child == 0) {
        folders.PointEnvironmentHere();
        std::vector<char*> arguments;
        for (const std::string& argument : command) {
            arguments.push_back(const_cast<char*>(argument.c_str()));
        }
        arguments.push_back(nullptr);
        execv(arguments[0], arguments.data());
        std::fprintf(stderr, "pulograd-firstpaint: cannot start %s: %s\n", arguments[0],
                     std::strerror(errno));
        _exit(127);
    }
    std::optional<double> painted;
    int status = 0;
    bool ended = false;
    while (Clock::now() - start < PaintDeadline) {
        const std::optional<std::uint32_t> now = centre.Read();
        if (now && *now != *before) {
            painted = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        if (waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
    }
    if (painted) {
        const Clock::time_point seen = Clock::now();
        while (!ended && Clock::now() - seen < LookTime) {
            ended = waitpid(child, &status, WNOHANG) == child;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    if (!ended) {
        kill(child, SIGTERM);
        waitpid(child, &status, 0);
    }
    // The next run starts on the screen as this one found it.
    const Clock::time_point gone = Clock::now();
    while (Clock::now() - gone < GoneDeadline) {
        const std::optional<std::uint32_t> now = centre.Read();
        if (!now || *now == *before) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return painted;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string LoadAverage() {
    double load[3] = {};
    if (getloadavg(load, 3) != 3) {
        return "unknown";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

void PrintUsage() {
    std::fputs("usage: pulograd-firstpaint [--runs N] [--first-start] [--bare PROGRAM]\n"
               "                           [PROGRAM [ARGUMENT...]]\n"
               "Measures the time from the start of PROGRAM (the game beside this tool by\n"
               "default) to its first paint at the middle of the X screen of DISPLAY, in turn\n"
               "with a bare Qt window (pulograd-barewindow beside this tool by default), N runs\n"
               "of each (12 by default). With --first-start every start of PROGRAM finds an\n"
               "empty cache folder, as the very first start does.\n",
               stderr);
}

} // namespace

int main(int argc, char** argv) {
    std::error_code failed;
    const std::filesystem::path here =
        std::filesystem::read_symlink("/proc/self/exe", failed).parent_path();
    int runs = 12;
    bool firstStart = false;
    Program bare{"bare", {(here / "pulograd-barewindow").string()}, {}};
    Program game{"game", {(here.parent_path() / "app" / "pulograd").string()}, {}};
    int index = 1;
    for (; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--runs" && index + 1 < argc) {
            runs = std::atoi(argv[++index]);
        } else if (argument == "--first-start") {
            firstStart = true;
        } else if (argument == "--bare" && index + 1 < argc) {
            bare.command = {argv[++index]};
        } else if (argument == "--help" || argument.rfind("--", 0) == 0) {
            PrintUsage();
            return argument == "--help" ? 0 : 2;
        } else {
            break;
        }
    }
    if (index < argc) {
        game.command.assign(argv + index, argv + argc);
    }
    if (runs < 1 || runs > 1000) {
        PrintUsage();
        return 2;
    }
    const CentrePixel centre;
    if (!centre.Connected()) {
        std::fputs("pulograd-firstpaint: no X server to watch (DISPLAY)\n", stderr);
        return 2;
    }
    const OwnFolders folders;
    if (!folders.Made()) {
        std::fputs("pulograd-firstpaint: cannot make a temporary folder\n", stderr);
        return 2;
    }
    std::printf("load_average_before=%s\n", LoadAverage().c_str());
    int failures = 0;
    for (int run = 1; run <= runs; ++run) {
        for (Program* program : {&bare, &game}) {
            if (firstStart && program == &game) {
                folders.ForgetCache();
            }
            const std::optional<double> painted = MeasureOnce(centre, folders, program->command);
            if (!painted) {
                ++failures;
                std::printf("run=%d %s no_paint\n", run, program->name.c_str());
            } else {
                program->milliseconds.push_back(*painted);
                std::printf("run=%d %s_first_paint_ms=%.1f\n", run, program->name.c_str(),
                            *painted);
            }
            std::fflush(stdout);
        }
    }
    std::printf("load_average_after=%s\n", LoadAverage().c_str());
    if (bare.milliseconds.empty() || game.milliseconds.empty()) {
        return 1;
    }
    const double bareMedian = Median(bare.milliseconds);
    const double gameMedian = Median(game.milliseconds);
    std::printf("bare_median_ms=%.1f game_median_ms=%.1f ratio=%.2f runs=%d failures=%d\n",
                bareMedian, gameMedian, gameMedian / bareMedian, runs, failures);
    return failures == 0 ? 0 : 1;
}

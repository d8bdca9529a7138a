// pulograd-table-bench: a whole four-colour network game between a host and three guests, each a
// pulograd-table process over loopback, without windows. Prints the game's time and, for each
// guest, the mean and worst time from the host's "MOVE+" to its arrival there.

#include "tests/net/loopback.h"
#include "tests/net/toolprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Applies separately to each of the two waits in main: for the host's port, and for the end of all
// processes.
constexpr auto RunLimit = 300s;

// The times of the lines that begin with `prefix`, in microseconds of the monotonic clock.
std::vector<long long> Times(const QByteArray& out, const QByteArray& prefix) {
    std::vector<long long> times;
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith(prefix)) {
            // Takes the text after the line's last space: "sent-move 7 123456" gives 123456. The
            // prefixes passed in end with a space, so one is always found.
            times.push_back(line.sliced(line.lastIndexOf(' ') + 1).toLongLong());
        }
    }
    return times;
}

} // namespace

int main(int argc, char** argv) {
    using pulograd::testing::ToolProcess;
    QCoreApplication application(argc, argv);
    // The tool is looked for relative to this program's own folder, so the two must keep their
    // places in the build tree.
    const QString tool = QCoreApplication::applicationDirPath() + "/../tools/pulograd-table";
    const QStringList names{"yellow", "green", "blue"};

    QElapsedTimer clock;
    clock.start();
    // Port 0 lets the system pick a free port, which the host then prints. The names after --give
    // must match `names`, under which the guests join.
    ToolProcess host(tool, {"host",         "--name", "host",     "--table", "bench",
                            "--port",       "0",      "--colour", "1",       "--give",
                            "yellow=2",     "--give", "green=3",  "--give",  "blue=4",
                            "--start-with", "4",      "--seed",   "2024",    "--timing"});
    std::optional<QByteArray> port;
    // The wait also ends when the host does, so a failed start is reported without sitting out the
    // limit.
    pulograd::testing::WaitFor([&] { return (port = host.LineAfter("port ")) || host.Ended(); },
                               RunLimit);
    if (!port) {
        std::fprintf(stderr, "the host did not open its table\n%s", host.Report().c_str());
        return 1;
    }
    std::vector<std::unique_ptr<ToolProcess>> guests;
    for (const QString& name : names) {
        guests.push_back(std::make_unique<ToolProcess>(
            tool, QStringList{"join", "--name", name, "--address", "127.0.0.1", "--port",
                              QString::fromLatin1(*port), "--timing"}));
    }
    const auto ended = [&] {
        return host.Ended() && std::all_of(guests.begin(), guests.end(),
                                           [](auto& guest) { return guest->Ended(); });
    };
    const bool finished = pulograd::testing::WaitFor(ended, RunLimit);
    // Counted from before the host was started, so starting the processes and joining the table
    // are included.
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    host.Stop();
    bool played = finished && host.Code() == 0;
    for (auto& guest : guests) {
        // Stopping comes before the test of the exit code, so each guest is stopped even when an
        // earlier one has failed or the wait ran out.
        guest->Stop();
        played = played && guest->Code() == 0;
    }
    if (!played) {
        std::fprintf(stderr, "the game did not end well\n%s", host.Report().c_str());
        return 1;
    }

    const std::vector<long long> sent = Times(host.Out(), "sent-move ");
    std::printf("game_seconds=%.3f moves=%zu\n", seconds, sent.size());
    for (std::size_t i = 0; i < guests.size(); ++i) {
        const std::vector<long long> arrived = Times(guests[i]->Out(), "got-move ");
        // Moves are paired by position, the k-th sent with the k-th arrived, which relies on both
        // lists having the same order. If 120 were sent and 118 arrived, the first 118 are
        // compared.
        const std::size_t count = std::min(sent.size(), arrived.size());
        long long total = 0;
        long long worst = 0;
        for (std::size_t k = 0; k < count; ++k) {
            // The difference has a meaning only because all processes run on one machine and read
            // the same monotonic clock.
            const long long latency = arrived[k] - sent[k];
            total += latency;
            worst = std::max(worst, latency);
        }
        // With no moves to compare the mean is printed as 0.0 instead of dividing by zero.
        std::printf("guest=%s moves=%zu mean_move_latency_us=%.1f worst_move_latency_us=%lld\n",
                    names[static_cast<qsizetype>(i)].toUtf8().constData(), count,
                    count ? static_cast<double>(total) / static_cast<double>(count) : 0.0, worst);
    }
    return 0;
}

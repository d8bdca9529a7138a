// pulograd-table-bench: a whole four-colour network game between a host and three guests, each a
// pulograd-table process over loopback, without windows. Prints the game's time and, for each
// guest, the mean and worst time from the host's "MOVE+" to its arrival there.

#include "tests/net/loopback.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int RunLimitMs = 300000;

// The times of the lines that begin with `prefix`, in microseconds of the monotonic clock.
std::vector<long long> Times(const QByteArray& out, const QByteArray& prefix) {
    std::vector<long long> times;
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith(prefix)) {
            times.push_back(line.sliced(line.lastIndexOf(' ') + 1).toLongLong());
        }
    }
    return times;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QString tool = QCoreApplication::applicationDirPath() + "/../tools/pulograd-table";
    const QString port = QString::number(pulograd::testing::FreePort());
    const QStringList names{"yellow", "green", "blue"};

    QElapsedTimer clock;
    clock.start();
    QProcess host;
    host.start(tool, {"host",         "--name", "host",     "--table", "bench",
                      "--port",       port,     "--colour", "1",       "--give",
                      "yellow=2",     "--give", "green=3",  "--give",  "blue=4",
                      "--start-with", "4",      "--seed",   "2024",    "--timing"});
    if (!host.waitForReadyRead(RunLimitMs)) {
        std::fprintf(stderr, "the host did not open its table\n");
        return 1;
    }
    std::vector<std::unique_ptr<QProcess>> guests;
    for (const QString& name : names) {
        auto guest = std::make_unique<QProcess>();
        guest->start(
            tool, {"join", "--name", name, "--address", "127.0.0.1", "--port", port, "--timing"});
        guests.push_back(std::move(guest));
    }
    bool finished = true;
    for (auto& guest : guests) {
        finished = guest->waitForFinished(RunLimitMs) && guest->exitCode() == 0 && finished;
    }
    finished = host.waitForFinished(RunLimitMs) && host.exitCode() == 0 && finished;
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    if (!finished) {
        std::fprintf(stderr, "the game did not end well\n");
        return 1;
    }

    const std::vector<long long> sent = Times(host.readAllStandardOutput(), "sent-move ");
    std::printf("game_seconds=%.3f moves=%zu\n", seconds, sent.size());
    for (std::size_t i = 0; i < guests.size(); ++i) {
        const std::vector<long long> arrived =
            Times(guests[i]->readAllStandardOutput(), "got-move ");
        const std::size_t count = std::min(sent.size(), arrived.size());
        long long total = 0;
        long long worst = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const long long latency = arrived[k] - sent[k];
            total += latency;
            worst = std::max(worst, latency);
        }
        std::printf("guest=%s moves=%zu mean_move_latency_us=%.1f worst_move_latency_us=%lld\n",
                    names[static_cast<qsizetype>(i)].toUtf8().constData(), count,
                    count ? static_cast<double>(total) / static_cast<double>(count) : 0.0, worst);
    }
    return 0;
}

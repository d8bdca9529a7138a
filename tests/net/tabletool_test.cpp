#include "loopback.h"
#include "resplitproxy.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pulograd {
namespace {

using namespace std::chrono_literals;

constexpr int RunLimitMs = 120000;

struct ToolRun {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString out;
    QString err;
    int code = -1;
};

std::unique_ptr<ToolRun> Start(const QStringList& arguments) {
    auto run = std::make_unique<ToolRun>();
    run->process->start(QStringLiteral(PULOGRAD_TABLE_TOOL), arguments);
    EXPECT_TRUE(run->process->waitForStarted(RunLimitMs));
    return run;
}

void Finish(ToolRun& run) {
    if (!run.process->waitForFinished(RunLimitMs)) {
        run.process->kill();
        run.process->waitForFinished(RunLimitMs);
    }
    run.out = QString::fromUtf8(run.process->readAllStandardOutput());
    run.err = QString::fromUtf8(run.process->readAllStandardError());
    run.code = run.process->exitStatus() == QProcess::NormalExit ? run.process->exitCode() : -1;
}

// The lines of the table's game: throws, moves, positions, places and the ending.
QStringList Trace(const QString& out) {
    QStringList lines;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        for (const char* prefix : {"throw ", "move ", "pos ", "place ", "end "}) {
            if (line.startsWith(QLatin1String(prefix))) {
                lines.push_back(line);
            }
        }
    }
    return lines;
}

// Waits until the host prints its table line: it listens.
bool WaitForTable(ToolRun& host) {
    QString seen;
    for (int i = 0; i < 600 && !seen.contains(QStringLiteral("table ")); ++i) {
        host.process->waitForReadyRead(100);
        seen += QString::fromUtf8(host.process->peek(1 << 16));
    }
    return seen.contains(QStringLiteral("table "));
}

TEST(TableToolTest, AHostAndTwoGuestsPlayAWholeGameThroughAResplittingProxy) {
    const std::uint16_t port = testing::FreePort();
    std::unique_ptr<ToolRun> host =
        Start({"host", "--name", QString::fromUtf8("Хост"), "--table", QString::fromUtf8("Маса"),
               "--port", QString::number(port), "--colour", "1", "--give", "bytes=2", "--give",
               "merged=3", "--start-with", "3", "--seed", "11", "--trace"});
    ASSERT_TRUE(WaitForTable(*host));
    testing::ResplitProxy proxy(port, 150s);
    const QString proxyPort = QString::number(proxy.Port());
    std::unique_ptr<ToolRun> bytes =
        Start({"join", "--name", "bytes", "--address", "127.0.0.1", "--port", proxyPort, "--chat",
               QString::fromUtf8("здравейте"), "--chat", QString::fromUtf8("CHAT+Хост+аз;съм"),
               "--trace"});
    // The second guest joins once the first is in, so it gets the merging half of the proxy.
    testing::WaitFor([] { return false; }, 300ms);
    std::unique_ptr<ToolRun> merged = Start({"join", "--name", "merged", "--address", "127.0.0.1",
                                             "--port", proxyPort, "--chat", "hello", "--trace"});
    Finish(*bytes);
    Finish(*merged);
    Finish(*host);

    for (const ToolRun* run : {host.get(), bytes.get(), merged.get()}) {
        EXPECT_EQ(run->code, 0) << run->err.toStdString();
        EXPECT_TRUE(run->err.isEmpty()) << run->err.toStdString();
    }
    const QStringList hostTrace = Trace(host->out);
    ASSERT_GT(hostTrace.size(), 100);
    // Every seat tells the same game; only the last line, each seat's own ending, may differ.
    for (const ToolRun* guest : {bytes.get(), merged.get()}) {
        const QStringList trace = Trace(guest->out);
        ASSERT_EQ(trace.size(), hostTrace.size());
        EXPECT_EQ(trace.mid(0, trace.size() - 1), hostTrace.mid(0, hostTrace.size() - 1));
    }
    // Each seat won exactly when its colour finished first.
    const std::pair<const ToolRun*, const char*> seats[] = {
        {host.get(), "place 1 1"}, {bytes.get(), "place 2 1"}, {merged.get(), "place 3 1"}};
    for (const auto& [run, first] : seats) {
        const bool won = hostTrace.contains(QLatin1String(first));
        EXPECT_EQ(Trace(run->out).back(),
                  won ? QStringLiteral("end won") : QStringLiteral("end lost"));
    }
    // Every chat line reached every seat at the table under its sender's real name, cleaned of
    // separators; the second guest sat down after the first one's lines.
    for (const ToolRun* run : {host.get(), bytes.get(), merged.get()}) {
        const QStringList lines = run->out.split(QLatin1Char('\n'));
        if (run != merged.get()) {
            EXPECT_TRUE(lines.contains(QString::fromUtf8("bytes> здравейте")));
            EXPECT_TRUE(lines.contains(QString::fromUtf8("bytes> CHATХостазсъм")));
        }
        EXPECT_TRUE(lines.contains(QStringLiteral("merged> hello")));
        EXPECT_FALSE(run->out.contains(QString::fromUtf8("Хост> аз")));
    }
}

TEST(TableToolTest, BadArgumentsAndAFailedJoinHaveTheirExitCodes) {
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"sit"}, QStringList{"host", "--name", "x"},
          QStringList{"join", "--name", "x"},
          QStringList{"host", "--name", "x", "--table", "t", "--colour", "7"},
          QStringList{"join", "--name", "x", "--address", "127.0.0.1", "--port", "0"}}) {
        std::unique_ptr<ToolRun> run = Start(arguments);
        Finish(*run);
        EXPECT_EQ(run->code, 2) << arguments.join(' ').toStdString();
    }
    std::unique_ptr<ToolRun> run = Start({"join", "--name", "x", "--address", "127.0.0.1", "--port",
                                          QString::number(testing::FreePort())});
    Finish(*run);
    EXPECT_EQ(run->code, 1);
    EXPECT_FALSE(run->err.isEmpty());
}

} // namespace
} // namespace pulograd

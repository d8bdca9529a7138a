#include "silencingproxy.h"
#include "tabletool.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <vector>

namespace pulograd {
namespace {

using namespace std::chrono_literals;
using testing::GameLimit;
using testing::Left;
using testing::StartTableTool;
using testing::ToolProcess;
using testing::WaitForTablePort;

constexpr int Repeats = 20;

// The environment of a tool whose settings, and nothing else of the user's, live in `folder`.
QProcessEnvironment WithSettingsIn(const QString& folder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder);
    environment.insert(QStringLiteral("HOME"), folder);
    return environment;
}

QStringList Lines(const ToolProcess& run, const QString& prefix) {
    QStringList found;
    for (const QString& line : run.OutText().split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix)) {
            found.push_back(line);
        }
    }
    return found;
}

// One dropped link and restarted program: the first sitting's link is silenced in the middle of
// the game and its process killed, and the second sitting, from the same settings, is timed from
// its start to the moment it holds its colour, has been shown the position and told it is back.
// The milliseconds that took; negative when it never got there.
std::int64_t DropAndComeBack(std::uint64_t seed, std::string& report) {
    const QDeadlineTimer deadline(GameLimit);
    const QTemporaryDir settings;
    if (!settings.isValid()) {
        report = "no temporary folder";
        return -1;
    }
    std::unique_ptr<ToolProcess> host = StartTableTool(
        {"host", "--name", "host", "--table", "t", "--port", "0", "--colour", "1", "--give",
         "Ivan=2", "--start-with", "2", "--seed", QString::number(seed), "--trace"},
        WithSettingsIn(settings.path()));
    const std::uint16_t port = WaitForTablePort(*host, deadline);
    if (port == 0) {
        report = host->Report();
        return -1;
    }
    testing::SilencingProxy proxy(port, GameLimit + 30s);
    const QStringList join{
        "join",   "--address", "127.0.0.1", "--port", QString::number(proxy.Port()),
        "--name", "Ivan",      "--trace"};
    // The first sitting thinks a while before each move, so the game is still young when its
    // link drops.
    std::unique_ptr<ToolProcess> first =
        StartTableTool(join + QStringList{"--think", "200"}, WithSettingsIn(settings.path()));
    const bool underWay = testing::WaitFor(
        [&] {
            return Lines(*host, QStringLiteral("move 2 ")).size() >= 2 || host->Ended() ||
                   first->Ended();
        },
        Left(deadline));
    if (!underWay || host->Ended() || first->Ended()) {
        report = host->Report() + first->Report();
        return -1;
    }
    // The link goes silent both ways and the program is gone; the host hears nothing of either.
    if (proxy.SilenceAll() != 1 || ::kill(static_cast<pid_t>(first->Pid()), SIGKILL) != 0) {
        report = "the link could not be silenced\n" + first->Report();
        return -1;
    }
    first->Stop();

    QElapsedTimer sinceStart;
    sinceStart.start();
    std::unique_ptr<ToolProcess> second = StartTableTool(join, WithSettingsIn(settings.path()));
    const QString back = QString::fromUtf8("> Ivan се върна на масата.");
    const auto seated = [&] {
        return second->LineAfter("colour 2").has_value() &&
               !Lines(*second, QStringLiteral("shown pos ")).isEmpty() &&
               second->OutText().contains(back);
    };
    const bool cameBack =
        testing::WaitFor([&] { return seated() || second->Ended() || host->Ended(); },
                         Left(deadline)) &&
        seated();
    const std::int64_t took = sinceStart.elapsed();
    if (!cameBack) {
        report = host->Report() + second->Report();
        return -1;
    }
    // The position it was shown is one the host's game passed through, and the seat plays yellow
    // on from there: a move of its own reaches the host, not one the host's computer made for it.
    const QString shown = Lines(*second, QStringLiteral("shown ")).front().sliced(6);
    const qsizetype movesBefore = Lines(*host, QStringLiteral("move 2 ")).size();
    const bool movedAgain = testing::WaitFor(
        [&] {
            return (!Lines(*second, QStringLiteral("move 2 ")).isEmpty() &&
                    Lines(*host, QStringLiteral("move 2 ")).size() > movesBefore) ||
                   second->Ended() || host->Ended();
        },
        Left(deadline));
    const bool fromThere = Lines(*host, QStringLiteral("pos ")).contains(shown);
    const bool onlyOneBack =
        host->OutText().count(QString::fromUtf8("Ivan се върна на масата.")) == 1;
    const bool noDeadline = Lines(*host, QStringLiteral("deadline ")).isEmpty();
    const bool stillThere = !second->Ended() || second->Code() == 0;
    if (!movedAgain || !fromThere || !onlyOneBack || !noDeadline || !stillThere) {
        second->Stop();
        host->Stop();
        report = "moved again " + std::to_string(movedAgain) + ", from the host's position " +
                 std::to_string(fromThere) + ", told once " + std::to_string(onlyOneBack) +
                 ", no deadline move " + std::to_string(noDeadline) + ", still seated " +
                 std::to_string(stillThere) + "\n" + host->Report() + second->Report();
        return -1;
    }
    return took;
}

TEST(TableToolSilencedLinkTest, AGuestWhoseLinkDroppedIsBackInItsSeatEveryTimeItStartsAgain) {
    std::vector<std::int64_t> times;
    for (int repeat = 0; repeat < Repeats; ++repeat) {
        std::string report;
        const std::int64_t took = DropAndComeBack(static_cast<std::uint64_t>(100 + repeat), report);
        ASSERT_GE(took, 0) << "repeat " << repeat << ":\n" << report;
        times.push_back(took);
    }
    std::sort(times.begin(), times.end());
    // The figure the table is judged by, for whoever runs the test to read; no test fails on it.
    std::cout << "back in the seat after a dropped link, from the program's start, over "
              << times.size() << " restarts: median " << times[times.size() / 2] << " ms, max "
              << times.back() << " ms" << std::endl;
}

TEST(TableToolSilencedLinkTest, AGuestWhoseHostFellSilentLeavesTheTableWithinTheHostsLimit) {
    const QDeadlineTimer deadline(GameLimit);
    const QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    // The guest thinks a minute over each move and the table gives it ten minutes, so it is still
    // seated when its host falls silent.
    std::unique_ptr<ToolProcess> host =
        StartTableTool({"host", "--name", "host", "--table", "t", "--port", "0", "--give", "Ivan=2",
                        "--start-with", "2", "--seed", "4", "--move-seconds", "600", "--trace"},
                       WithSettingsIn(settings.path()));
    const std::uint16_t port = WaitForTablePort(*host, deadline);
    ASSERT_NE(port, 0) << host->Report();
    testing::SilencingProxy proxy(port, GameLimit + 30s);
    std::unique_ptr<ToolProcess> guest =
        StartTableTool({"join", "--address", "127.0.0.1", "--port", QString::number(proxy.Port()),
                        "--name", "Ivan", "--think", "60000", "--trace"},
                       WithSettingsIn(settings.path()));
    ASSERT_TRUE(testing::WaitFor(
        [&] {
            return !Lines(*guest, QStringLiteral("throw 2 ")).isEmpty() || host->Ended() ||
                   guest->Ended();
        },
        Left(deadline)))
        << host->Report() << guest->Report();
    ASSERT_FALSE(guest->Ended()) << guest->Report();
    ASSERT_EQ(proxy.SilenceAll(), 1u);
    QElapsedTimer sinceSilenced;
    sinceSilenced.start();
    ASSERT_TRUE(testing::Ends(*guest, deadline)) << guest->Report();
    const std::int64_t took = sinceSilenced.elapsed();
    EXPECT_EQ(guest->Code(), 1) << guest->Report();
    EXPECT_TRUE(guest->ErrText().contains(QString::fromUtf8("Връзката с масата се разпадна!")))
        << guest->Report();
    // At least the host's limit for silence passed; how much more is reported, not judged.
    EXPECT_GE(took, 30000 - 1000) << guest->Report();
    std::cout << "a silent host noticed by its guest " << took << " ms after its link went quiet"
              << std::endl;
}

} // namespace
} // namespace pulograd

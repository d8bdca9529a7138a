#include "tabletool.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace pulograd {
namespace {

using namespace std::chrono_literals;
using testing::GameLimit;
using testing::Left;
using testing::StartTableTool;
using testing::ToolProcess;
using testing::Trace;

constexpr int MoveSeconds = 2;
// How late the host's computer may move for a silent person: the timer is precise, but a busy
// machine may be slow to run it.
constexpr double LateLimitMs = 10000;

// The milliseconds of the host's "deadline C MS" lines for colour `colour`.
std::vector<double> DeadlineMoves(const QString& out, int colour) {
    std::vector<double> elapsed;
    const QRegularExpression line(QStringLiteral("^deadline (\\d) (\\d+\\.\\d{3})$"),
                                  QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(out); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        if (found.captured(1).toInt() == colour) {
            elapsed.push_back(found.captured(2).toDouble());
        }
    }
    return elapsed;
}

TEST(TableDeadlineTest,
     AGuestThatFallsSilentIsMovedForAtTheDeadlineAndLosesItsColourAfterThreeMisses) {
    const QDeadlineTimer deadline(GameLimit);
    std::unique_ptr<ToolProcess> host = StartTableTool(
        {"host", "--name", QString::fromUtf8("Хост"), "--table", QString::fromUtf8("Маса"),
         "--port", "0", "--colour", "1", "--give", "silent=2", "--start-with", "2", "--seed", "17",
         "--move-seconds", QString::number(MoveSeconds), "--trace"});
    const std::uint16_t port = testing::WaitForTablePort(*host, deadline);
    ASSERT_NE(port, 0) << host->Report();
    std::unique_ptr<ToolProcess> silent =
        StartTableTool({"join", "--name", "silent", "--address", "127.0.0.1", "--port",
                        QString::number(port), "--silent-after-moves", "1", "--trace"});
    const bool ended =
        testing::WaitFor([&] { return host->Ended() && silent->Ended(); }, Left(deadline));
    host->Stop();
    silent->Stop();
    ASSERT_TRUE(ended) << host->Report() << silent->Report();
    EXPECT_EQ(host->Code(), 0) << host->Report();
    EXPECT_EQ(silent->Code(), 0) << silent->Report();

    // The silent seat moved once, then missed three moves, each moved by the host's computer
    // about MoveSeconds after it became due; then its colour was the computer's without a clock.
    const QString hostOut = host->OutText();
    const std::vector<double> late = DeadlineMoves(hostOut, 2);
    ASSERT_EQ(late.size(), 3u) << host->Report();
    for (const double elapsed : late) {
        EXPECT_GE(elapsed, MoveSeconds * 1000);
        EXPECT_LT(elapsed, MoveSeconds * 1000 + LateLimitMs);
    }
    EXPECT_TRUE(DeadlineMoves(hostOut, 1).empty()) << "the host's own seat moved in time";

    // Every seat's memo told each miss and the release, the guest's as the table's own lines.
    const QString missed = QString::fromUtf8("Времето на silent за ход изтече — мести компютърът.");
    const QString released = QString::fromUtf8(
        "silent пропусна три хода подред и става кибик — компютърът поема цвета.");
    const QStringList hostLines = hostOut.split(QLatin1Char('\n'));
    const QStringList guestLines = silent->OutText().split(QLatin1Char('\n'));
    EXPECT_EQ(hostLines.count(missed), 3);
    EXPECT_EQ(hostLines.count(released), 1);
    EXPECT_EQ(guestLines.count(QStringLiteral("> ") + missed), 3);
    EXPECT_EQ(guestLines.count(QStringLiteral("> ") + released), 1);
    // The silent person stayed at the table as an onlooker until the game ended.
    EXPECT_FALSE(hostOut.left(hostOut.indexOf(QStringLiteral("\nend ")))
                     .contains(QString::fromUtf8("silent става от масата.")));

    // Both seats tell the same game; only each seat's own ending may differ.
    const QStringList hostTrace = Trace(hostOut);
    const QStringList guestTrace = Trace(silent->OutText());
    ASSERT_GT(hostTrace.size(), 100);
    ASSERT_EQ(guestTrace.size(), hostTrace.size());
    EXPECT_EQ(guestTrace.mid(0, guestTrace.size() - 1), hostTrace.mid(0, hostTrace.size() - 1));
}

TEST(TableDeadlineTest, TheDeadlineAndSilenceFlagsTakeOnlyTheirRangesAndRoles) {
    const QDeadlineTimer deadline(GameLimit);
    const QStringList host{"host", "--name", "x", "--table", "t"};
    const QStringList join{"join", "--name", "x", "--address", "127.0.0.1"};
    for (const QStringList& arguments :
         {host + QStringList{"--move-seconds", "0"}, host + QStringList{"--move-seconds", "601"},
          host + QStringList{"--move-seconds", "2s"}, host + QStringList{"--move-seconds"},
          host + QStringList{"--silent-after-moves", "1"},
          join + QStringList{"--move-seconds", "30"},
          join + QStringList{"--silent-after-moves", "-1"}}) {
        std::unique_ptr<ToolProcess> run = StartTableTool(arguments);
        ASSERT_TRUE(testing::Ends(*run, deadline)) << run->Report();
        EXPECT_EQ(run->Code(), 2) << run->Report();
    }
}

} // namespace
} // namespace pulograd

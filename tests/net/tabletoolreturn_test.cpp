#include "loopback.h"
#include "resplitproxy.h"
#include "tabletool.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace pulograd {
namespace {

using namespace std::chrono_literals;
using testing::AllEnd;
using testing::GameLimit;
using testing::Left;
using testing::StartTableTool;
using testing::ToolProcess;
using testing::Trace;
using testing::WaitForTablePort;

// The story of a trace: its lines without the seat's own ending.
QStringList Story(const QStringList& trace) {
    return !trace.isEmpty() && trace.back().startsWith(QLatin1String("end "))
               ? trace.mid(0, trace.size() - 1)
               : trace;
}

// Whether `part` is a run of `whole`'s lines that ends where `whole` ends.
bool EndsWith(const QStringList& whole, const QStringList& part) {
    return part.size() <= whole.size() && whole.mid(whole.size() - part.size()) == part;
}

qsizetype MovesOf(const QStringList& trace, int colour) {
    const QString prefix = QStringLiteral("move %1 ").arg(colour);
    return std::count_if(trace.begin(), trace.end(),
                         [&prefix](const QString& line) { return line.startsWith(prefix); });
}

std::string Reports(const std::vector<ToolProcess*>& runs) {
    std::string reports;
    for (const ToolProcess* run : runs) {
        reports += run->Report();
    }
    return reports;
}

TEST(TableToolReturnTest, AGuestThatLeavesMidGameComesBackToItsColourAndEverySeatAgrees) {
    const QDeadlineTimer deadline(GameLimit);
    std::unique_ptr<ToolProcess> host =
        StartTableTool({"host", "--name", QString::fromUtf8("Хост"), "--table", "t", "--port", "0",
                        "--colour", "1", "--give", "back=2", "--give", "stay=3", "--start-with",
                        "3", "--seed", "21", "--trace"});
    const std::uint16_t port = WaitForTablePort(*host, deadline);
    ASSERT_NE(port, 0) << host->Report();
    // The leaving guest goes through the proxy: one of its sittings reads the table byte by
    // byte, the other in merged pieces.
    testing::ResplitProxy proxy(port, GameLimit + 30s);
    // Green thinks a while before each move, so the game outlasts the time the other is away.
    std::unique_ptr<ToolProcess> stay =
        StartTableTool({"join", "--name", "stay", "--address", "127.0.0.1", "--port",
                        QString::number(port), "--think", "40", "--trace"});
    std::unique_ptr<ToolProcess> back =
        StartTableTool({"join", "--name", "back", "--address", "127.0.0.1", "--port",
                        QString::number(proxy.Port()), "--leave-after-moves", "3",
                        "--come-back-after", "1", "--level", "strong", "--trace"});
    const std::vector<ToolProcess*> seats{host.get(), stay.get(), back.get()};
    ASSERT_TRUE(AllEnd(seats, deadline)) << Reports(seats);
    for (const ToolProcess* run : seats) {
        EXPECT_EQ(run->Code(), 0) << run->Report();
        EXPECT_TRUE(run->Err().isEmpty()) << run->Report();
    }

    // The guest left once and came back once, and every seat's memo says so.
    const QString out = back->OutText();
    const qsizetype leftAt = out.indexOf(QStringLiteral("\nleaving\n"));
    const qsizetype backAt = out.indexOf(QStringLiteral("\ncoming back\n"));
    ASSERT_GE(leftAt, 0) << back->Report();
    ASSERT_GT(backAt, leftAt) << back->Report();
    EXPECT_EQ(out.count(QStringLiteral("\nleaving\n")), 1);
    for (const ToolProcess* run : seats) {
        const QString line = run == host.get() ? QStringLiteral("\nback се върна на масата.\n")
                                               : QStringLiteral("\n> back се върна на масата.\n");
        EXPECT_EQ(run->OutText().count(line), 1) << run->Report();
    }
    EXPECT_TRUE(host->OutText().contains(QStringLiteral("\nusers Хост stay back\n")))
        << host->Report();

    // Before it left it told the game from the start; after it came back it told the rest of it
    // to the end, and moved its own pawns again; meanwhile the table went on without it.
    const int yellow = 2;
    const QStringList hostStory = Story(Trace(host->OutText()));
    const QStringList before = Trace(out.first(leftAt));
    const QStringList after = Story(Trace(out.sliced(backAt)));
    ASSERT_GT(before.size(), 5);
    ASSERT_GT(after.size(), 100);
    EXPECT_EQ(hostStory.mid(0, before.size()), before);
    EXPECT_TRUE(EndsWith(hostStory, after));
    EXPECT_GT(hostStory.size(), before.size() + after.size());
    EXPECT_GE(MovesOf(before, yellow), 3);
    EXPECT_GT(MovesOf(after, yellow), 0);
    EXPECT_EQ(Story(Trace(stay->OutText())), hostStory);
    // The final position is the same on every seat.
    for (const ToolProcess* run : seats) {
        const QStringList story = Story(Trace(run->OutText()));
        const auto lastPosition = [](const QStringList& lines) {
            const auto found = std::find_if(lines.rbegin(), lines.rend(), [](const QString& line) {
                return line.startsWith(QLatin1String("pos "));
            });
            return found == lines.rend() ? QString() : *found;
        };
        EXPECT_EQ(lastPosition(story), lastPosition(hostStory)) << run->Report();
    }
}

TEST(TableToolReturnTest, AnOnlookerWhoSitsDownMidGameEndsWithTheHostsPosition) {
    const QDeadlineTimer deadline(GameLimit);
    std::unique_ptr<ToolProcess> host =
        StartTableTool({"host", "--name", "host", "--table", "t", "--port", "0", "--give", "slow=4",
                        "--start-with", "2", "--seed", "8", "--trace"});
    const std::uint16_t port = WaitForTablePort(*host, deadline);
    ASSERT_NE(port, 0) << host->Report();
    testing::ResplitProxy proxy(port, GameLimit + 30s);
    std::unique_ptr<ToolProcess> slow =
        StartTableTool({"join", "--name", "slow", "--address", "127.0.0.1", "--port",
                        QString::number(port), "--think", "30", "--trace"});
    // The onlooker sits down once the game is well under way, through the proxy.
    ASSERT_TRUE(testing::WaitFor(
        [&] { return Trace(host->OutText()).size() > 30 || host->Ended() || slow->Ended(); },
        Left(deadline)))
        << host->Report() << slow->Report();
    ASSERT_FALSE(host->Ended()) << host->Report();
    std::unique_ptr<ToolProcess> late =
        StartTableTool({"join", "--name", "late", "--address", "127.0.0.1", "--port",
                        QString::number(proxy.Port()), "--trace"});
    const std::vector<ToolProcess*> seats{host.get(), slow.get(), late.get()};
    ASSERT_TRUE(AllEnd(seats, deadline)) << Reports(seats);
    for (const ToolProcess* run : seats) {
        EXPECT_EQ(run->Code(), 0) << run->Report();
        EXPECT_TRUE(run->Err().isEmpty()) << run->Report();
    }
    const QStringList hostStory = Story(Trace(host->OutText()));
    const QStringList lateStory = Story(Trace(late->OutText()));
    ASSERT_GT(lateStory.size(), 20) << late->Report();
    EXPECT_LT(lateStory.size() + 30, hostStory.size());
    EXPECT_TRUE(EndsWith(hostStory, lateStory)) << late->Report();
    EXPECT_EQ(Trace(late->OutText()).back(), QStringLiteral("end lost"));
}

} // namespace
} // namespace pulograd

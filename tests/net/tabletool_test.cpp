/*
 * Runs the table tool as separate host and guest processes and judges the games by their exit
 * codes and printed lines. A test starts a host, reads the port it prints, starts guests against
 * that port and waits for the processes to end by themselves. The traces of the seats are then
 * compared, since seats at one table must report the same throws, moves and positions. One
 * deadline is shared by the waits of a test, so time used by an early step is taken from the later
 * ones.
 */
#include "resplitproxy.h"
#include "tabletool.h"

#include <QDeadlineTimer>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace pulograd {
namespace {

using namespace std::chrono_literals;
using testing::Ends;
using testing::GameLimit;
using testing::Left;
using testing::Trace;
using testing::WaitForTablePort;

std::unique_ptr<testing::ToolProcess> Start(const QStringList& arguments) {
    return testing::StartTableTool(arguments);
}

TEST(TableToolTest, AHostAndTwoGuestsPlayAWholeGameThroughAResplittingProxy) {
    const QDeadlineTimer deadline(GameLimit);
    // Colours are tied to names before anyone joins: the host has 1, "bytes" 2 and "merged" 3. The
    // place lines checked at the end rely on this.
    std::unique_ptr<testing::ToolProcess> host =
        Start({"host", "--name", QString::fromUtf8("Хост"), "--table", QString::fromUtf8("Маса"),
               "--port", "0", "--colour", "1", "--give", "bytes=2", "--give", "merged=3",
               "--start-with", "3", "--seed", "11", "--trace"});
    const std::uint16_t port = WaitForTablePort(*host, deadline);
    // Port 0 here means that the host ended or ran out of time before printing a port, so its
    // report is the useful output.
    ASSERT_NE(port, 0) << host->Report();
    // The proxy is given 30 seconds more than the game, 430 in all, so the game's deadline runs
    // out first.
    testing::ResplitProxy proxy(port, GameLimit + 30s);
    const QString proxyPort = QString::number(proxy.Port());
    std::unique_ptr<testing::ToolProcess> bytes =
        Start({"join", "--name", "bytes", "--address", "127.0.0.1", "--port", proxyPort, "--chat",
               QString::fromUtf8("здравейте"), "--chat", QString::fromUtf8("CHAT+Хост+аз;съм"),
               "--level", "easy", "--trace"});
    // The second guest sits down once the host has heard the first one's lines, so it gets the
    // merging half of the proxy and the lines come before it.
    ASSERT_TRUE(testing::WaitFor(
        [&] {
            // The newline in the pattern makes sure that the whole line has been printed. A
            // process that ended also stops the wait, so a crash is reported at once and not after
            // the full deadline.
            return host->OutText().contains(QString::fromUtf8("bytes> CHATХостазсъм\n")) ||
                   host->Ended() || bytes->Ended();
        },
        Left(deadline)))
        << host->Report() << bytes->Report();
    // The wait above is also satisfied by an ended host, so that case is told apart here.
    ASSERT_FALSE(host->Ended()) << host->Report() << bytes->Report();
    std::unique_ptr<testing::ToolProcess> merged =
        Start({"join", "--name", "merged", "--address", "127.0.0.1", "--port", proxyPort, "--chat",
               "hello", "--level", "strong", "--trace"});
    const std::vector<testing::ToolProcess*> seats{host.get(), bytes.get(), merged.get()};
    // AllEnd stops the processes even when time runs out, so the reports below are taken from
    // finished runs.
    const bool ended = testing::AllEnd(seats, deadline);
    ASSERT_TRUE(ended) << host->Report() << bytes->Report() << merged->Report();

    for (const testing::ToolProcess* run : seats) {
        EXPECT_EQ(run->Code(), 0) << run->Report();
        // Even a run with exit code 0 fails if it wrote anything to its error output.
        EXPECT_TRUE(run->Err().isEmpty()) << run->Report();
        // The host showed its secret at the end, and every seat found each throw it saw honest.
        EXPECT_TRUE(run->OutText().contains(QString::fromUtf8("Заровете бяха честни.\n")))
            << run->Report();
        // Checked on its own, because finding the good line does not rule out a bad one elsewhere
        // in the output.
        EXPECT_FALSE(run->OutText().contains(QString::fromUtf8("не бяха честни"))) << run->Report();
    }
    const QStringList hostTrace = Trace(host->OutText());
    // Two empty traces would compare equal, so a real game's worth of lines is required first.
    ASSERT_GT(hostTrace.size(), 100);
    // Every seat tells the same game; only the last line, each seat's own ending, may differ.
    for (const testing::ToolProcess* guest : {bytes.get(), merged.get()}) {
        const QStringList trace = Trace(guest->OutText());
        // The sizes must match before the last line is cut off both lists; otherwise a missing
        // line would be harder to tell from a different ending.
        ASSERT_EQ(trace.size(), hostTrace.size());
        EXPECT_EQ(trace.mid(0, trace.size() - 1), hostTrace.mid(0, hostTrace.size() - 1));
    }
    // Each seat won exactly when its colour finished first.
    const std::pair<const testing::ToolProcess*, const char*> places[] = {
        {host.get(), "place 1 1"}, {bytes.get(), "place 2 1"}, {merged.get(), "place 3 1"}};
    // In a place line the first number is the colour and the second the place: "place 2 1" says
    // that colour 2, the seat "bytes", finished first.
    for (const auto& [run, first] : places) {
        const bool won = hostTrace.contains(QLatin1String(first));
        // The ending is the last line of a seat's trace. The list is not empty here, as the sizes
        // were asserted above.
        EXPECT_EQ(Trace(run->OutText()).back(),
                  won ? QStringLiteral("end won") : QStringLiteral("end lost"));
    }
    // Every chat line reached every seat at the table under its sender's real name, cleaned of
    // separators; the second guest sat down after the first one's lines.
    for (const testing::ToolProcess* run : seats) {
        // Split into lines so that contains compares a whole line, sender's name included, and not
        // a part of one.
        const QStringList lines = run->OutText().split(QLatin1Char('\n'));
        if (run != merged.get()) {
            EXPECT_TRUE(lines.contains(QString::fromUtf8("bytes> здравейте")));
            EXPECT_TRUE(lines.contains(QString::fromUtf8("bytes> CHATХостазсъм")));
        }
        EXPECT_TRUE(lines.contains(QStringLiteral("merged> hello")));
        // This text would appear if the name inside the imitated line had been taken as the
        // sender.
        EXPECT_FALSE(run->OutText().contains(QString::fromUtf8("Хост> аз")));
    }
}

// How many lines of `text` begin with `prefix`.
qsizetype LinesStarting(const QString& text, const QString& prefix) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    return std::count_if(lines.begin(), lines.end(),
                         [&](const QString& line) { return line.startsWith(prefix); });
}

TEST(TableToolTest, MoveRequestsNamingAThrowBeforeOrAfterTheOneDueAreNeverApplied) {
    const QDeadlineTimer deadline(GameLimit);
    // Colour 1 goes to the guest that sends the mistimed requests and 3 to the ordinary one, so
    // both take part in the game.
    std::unique_ptr<testing::ToolProcess> host =
        Start({"host", "--name", "host", "--table", "t", "--port", "0", "--give", "hostile=1",
               "--give", "honest=3", "--start-with", "3", "--seed", "5", "--trace"});
    const std::uint16_t port = WaitForTablePort(*host, deadline);
    ASSERT_NE(port, 0) << host->Report();
    const QString hostPort = QString::number(port);
    std::unique_ptr<testing::ToolProcess> hostile =
        Start({"join", "--name", "hostile", "--address", "127.0.0.1", "--port", hostPort,
               "--hostile", "--trace"});
    std::unique_ptr<testing::ToolProcess> honest = Start(
        {"join", "--name", "honest", "--address", "127.0.0.1", "--port", hostPort, "--trace"});
    const std::vector<testing::ToolProcess*> seats{host.get(), hostile.get(), honest.get()};
    const bool ended = testing::AllEnd(seats, deadline);
    ASSERT_TRUE(ended) << host->Report() << hostile->Report() << honest->Report();
    for (const testing::ToolProcess* run : seats) {
        EXPECT_EQ(run->Code(), 0) << run->Report();
    }
    // The hostile guest prints a line for each mistimed request, which gives the number to hold
    // against the host's refusals.
    const qsizetype early = LinesStarting(hostile->OutText(), QStringLiteral("hostile early "));
    const qsizetype late = LinesStarting(hostile->OutText(), QStringLiteral("hostile late "));
    // A floor for both kinds, so that the equality below cannot pass on a handful of requests or
    // on none.
    EXPECT_GE(early, 100) << hostile->Report();
    EXPECT_GE(late, 100) << hostile->Report();
    // Every one of them was refused for the throw it named, and no honest request was.
    EXPECT_EQ(LinesStarting(host->OutText(), QStringLiteral("refused ")), early + late)
        << host->Report();
    EXPECT_EQ(LinesStarting(host->OutText(), QStringLiteral("deadline ")), 0) << host->Report();
    const QStringList hostTrace = Trace(host->OutText());
    for (const testing::ToolProcess* guest : {hostile.get(), honest.get()}) {
        const QStringList trace = Trace(guest->OutText());
        ASSERT_EQ(trace.size(), hostTrace.size()) << guest->Report();
        // Equal traces show that the refused requests left no mark on the game at any seat. Only
        // the last line, the seat's own ending, is left out.
        EXPECT_EQ(trace.mid(0, trace.size() - 1), hostTrace.mid(0, hostTrace.size() - 1));
    }
}

TEST(TableToolTest, BadArgumentsAndAFailedJoinHaveTheirExitCodes) {
    const QDeadlineTimer deadline(GameLimit);
    // The cases cover a missing command, an unknown one, missing options and values out of range.
    // "Strong" fails although "strong" is accepted, so case matters, and port 0 is good for a host
    // but not for a guest.
    for (const QStringList& arguments :
         {QStringList{}, QStringList{"sit"}, QStringList{"host", "--name", "x"},
          QStringList{"join", "--name", "x"},
          QStringList{"host", "--name", "x", "--table", "t", "--colour", "7"},
          QStringList{"host", "--name", "x", "--table", "t", "--level", "hard"},
          QStringList{"join", "--name", "x", "--address", "127.0.0.1", "--level", "Strong"},
          QStringList{"join", "--name", "x", "--address", "127.0.0.1", "--port", "0"}}) {
        std::unique_ptr<testing::ToolProcess> run = Start(arguments);
        // The tool must end by itself; a run that started a table or waited for one would use up
        // the deadline.
        ASSERT_TRUE(Ends(*run, deadline)) << run->Report();
        EXPECT_EQ(run->Code(), 2) << run->Report();
    }
    // Stays in scope until the run has ended, so the port goes on refusing. The arguments are
    // valid this time, so the failed connection gives code 1 and not 2.
    const testing::RefusingPort refusing;
    std::unique_ptr<testing::ToolProcess> run =
        Start({"join", "--name", "x", "--address", "127.0.0.1", "--port",
               QString::number(refusing.Port())});
    ASSERT_TRUE(Ends(*run, deadline)) << run->Report();
    EXPECT_EQ(run->Code(), 1) << run->Report();
    EXPECT_FALSE(run->Err().isEmpty());
}

} // namespace
} // namespace pulograd

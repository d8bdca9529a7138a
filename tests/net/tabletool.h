#pragma once

#include "loopback.h"
#include "toolprocess.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace pulograd::testing {

using namespace std::chrono_literals;

// Generous: the sanitized build on a busy machine plays the one-byte game several times slower.
// It sits well inside the tests' own time limit, so a game that loses its way is reported with
// every process's error output.
inline constexpr auto GameLimit = 400s;

// What is left of a deadline, for a wait.
inline std::chrono::milliseconds Left(const QDeadlineTimer& deadline) {
    return std::chrono::milliseconds(deadline.remainingTime());
}

// The table tool, started with these arguments.
inline std::unique_ptr<ToolProcess>
StartTableTool(const QStringList& arguments,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    return std::make_unique<ToolProcess>(QStringLiteral(PULOGRAD_TABLE_TOOL), arguments,
                                         environment);
}

// The lines of the table's game: throws, moves, positions, places and the ending.
inline QStringList Trace(const QString& out) {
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

// The port a host opened its table on, once it has printed it; 0 when it never did.
inline std::uint16_t WaitForTablePort(ToolProcess& host, const QDeadlineTimer& deadline) {
    std::optional<QByteArray> port;
    WaitFor([&] { return (port = host.LineAfter("port ")) || host.Ended(); }, Left(deadline));
    return port ? static_cast<std::uint16_t>(port->toUInt()) : 0;
}

// Waits for a tool that must end by itself; whether it did.
inline bool Ends(ToolProcess& run, const QDeadlineTimer& deadline) {
    const bool ended = WaitFor([&] { return run.Ended(); }, Left(deadline));
    run.Stop();
    return ended;
}

// Waits for every seat of a table to end by itself, then stops them all; whether they all did.
inline bool AllEnd(const std::vector<ToolProcess*>& seats, const QDeadlineTimer& deadline) {
    const bool ended = WaitFor(
        [&] {
            return std::all_of(seats.begin(), seats.end(),
                               [](ToolProcess* seat) { return seat->Ended(); });
        },
        Left(deadline));
    for (ToolProcess* seat : seats) {
        seat->Stop();
    }
    return ended;
}

} // namespace pulograd::testing

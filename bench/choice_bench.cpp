// The computer's pick over many positions of real games: its mean and its slowest, since the
// hint and the table wait for every single pick.

#include "game/moverules.h"
#include "players/computerplayer.h"
#include "players/movesimulation.h"
#include "players/pawnchooser.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <random>
#include <time.h>
#include <vector>

namespace pulograd {
namespace {

constexpr std::size_t PositionCount = 10000;

struct Position {
    Tools tools;
    PlayerColour colour = NoColour;
    std::int32_t die = 0;
};

// The colours of a game of two, three or four with the human on green.
Tools NewGame(std::int32_t players) {
    Tools tools;
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        for (std::int32_t number = 1; number <= 4; ++number) {
            tools.Pawn(colour, number) = {0, Yard, number, colour, number};
        }
    }
    tools.Geometry.BuildBoardGeometry(0);
    tools.ColourStatus = {0, 0, players == 4 ? 0 : -1, 0, players == 2 ? -1 : 0};
    return tools;
}

// The processor time this thread has used, which a busy machine's other work does not swell.
double ThreadMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

PlayerColour NextPlaying(const Tools& tools, PlayerColour colour) {
    do {
        colour = NextColour(colour);
    } while (tools.Status(colour) != 0);
    return colour;
}

// Positions where a colour has thrown and has more than one pawn to choose from, taken from games
// of two, three and four colours in turn that the normal computer plays from a fixed seed to their
// first finish.
std::vector<Position> ChoicePositions() {
    std::mt19937 random(2026);
    std::uniform_int_distribution<std::int32_t> face(1, 6);
    std::vector<Position> positions;
    for (std::int32_t game = 0; positions.size() < PositionCount; ++game) {
        Tools tools = NewGame(2 + game % 3);
        PlayerColour colour = Green;
        while (positions.size() < PositionCount) {
            const std::int32_t die = face(random);
            std::int32_t movable = 0;
            for (std::int32_t number = 1; number <= 4; ++number) {
                movable += CanMove(tools, tools.Pawn(colour, number), die) ? 1 : 0;
            }
            if (movable >= 2) {
                positions.push_back({tools, colour, die});
            }
            if (const std::int32_t pick = ChooseComputerPawn(tools, colour, die); pick != 0) {
                SimulateMove(tools, colour, pick, die);
                if (HasFinished(tools, colour)) {
                    break;
                }
            }
            colour = die == 6 ? colour : NextPlaying(tools, colour);
        }
    }
    return positions;
}

void BM_ComputerChoiceOverPositions(benchmark::State& state) {
    static const std::vector<Position> positions = ChoicePositions();
    const std::unique_ptr<PawnChooser> computer =
        MakeComputerPlayer(static_cast<ComputerLevel>(state.range(0)));
    double totalMicroseconds = 0;
    double worstMicroseconds = 0;
    double worstProcessorMicroseconds = 0;
    std::int64_t picks = 0;
    for (auto _ : state) {
        for (const Position& position : positions) {
            const double processorStarted = ThreadMicroseconds();
            const auto started = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(
                computer->ChoosePawn(position.tools, position.colour, position.die));
            const double microseconds = std::chrono::duration<double, std::micro>(
                                            std::chrono::steady_clock::now() - started)
                                            .count();
            const double processor = ThreadMicroseconds() - processorStarted;
            totalMicroseconds += microseconds;
            worstMicroseconds = std::max(worstMicroseconds, microseconds);
            worstProcessorMicroseconds = std::max(worstProcessorMicroseconds, processor);
            ++picks;
        }
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["mean_us"] = totalMicroseconds / static_cast<double>(picks);
    // The slowest pick by the clock, which another process taking the processor lengthens, and
    // by this thread's processor time, which it does not.
    state.counters["worst_us"] = worstMicroseconds;
    state.counters["worst_cpu_us"] = worstProcessorMicroseconds;
}
BENCHMARK(BM_ComputerChoiceOverPositions)
    ->ArgName("level")
    ->DenseRange(0, ComputerLevelCount - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pulograd

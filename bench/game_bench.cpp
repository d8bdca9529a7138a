// Speed of the rules core: the computer's pick, one move, and whole games with a view that draws
// nothing and a clock that does not wait.

#include "dice/qtdiekeys.h"
#include "game/game.h"
#include "players/computerplayer.h"
#include "players/pawnchooser.h"
#include "tools/headless/headlesswindow.h"
#include "tools/headless/nullboardview.h"

#include <benchmark/benchmark.h>

namespace pulograd {
namespace {

// A four-colour game with the human on green, set up and ready for positions to be laid out.
struct BenchGame {
    NullBoardView view;
    HeadlessWindow window;
    QtDieKeys keys{2026};
    Game game{view, window, MakeComputerPlayer};

    BenchGame() {
        game.SetDieKeys(keys);
        game.FormShow(2026);
        game.ImageMouseDown(false, 100, 400);
    }

    void Put(PlayerColour colour, std::int32_t number, PawnState state, std::int32_t square) {
        game.PutPawn(colour, number, state, square);
    }
};

// One pick at each level: 0 easy, 1 normal, 2 strong.
void BM_ComputerChoice(benchmark::State& state) {
    BenchGame bench;
    const std::unique_ptr<PawnChooser> computer =
        MakeComputerPlayer(static_cast<ComputerLevel>(state.range(0)));
    // Mid-game for red: pawns on the track, in the home row and the yard, opponents about.
    bench.Put(Red, 1, Track, 33);
    bench.Put(Red, 2, Track, 50);
    bench.Put(Red, 3, HomeRow, 2);
    bench.Put(Yellow, 1, Track, 36);
    bench.Put(Yellow, 2, Track, 5);
    bench.Put(Green, 1, Track, 52);
    bench.Put(Green, 2, Home, 1);
    bench.Put(Blue, 1, Track, 20);
    bench.Put(Blue, 2, Track, 20);
    std::int32_t die = 0;
    for (auto _ : state) {
        die = die % 6 + 1;
        benchmark::DoNotOptimize(computer->ChoosePawn(bench.game.tools, Red, die));
    }
}
BENCHMARK(BM_ComputerChoice)->ArgName("level")->DenseRange(0, ComputerLevelCount - 1);

// One six-step walk that ends on an opponent, carried out and then undone by hand; the turn is
// handed to a colour that has finished, and from it to the human, so nothing else runs.
void BM_ExecuteMove(benchmark::State& state) {
    BenchGame bench;
    Game& game = bench.game;
    for (PlayerColour colour : {Yellow, Red, Blue}) {
        game.PutStanding(colour, colour);
    }
    for (auto _ : state) {
        bench.Put(Green, 1, Track, 10);
        bench.Put(Blue, 1, Track, 16);
        game.PutMoveDue(Green, 6, 5);
        game.ExecuteMove(1);
    }
}
BENCHMARK(BM_ExecuteMove);

void BM_WholeGame(benchmark::State& state) {
    BenchGame bench;
    Game& game = bench.game;
    std::int64_t games = 0;
    for (auto _ : state) {
        game.ResetGame(false);
        game.ImageMouseDown(false, 100, 400);
        while (!game.GameOver) {
            if (game.TurnPhase == 0) {
                game.ImageClick();
            } else {
                game.PawnMouseDown(ChooseComputerPawn(game.tools, Green, game.DieValue), true);
            }
        }
        ++games;
    }
    state.counters["games_per_second"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMicrosecond);

// One face of the die from the game's secret: what each throw now costs on top of its tumble.
void BM_DieFace(benchmark::State& state) {
    const QtDieKeys keys(2026);
    const DieSeed seed = keys.DerivedSeed(2026, 0);
    std::uint64_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FaceOf(keys, seed, ++k));
    }
}
BENCHMARK(BM_DieFace);

} // namespace
} // namespace pulograd

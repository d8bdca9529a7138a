// Speed of the board view's frames, each painted into an offscreen picture of the real size.

#include "app/builtintitle.h"
#include "app/keptpicture.h"
#include "tools/render/positionrender.h"
#include "view/art/programart.h"
#include "view/programpictures.h"
#include "view/spritedrawing.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace pulograd {
namespace {

const ProgramPictures& Pictures() {
    static const ProgramPictures pictures = DrawProgramPictures();
    return pictures;
}

// A four-colour game on green's board with pawns on the track, a stack, pawns home and a die.
struct BenchBoard {
    PositionRender render{Pictures().lists};
    QImage frame;

    explicit BenchBoard(double scale = 1.0)
        : frame(static_cast<int>(std::lround(550 * scale)),
                static_cast<int>(std::lround(550 * scale)), QImage::Format_ARGB32_Premultiplied) {
        Game& game = render.game();
        game.ImageMouseDown(false, 100, 400);
        const struct {
            PlayerColour colour;
            std::int32_t number;
            PawnState state;
            std::int32_t square;
        } places[] = {{Red, 1, Track, 33},  {Red, 2, Track, 33},    {Yellow, 1, Track, 50},
                      {Green, 1, Track, 8}, {Green, 2, HomeRow, 3}, {Green, 3, Home, 1},
                      {Blue, 1, Track, 20}, {Blue, 2, Home, 2}};
        for (const auto& place : places) {
            game.PutPawn(place.colour, place.number, place.state, place.square);
            render.Board().DrawPawn(game.tools.Pawn(place.colour, place.number), false);
        }
        render.Board().NewDieSprite();
        render.Board().DrawDie(5, 20, Green);
        render.Render(scale);
    }

    void Paint(double scale = 1.0) {
        frame = render.Render(scale);
        benchmark::DoNotOptimize(frame.constBits());
    }
};

// Device pixels to the board pixel, from a benchmark argument in hundredths.
double ResolutionOf(const benchmark::State& state) {
    return static_cast<double>(state.range(0)) / 100.0;
}

// A board-turn frame drawn with as many pixels as the board shows: 100 at its own size, 200
// magnified twice or on a screen of ratio 2, 364 for a board of 1,000 pixels on a screen of
// ratio 2 (2,000 device pixels across).
void BM_BoardTurnFrame(benchmark::State& state) {
    const double resolution = ResolutionOf(state);
    BenchBoard board(resolution);
    std::int32_t angle = 0;
    for (auto _ : state) {
        angle = angle % 250 + 25;
        board.render.Board().BoardTurnFrame(angle);
        board.Paint(resolution);
    }
}
BENCHMARK(BM_BoardTurnFrame)->Arg(100)->Arg(200)->Arg(364)->Unit(benchmark::kMillisecond);

// The board turn's last frame, a quarter turn with every pixel, which stays on screen.
void BM_BoardTurnLastFrame(benchmark::State& state) {
    const double resolution = ResolutionOf(state);
    BenchBoard board(resolution);
    std::int32_t quarter = 0;
    for (auto _ : state) {
        quarter = quarter % 3 + 1;
        board.render.Board().TurnBoardAtOnce(90 * quarter);
        board.Paint(resolution);
    }
}
BENCHMARK(BM_BoardTurnLastFrame)->Arg(100)->Arg(200)->Arg(364)->Unit(benchmark::kMillisecond);

// A paint while the pictures for a new size are on their way: those drawn for the board's own
// size, stretched with the nearest pixel to 200 and 364 hundredths of a device pixel to the board
// pixel, as the window shows them while its size changes.
void BM_RepaintWhilePicturesCome(benchmark::State& state) {
    const double resolution = ResolutionOf(state);
    BenchBoard board;
    SpriteView& view = board.render.View();
    view.SetScale(resolution);
    view.SetStretchQuickly(true);
    const int side = static_cast<int>(std::lround(BoardSize * resolution));
    QImage frame(side, side, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.Compose(frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_RepaintWhilePicturesCome)->Arg(200)->Arg(364)->Unit(benchmark::kMillisecond);

// A paint on a screen of ratio 2, the pictures drawn for it: each is copied pixel for pixel.
void BM_RepaintOnADenseScreen(benchmark::State& state) {
    BenchBoard board;
    board.render.Board().SetResolution(2.0);
    QImage frame(1100, 1100, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2.0);
    for (auto _ : state) {
        board.render.View().Compose(frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_RepaintOnADenseScreen)->Unit(benchmark::kMicrosecond);

// Drawing every picture of the board anew, as a change of the window's size or of the screen
// asks for.
void BM_DrawPictureLists(benchmark::State& state) {
    const double resolution = ResolutionOf(state);
    for (auto _ : state) {
        const PictureLists lists = DrawPictureLists(resolution);
        benchmark::DoNotOptimize(lists.blAlpha[0].constBits());
    }
}
BENCHMARK(BM_DrawPictureLists)->Arg(100)->Arg(200)->Arg(364)->Unit(benchmark::kMillisecond);

// The title picture, the only one drawn before the first window shows, at ratio 1 and 2.
void BM_TitlePicture(benchmark::State& state) {
    const double resolution = ResolutionOf(state);
    for (auto _ : state) {
        const QImage title = art::TitlePicture(resolution);
        benchmark::DoNotOptimize(title.constBits());
    }
}
BENCHMARK(BM_TitlePicture)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The title read back as a later start reads it, once a first start has drawn and kept it.
void BM_KeptTitleRead(benchmark::State& state) {
    const double resolution = ResolutionOf(state);
    const QTemporaryDir folder;
    const KeptPicture kept(QDir(folder.path()).filePath(QStringLiteral("title")).toStdString(),
                           ThisBuild(), resolution);
    if (!kept.Keep(art::TitlePicture(resolution))) {
        state.SkipWithError("the title could not be kept");
        return;
    }
    for (auto _ : state) {
        const std::optional<QImage> title = kept.Read(art::TitleSize);
        benchmark::DoNotOptimize(title->constBits());
    }
}
BENCHMARK(BM_KeptTitleRead)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// The title the program carries, taken out as every start at ratio 1 and 2 takes it.
void BM_BuiltInTitle(benchmark::State& state) {
    const double resolution = ResolutionOf(state);
    for (auto _ : state) {
        const std::optional<QImage> title = BuiltInTitle(resolution);
        benchmark::DoNotOptimize(title->constBits());
    }
}
BENCHMARK(BM_BuiltInTitle)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_DieFrame(benchmark::State& state) {
    BenchBoard board;
    std::int32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        board.render.Board().DrawDie(frame % 6 + 1, frame % 60 - 30, Blue);
        board.Paint();
    }
}
BENCHMARK(BM_DieFrame)->Unit(benchmark::kMicrosecond);

void BM_WalkFrame(benchmark::State& state) {
    BenchBoard board;
    PawnRecord& pawn = board.render.game().tools.Pawn(Green, 1);
    for (auto _ : state) {
        pawn.square = pawn.square % 56 + 1;
        board.render.Board().DrawPawn(pawn, true);
        board.Paint();
    }
}
BENCHMARK(BM_WalkFrame)->Unit(benchmark::kMicrosecond);

void BM_CaptureFrame(benchmark::State& state) {
    BenchBoard board;
    const PawnRecord& pawn = board.render.game().tools.Pawn(Blue, 1);
    std::int32_t x = 0;
    for (auto _ : state) {
        x = (x + 20) % 500;
        board.render.Board().PlaceSprite(pawn.sprite, {x, 100 + x / 3});
        board.Paint();
    }
}
BENCHMARK(BM_CaptureFrame)->Unit(benchmark::kMicrosecond);

void BM_Repaint(benchmark::State& state) {
    const auto scale = static_cast<double>(state.range(0));
    BenchBoard board(scale);
    for (auto _ : state) {
        board.Paint(scale);
    }
}
BENCHMARK(BM_Repaint)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace pulograd

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

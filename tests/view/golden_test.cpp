// Pictures of a few positions as the board shows them, compared with reviewed references in
// tests/golden. With PULOGRAD_UPDATE_GOLDEN=1 the references are written afresh (review them
// before committing).

#include "tools/render/positionrender.h"
#include "view/art/programart.h"
#include "view/programpictures.h"

#include <QDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>

namespace pulograd::testing {
namespace {

// A pawn taken out of its yard. What `square` counts depends on the state: a square of the track,
// a step of the home row or a place at home.
struct Place {
    PlayerColour colour;
    std::int32_t number;
    PawnState state;
    std::int32_t square;
};

// One position to draw. The name serves three times, as the reference's file name, as the test's
// name and in failure messages, so two cases must not share one.
struct GoldenCase {
    const char* name;
    PlayerColour human;
    std::int32_t players;
    std::int32_t dieFace;
    PlayerColour dieOwner;
    std::vector<Place> places;
    std::vector<std::pair<PlayerColour, std::int32_t>> finished; // colour, place
    double scale;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.name;
}

// Builds the record in layers, where a later step overwrites an earlier one: first sixteen pawns
// in their yards, then the listed places, then who plays, then who has finished.
GameSnapshot Record(const GoldenCase& c) {
    GameSnapshot record;
    record.WriteSignature();
    record.SetPlayerCount(c.players);
    record.SetHumanColour(c.human);
    record.SetDieFace(c.dieFace);
    record.SetDieOwner(c.dieOwner);
    // Four pawns to a colour, in colour order: index 6 is colour 6 / 4 + 1 = 2, number 6 % 4 + 1 =
    // 3. In the yard a pawn's square equals its number.
    for (std::size_t index = 0; index < 16; ++index) {
        const auto number = static_cast<std::int32_t>(index % 4 + 1);
        record.SetPawn(index, {0, Yard, number, static_cast<std::int32_t>(index / 4 + 1), number});
    }
    // The inverse of the numbering above: colour 2, number 3 gives (2 - 1) * 4 + 3 - 1 = 6. Were a
    // pawn listed twice, the later place would win.
    for (const Place& place : c.places) {
        record.SetPawn(static_cast<std::size_t>((place.colour - 1) * 4 + place.number - 1),
                       {0, place.state, place.square, place.colour, place.number});
    }
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        // Two players are the human and the opposite colour, a third is the colour next to the
        // human, and four take in everyone. A colour that sits out gets status -1, one that plays
        // 0.
        const bool plays = c.players == 4 || colour == c.human ||
                           colour == OppositeColour(c.human) ||
                           (c.players == 3 && colour == NextColour(c.human));
        record.SetColourStatus(colour, plays ? 0 : -1);
    }
    // After the loop above, which would otherwise put 0 over the finishing place.
    for (const auto& [colour, place] : c.finished) {
        record.SetColourStatus(colour, place);
    }
    return record;
}

// How far two pictures differ: the share of pixels whose channels differ by more than a little.
double DifferingShare(const QImage& a, const QImage& b) {
    // Counts as wholly different, and keeps the loops below from reading `right` outside its
    // bounds.
    if (a.size() != b.size()) {
        return 1.0;
    }
    // One common format, so that two pictures stored differently are compared by colour alone.
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    std::int64_t differing = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            // The channel that differs most decides for the pixel; alpha is not compared.
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            // Adds 0 or 1: a difference of 12 is still let through, 13 counts.
            differing += most > 12;
        }
    }
    return static_cast<double>(differing) / (left.width() * left.height());
}

class GoldenTest : public ::testing::TestWithParam<GoldenCase> {
  public:
    // Drawn at the first call, so while a test runs and not at program start, then shared by the
    // other suites here, which call it too.
    static const ProgramPictures& Pictures() {
        static const ProgramPictures pictures = DrawProgramPictures();
        return pictures;
    }
};

// Takes one case through record, render and comparison. An invalid record stops the test first,
// since its picture would say nothing about the drawing.
TEST_P(GoldenTest, BoardLooksAsReviewed) {
    const GoldenCase& c = GetParam();
    const GameSnapshot record = Record(c);
    ASSERT_TRUE(IsValidSnapshot(record));
    PositionRender render(Pictures().lists);
    // The record's finished colours show their places as the loaded game shows them.
    render.Apply(record);
    const QImage picture = render.Render(c.scale);
    const QString reference =
        QStringLiteral(PULOGRAD_GOLDEN_DIR "/") + QString::fromLatin1(c.name) + ".png";
    // Only the variable's presence matters, so even a value of 0 rewrites the references. The test
    // then counts as skipped, because nothing was compared.
    if (std::getenv("PULOGRAD_UPDATE_GOLDEN") != nullptr) {
        ASSERT_TRUE(picture.save(reference));
        GTEST_SKIP() << "wrote " << reference.toStdString();
    }
    // A file that is absent or unreadable gives a null image, reported here by its path rather
    // than as a picture that differs everywhere.
    const QImage expected(reference);
    ASSERT_FALSE(expected.isNull()) << "no reference " << reference.toStdString();
    // For a picture of 550 by 550, 302500 pixels, fewer than 605 may differ.
    EXPECT_LT(DifferingShare(picture, expected), 0.002) << c.name;
}

// Besides the states, this covers pawns sharing a square: two on track square 20, three on 40 and
// two on home row 5. Blue 3 and 4 and red 4 are not listed and so stay in their yards.
const std::vector<Place> EveryState = {
    {Green, 1, Track, 3}, {Green, 2, HomeRow, 2}, {Green, 3, Home, 1},     {Green, 4, Home, 2},
    {Blue, 1, Track, 20}, {Blue, 2, Track, 20},   {Red, 1, Track, 40},     {Red, 2, Track, 40},
    {Red, 3, Track, 40},  {Yellow, 1, Track, 8},  {Yellow, 2, HomeRow, 5}, {Yellow, 3, HomeRow, 5},
    {Yellow, 4, Home, 3},
};

INSTANTIATE_TEST_SUITE_P(
    Positions, GoldenTest,
    ::testing::Values(
        GoldenCase{"green-every-state", Green, 4, 5, Green, EveryState, {}, 1.0},
        GoldenCase{"yellow-turned-90",
                   Yellow,
                   4,
                   6,
                   Red,
                   {{Yellow, 1, Track, 1}, {Red, 1, Track, 50}, {Blue, 4, HomeRow, 3}},
                   {},
                   1.0},
        GoldenCase{"red-turned-180-places",
                   Red,
                   4,
                   2,
                   Blue,
                   {{Red, 1, Track, 12},
                    {Blue, 1, Home, 1},
                    {Blue, 2, Home, 2},
                    {Blue, 3, Home, 3},
                    {Blue, 4, Home, 4},
                    {Green, 1, Home, 1},
                    {Green, 2, Home, 2},
                    {Green, 3, Home, 3},
                    {Green, 4, Home, 4}},
                   {{Blue, 1}, {Green, 2}},
                   1.0},
        GoldenCase{"blue-turned-270-two-players",
                   Blue,
                   2,
                   1,
                   Yellow,
                   {{Blue, 1, Track, 30}, {Yellow, 1, Track, 31}, {Yellow, 2, Track, 31}},
                   {},
                   1.0},
        GoldenCase{"green-every-state-scale-2", Green, 4, 5, Green, EveryState, {}, 2.0}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) {
        // GoogleTest takes only letters, digits and underscores in a test's name, so
        // green-every-state becomes green_every_state here, while the reference file keeps its
        // dashes.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// The mean square of the discrete Laplacian of the picture's luminance over an area in device
// pixels: a picture stretched from fewer pixels has little of it, one drawn at its size as much
// as its edges give.
double SecondDerivativeEnergy(const QImage& picture, QRect area) {
    // Pixels just outside the area are read as neighbours, so the area must lie at least one pixel
    // inside the picture.
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    const auto luminance = [&pixels](int x, int y) {
        const QRgb p = pixels.pixel(x, y);
        return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
    };
    double sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Zero where the picture is flat. A pixel of 110 with three neighbours of 110 and one
            // of 100 gives 440 - 430 = 10, which adds 100 to the sum.
            const double laplacian = 4 * luminance(x, y) - luminance(x - 1, y) -
                                     luminance(x + 1, y) - luminance(x, y - 1) -
                                     luminance(x, y + 1);
            sum += laplacian * laplacian;
        }
    }
    // A mean rather than a sum, so the figure does not grow with the area alone.
    return sum / (area.width() * area.height());
}

// The board's top arm, which no sprite covers in a game whose pawns are all in their yards, in
// the device pixels of a picture drawn at a resolution.
QRect TopArm(double resolution) {
    // In board pixels. The scaled rectangle is widened to whole pixels: at 1000 / 550 its left
    // edge, 390.9, becomes 390 and its right edge, 609.1, becomes 610.
    const QRectF arm(215, 20, 120, 180);
    return QRectF(arm.topLeft() * resolution, arm.size() * resolution).toAlignedRect();
}

GameSnapshot EveryPawnInItsYard() {
    return Record({"yards", Green, 4, 0, NoColour, {}, {}, 1.0});
}

struct Sharpness {
    double native;    // the board drawn at the resolution
    double shown;     // what the view shows
    double stretched; // the board drawn at its own size, stretched
};

// With a native energy of 100, the shown picture must lie between 95 and 105 and the stretched one
// below 50. The last bound checks the measure itself: if stretching cost no energy, the first two
// would prove nothing.
void ExpectAsSharpAsNative(const Sharpness& s, const char* what) {
    std::cout << what << ": second-derivative energy native " << s.native << ", shown " << s.shown
              << ", stretched " << s.stretched << '\n';
    EXPECT_GT(s.shown, 0.95 * s.native) << what;
    EXPECT_LT(s.shown, 1.05 * s.native) << what;
    EXPECT_LT(s.stretched, 0.5 * s.native) << what;
}

TEST(SharpnessTest, AMagnifiedRenderIsAsSharpAsTheBoardDrawnAtItsSize) {
    const GameSnapshot record = EveryPawnInItsYard();
    ASSERT_TRUE(IsValidSnapshot(record));
    PositionRender render(GoldenTest::Pictures().lists);
    render.Apply(record);
    // A whole scale, and a broken one of about 1.82, where board pixels do not fall on whole
    // device pixels.
    for (const double scale : {2.0, 1000.0 / 550.0}) {
        SCOPED_TRACE(scale);
        const QImage shown = render.Render(scale);
        const QImage stretched = render.Render(1.0).scaled(shown.size(), Qt::IgnoreAspectRatio,
                                                           Qt::SmoothTransformation);
        const QRect arm = TopArm(scale);
        ExpectAsSharpAsNative({SecondDerivativeEnergy(art::BoardPicture(scale), arm),
                               SecondDerivativeEnergy(shown, arm),
                               SecondDerivativeEnergy(stretched, arm)},
                              "render");
    }
}

// Run with a dense screen, QT_SCALE_FACTOR=2, as the test BoardIsSharpOnADenseScreen does.
TEST(DenseScreenTest, TheBoardIsAsSharpAsTheBoardDrawnForTheScreen) {
    SpriteView view;
    view.resize(550, 550);
    const double ratio = view.devicePixelRatioF();
    // At a ratio near 1 the stretched board would be as sharp as the native one, so the comparison
    // could not tell them apart.
    ASSERT_GE(ratio, 1.5) << "needs a dense screen: BoardIsSharpOnADenseScreen runs it with "
                             "QT_SCALE_FACTOR=2";
    HeadlessWindow window;
    Tools tools;
    tools.Geometry.BuildBoardGeometry(0);
    SpriteBoardView board(view, GoldenTest::Pictures().lists, tools, window);
    // Set before the first paint, through which the board comes to the screen's resolution.
    board.drawPictures = [](double resolution) { return DrawPictureLists(resolution); };
    board.InitBoardView();
    const QImage shown = view.grab().toImage();
    // The grabbed picture is in device pixels: 1100 by 1100 at a ratio of 2.
    ASSERT_EQ(shown.size(), QSize(550, 550) * ratio);
    EXPECT_EQ(board.Resolution(), ratio);
    const QImage stretched =
        art::BoardPicture().scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRect arm = TopArm(ratio);
    ExpectAsSharpAsNative({SecondDerivativeEnergy(art::BoardPicture(ratio), arm),
                           SecondDerivativeEnergy(shown, arm),
                           SecondDerivativeEnergy(stretched, arm)},
                          "dense screen");
}

} // namespace
} // namespace pulograd::testing

/*
 * Drives the sprite board on a real view and checks layers, pixels, paints and waits. The fixture
 * joins a paint-counting view, a headless window with a clock of its own, the geometry and sixteen
 * pawns, so that animations can be timed exactly by that clock. Tests usually change a pawn's
 * record, ask the board to draw it, then look at the sprite or at a composed frame. Hints, refused
 * presses and background drawing run on real time instead, and are waited for with a generous
 * limit.
 */
#include "tests/view/testpictures.h"
#include "tools/headless/headlesswindow.h"
#include "view/spriteboardview.h"
#include "view/spritedrawing.h"

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <ostream>
#include <set>

namespace pulograd::testing {
namespace {

// Counts the paints that reach the screen; `onPaint`, when set, runs at each.
class CountingView : public SpriteView {
  public:
    int paints = 0;
    std::function<void()> onPaint;

  protected:
    // The count goes up before the hook runs, so the hook sees its own paint counted, and the
    // hook's work comes before the picture is drawn.
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        if (onPaint) {
            onPaint();
        }
        SpriteView::paintEvent(event);
    }
};

// The order of the members matters: the board is built from the view, pictures, tools and window,
// so these must be declared before it, and they are destroyed after it.
class SpriteBoardViewTest : public ::testing::Test {
  protected:
    PictureLists pictures = TestPictures();
    CountingView view;
    HeadlessWindow window;
    Tools tools;
    SpriteBoardView board{view, pictures, tools, window};
    std::vector<std::string> cues;

    // The view is on screen before anything is counted, and the geometry is built before the board
    // and pawns that are placed by it. Yellow is created hidden, as a colour that does not play.
    SpriteBoardViewTest() {
        view.resize(550, 550);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        tools.Geometry.BuildBoardGeometry(0);
        board.onCue = [this](std::int32_t cue, bool) { cues.push_back(std::to_string(cue)); };
        board.InitBoardView();
        for (PlayerColour colour = Red; colour <= Blue; ++colour) {
            for (std::int32_t number = 1; number <= 4; ++number) {
                // The record keeps the sprite's id, by which SpriteOf finds the layer later.
                const SpriteId sprite =
                    board.CreatePawnSprite(colour, number, colour == Yellow, colour == Green);
                tools.Pawn(colour, number) = {sprite, Yard, number, colour, number};
            }
        }
    }

    // Composes into an image of its own rather than through a paint event, so `paints` stays as it
    // was.
    QImage Frame() {
        QImage frame(550, 550, QImage::Format_ARGB32_Premultiplied);
        view.Compose(frame);
        return frame;
    }

    // The pawn must still have its sprite; after a reset of the board the lookup gives null.
    SpriteLayer& SpriteOf(PlayerColour colour, std::int32_t number) {
        return *board.Sprite(tools.Pawn(colour, number).sprite);
    }
};

TEST_F(SpriteBoardViewTest, BoardTurnShowsAFrameAtEveryTwentyFiveDegreesAndTheLast) {
    // A quarter turn stops at 25, 50, 75 and 90, so 4 frames. 180 takes seven steps to 175 and
    // then the last, and 270 takes ten to 250 and then the last. No turn shows none.
    const struct {
        std::int32_t rotation;
        int frames;
    } cases[] = {{0, 0}, {90, 4}, {180, 8}, {270, 11}};
    for (const auto& c : cases) {
        view.paints = 0;
        board.AnimateBoardTurn(c.rotation);
        EXPECT_EQ(view.paints, c.frames) << c.rotation;
        EXPECT_EQ(board.BoardLayer()->drawMode, DrawMode::Blend);
    }
    // A quarter turn brings the mark along the top edge to the left edge, lower half.
    board.AnimateBoardTurn(90);
    const QImage& turned = board.BoardLayer()->image;
    ASSERT_EQ(turned.size(), QSize(550, 550));
    // The mark's colour is found on the left edge below the middle, and the plain board colour
    // both above it and where the mark's row was along the top.
    EXPECT_EQ(turned.pixel(5, 400), qRgb(90, 40, 20));
    EXPECT_EQ(turned.pixel(5, 100), qRgb(245, 198, 144));
    EXPECT_EQ(turned.pixel(400, 5), qRgb(245, 198, 144));
    // The network game's single step draws one frame, and none for no turn.
    view.paints = 0;
    board.TurnBoardAtOnce(270);
    board.TurnBoardAtOnce(0);
    EXPECT_EQ(view.paints, 1);
}

TEST_F(SpriteBoardViewTest, AnUprightDieStillTakesItsAlphaFromTheMask) {
    board.NewDieSprite();
    board.DrawDie(3, 0, Green);
    const SpriteLayer& die = *board.DieSprite();
    EXPECT_EQ(die.image.size(), QSize(34, 34));
    EXPECT_EQ(QPoint(die.left, die.top), QPoint(168, 500));
    EXPECT_EQ(qAlpha(die.image.pixel(10, 10)), 255);
    // At angle 0 nothing is turned, yet the strips at the right and bottom must still be
    // see-through.
    EXPECT_EQ(qAlpha(die.image.pixel(32, 20)), 0); // the shadow strip
    EXPECT_EQ(qAlpha(die.image.pixel(20, 32)), 0);
}

TEST_F(SpriteBoardViewTest, ATiltedDieHasItsBoundingBoxAtTheDieSpot) {
    board.NewDieSprite();
    board.DrawDie(6, 45, Red);
    const SpriteLayer& die = *board.DieSprite();
    EXPECT_EQ(QPoint(die.left, die.top), QPoint(340, 18));
    // A square of 34 tilted by 45 degrees spans 34 * 1.414, about 48.1 pixels, which grows to 49
    // and 50 when brought to whole pixels.
    EXPECT_EQ(die.image.size(), QSize(49, 50));
    EXPECT_EQ(qAlpha(die.image.pixel(0, 0)), 0); // the turned corners are see-through
    EXPECT_EQ(qAlpha(die.image.pixel(24, 24)), 255);
    // A new die sprite replaces the old one.
    const std::size_t layers = view.Layers().size();
    board.NewDieSprite();
    // The count stays the same because the old sprite leaves as the new one comes.
    EXPECT_EQ(view.Layers().size(), layers);
}

TEST_F(SpriteBoardViewTest, AWalkingPawnFacesItsWayAndRestsStanding) {
    PawnRecord& pawn = tools.Pawn(Green, 1);
    pawn.state = Track;
    pawn.square = 8; // travelling up
    board.DrawPawn(pawn, true);
    SpriteLayer& sprite = SpriteOf(Green, 1);
    // Six pixels longer than the standing picture of 30 by 30; the extra length lies along the way
    // the pawn travels.
    EXPECT_EQ(sprite.image.size(), QSize(30, 36));
    EXPECT_EQ(sprite.image.pixel(15, 32), qRgb(128, 128, 128)); // the trail is behind, below
    EXPECT_EQ(QPoint(sprite.left, sprite.top), QPoint(330, 298));
    // The last layer is drawn on top, so a pawn that was just drawn passes over the others.
    EXPECT_EQ(view.Layers().back().get(), &sprite);

    pawn.square = 9; // travelling right
    board.DrawPawn(pawn, true);
    // Travelling sideways, the long side lies along x.
    EXPECT_EQ(sprite.image.size(), QSize(36, 30));
    EXPECT_EQ(sprite.image.pixel(3, 15), qRgb(128, 128, 128)); // behind, on the left

    board.DrawPawn(pawn, false);
    EXPECT_EQ(sprite.image.size(), QSize(30, 30));
    EXPECT_EQ(QPoint(sprite.left, sprite.top), QPoint(365, 298));
    pawn.state = Home;
    pawn.square = 2;
    board.DrawPawn(pawn, true);
    // At home a pawn has a smaller picture, even when it is drawn as walking.
    EXPECT_EQ(sprite.image.size(), QSize(25, 25));
    EXPECT_EQ(QPoint(sprite.left, sprite.top), QPoint(237, 305));
    // A state the board does not know keeps the sprite where it was.
    pawn.state = 9;
    board.DrawPawn(pawn, false);
    EXPECT_EQ(QPoint(sprite.left, sprite.top), QPoint(237, 305));
}

TEST_F(SpriteBoardViewTest, PawnsOfAColourOutOfTheGameStayHidden) {
    PawnRecord& pawn = tools.Pawn(Yellow, 2);
    pawn.state = Track;
    pawn.square = 20;
    // Neither pose may bring the sprite into view. Red, which plays, shows that the check can tell
    // the difference.
    board.DrawPawn(pawn, true);
    board.DrawPawn(pawn, false);
    EXPECT_FALSE(SpriteOf(Yellow, 2).visible);
    EXPECT_TRUE(SpriteOf(Red, 2).visible);
}

TEST_F(SpriteBoardViewTest, ACapturedPawnSlidesAlongXInStepsOfTwenty) {
    PawnRecord& pawn = tools.Pawn(Red, 1);
    pawn.state = Track;
    pawn.square = 29;
    std::vector<QPoint> frames;
    // The window calls this while a frame is being waited out, so it sees the sprite where that
    // frame put it.
    window.onEvents = [&] {
        const SpriteLayer& sprite = SpriteOf(Red, 1);
        frames.emplace_back(sprite.left, sprite.top);
    };
    view.paints = 0;
    board.AnimateCapture(pawn);
    std::vector<QPoint> expected;
    // Nine frames, at the multiples of 20 between the track square at x 225 and the yard at x 404.
    // The height follows the straight line from (225, 18) to (404, 81): at x 240 it is 23.3,
    // rounded to 23, and at x 400 it is 79.6, rounded to 80.
    for (int x = 240; x <= 400; x += 20) {
        const double y = (18.0 - 81.0) / (225.0 - 404.0) * (x - 404) + 81;
        expected.emplace_back(x, static_cast<int>(std::nearbyint(y)));
    }
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(view.paints, 9);
    // The cue sounds once for the whole slide, not at each frame.
    EXPECT_EQ(cues, std::vector<std::string>{"1"});
}

// A wait the view asked of the window, and how many paints had reached the screen by then.
struct FrameWait {
    std::int32_t milliseconds;
    bool handlesEvents;
    int paintsBefore;

    // Lets whole lists of waits be compared at once, and the printer below makes a mismatch
    // readable.
    friend bool operator==(const FrameWait&, const FrameWait&) = default;
    friend std::ostream& operator<<(std::ostream& out, const FrameWait& wait) {
        return out << wait.milliseconds << (wait.handlesEvents ? " ms with events" : " ms")
                   << " after paint " << wait.paintsBefore;
    }
};

TEST_F(SpriteBoardViewTest, EveryAnimationFrameIsPaintedThenWaitsItsTimeOnScreen) {
    std::vector<FrameWait> waits;
    // Taking the paint count along with the wait shows the order: a wait that began before its
    // frame was painted would carry a count one too low.
    window.onWait = [&](std::int32_t milliseconds, bool handlesEvents) {
        waits.push_back({milliseconds, handlesEvents, view.paints});
    };
    // Wait number n must come after exactly n paints. Both the list and the count are then
    // cleared, so the next animation starts from nothing.
    const auto expectFrames = [&](const char* what, int frames, std::int32_t milliseconds,
                                  bool handlesEvents) {
        std::vector<FrameWait> expected;
        for (int frame = 1; frame <= frames; ++frame) {
            expected.push_back({milliseconds, handlesEvents, frame});
        }
        EXPECT_EQ(waits, expected) << what;
        waits.clear();
        view.paints = 0;
    };

    // The board turn handles no events while it waits: nothing may run during it.
    view.paints = 0;
    board.AnimateBoardTurn(180);
    expectFrames("board turn", 8, 40, false);

    // Die frames are painted at once; the tumbling loop does the waiting between them.
    board.NewDieSprite();
    for (int face = 1; face <= 3; ++face) {
        board.DrawDie(face, 10 * face, Green);
        EXPECT_EQ(view.paints, face);
    }
    EXPECT_TRUE(waits.empty());
    view.paints = 0;

    PawnRecord& pawn = tools.Pawn(Red, 1);
    pawn.state = Track;
    pawn.square = 29;
    board.AnimateCapture(pawn);
    // The nine frames share the slide's 400 ms, each due at its ninth of it.
    std::vector<FrameWait> slide;
    // Whole-number deadlines of 44, 88, 133, 177, 222, 266, 311, 355 and 400 ms give waits of 44
    // or 45 ms. Taking differences of the deadlines keeps the rounding from adding up, so the sum
    // is exactly 400.
    for (int frame = 1; frame <= 9; ++frame) {
        slide.push_back({400 * frame / 9 - 400 * (frame - 1) / 9, true, frame});
    }
    EXPECT_EQ(waits, slide);
}

TEST_F(SpriteBoardViewTest, EachPaceGivesTheBoardTurnAndTheCaptureSlideTheirTime) {
    const struct {
        Pace pace;
        std::int64_t boardTurn;
        std::int64_t slide;
    } cases[] = {{Pace::Slow, 8 * 40, 800}, {Pace::Normal, 8 * 40, 400}, {Pace::Fast, 8 * 20, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pace));
        board.SetPace(PaceFor(c.pace));
        // The window's clock, not real time, so the durations can be compared exactly and the test
        // does not depend on the machine.
        std::int64_t start = window.clock;
        board.AnimateBoardTurn(180);
        EXPECT_EQ(window.clock - start, c.boardTurn);

        // Put back on the same square in each round, so every pace is measured over the same
        // slide.
        PawnRecord& pawn = tools.Pawn(Red, 1);
        pawn.state = Track;
        pawn.square = 29;
        start = window.clock;
        board.AnimateCapture(pawn);
        EXPECT_EQ(window.clock - start, c.slide);
    }
}

TEST_F(SpriteBoardViewTest, FramesKeepToTheirDeadlinesWhenPaintingTakesTime) {
    // Every paint takes 30 ms of the window's clock: the waits shrink by what the paint took,
    // so the slide still ends 400 ms after it began, not 9 * 30 ms later.
    view.onPaint = [this] { window.clock += 30; };
    PawnRecord& pawn = tools.Pawn(Red, 1);
    pawn.state = Track;
    pawn.square = 29;
    const std::int64_t start = window.clock;
    board.AnimateCapture(pawn);
    // The nine paints take 270 ms, which leaves 130 ms of waiting. The first frame, due at 44 ms,
    // waits 14 ms after its paint.
    EXPECT_EQ(window.clock - start, 400);
}

TEST_F(SpriteBoardViewTest, MasterAlphaDecidesHowMuchOfABlendedSpriteShows) {
    SpriteLayer* sprite = view.CreateLayer();
    sprite->SetImage(Filled(10, 10, qRgb(255, 0, 0)));
    PlaceSprite(*sprite, {50, 50});
    // When blending, 0 shows the board beneath, and values from 255 up count as full. That
    // includes 4294967291, which is -5 as an unsigned number. Opaque sprites ignore the alpha
    // altogether.
    const struct {
        DrawMode mode;
        std::uint32_t alpha;
        QRgb expected;
    } cases[] = {
        {DrawMode::Blend, 0, qRgb(245, 198, 144)}, {DrawMode::Blend, 255, qRgb(255, 0, 0)},
        {DrawMode::Blend, 300, qRgb(255, 0, 0)},   {DrawMode::Blend, 4294967291u, qRgb(255, 0, 0)},
        {DrawMode::Opaque, 0, qRgb(255, 0, 0)},    {DrawMode::Opaque, 100, qRgb(255, 0, 0)},
    };
    for (const auto& c : cases) {
        sprite->drawMode = c.mode;
        sprite->masterAlpha = c.alpha;
        EXPECT_EQ(Frame().pixel(55, 55), c.expected) << c.alpha;
    }
    sprite->drawMode = DrawMode::Blend;
    sprite->masterAlpha = 100;
    const QRgb half = Frame().pixel(55, 55);
    // Red goes from 245 to about 248 and green from 198 to about 121; the two levels of tolerance
    // take up rounding in the blending.
    EXPECT_NEAR(qRed(half), 245 + (255 - 245) * 100 / 255, 2);
    EXPECT_NEAR(qGreen(half), 198 - 198 * 100 / 255, 2);
}

TEST_F(SpriteBoardViewTest, ThePauseVeilFadesEverythingButThePlaceNumbers) {
    board.ShowPlaceNumber(Blue, 2);
    const SpriteLayer* number = board.PlaceNumberSprite(Blue);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(QPoint(number->left, number->top), QPoint(504, 484));
    EXPECT_EQ(number->drawMode, DrawMode::Opaque);
    const QImage before = Frame();
    board.ApplyPause(true);
    const QImage veiled = Frame();
    // A pixel on the place number keeps its colour, while the two below, on the bare board and in
    // the middle of a yard pawn, must change.
    EXPECT_EQ(veiled.pixel(514, 500), before.pixel(514, 500));
    EXPECT_NE(veiled.pixel(5, 5), before.pixel(5, 5));
    EXPECT_NE(veiled.pixel(74 + 15, 404 + 15), before.pixel(74 + 15, 404 + 15));
    board.ApplyPause(false);
    EXPECT_EQ(Frame(), before);
    // After the pause the layers stand at 300, not 255. That still draws as full, as the equal
    // frames show.
    for (const auto& layer : view.Layers()) {
        EXPECT_EQ(layer->masterAlpha, 300u);
    }
    // A fourth place has no picture: nothing is shown.
    board.ShowPlaceNumber(Blue, 4);
    // The number shown for second place must go as well, rather than stay as a stale picture.
    EXPECT_EQ(board.PlaceNumberSprite(Blue), nullptr);
}

TEST_F(SpriteBoardViewTest, LightCountsInUnsignedStepsAndWrapsToFull) {
    const QImage lit = Frame();
    // From 255, 25 steps of -10 leave 5, which is nearly invisible.
    for (int step = 0; step < 25; ++step) {
        board.ChangeLight(-10);
    }
    EXPECT_EQ(board.BoardLayer()->masterAlpha, 5u);
    EXPECT_NE(Frame().pixel(5, 5), lit.pixel(5, 5));
    board.ChangeLight(-10);
    // 5 - 10 is -5, which wraps to 2^32 - 5. Since anything from 255 up is drawn as full, the
    // board jumps back to full light.
    EXPECT_EQ(board.BoardLayer()->masterAlpha, 4294967291u);
    EXPECT_EQ(Frame(), lit);
    // A sprite given a new picture comes back at full opacity.
    board.ChangeLight(-100);
    board.DrawPawn(tools.Pawn(Green, 1), false);
    EXPECT_EQ(SpriteOf(Green, 1).masterAlpha, 255u);
    // The neighbour that was not redrawn keeps its count: 4294967291 - 100.
    EXPECT_EQ(SpriteOf(Green, 2).masterAlpha, 4294967191u);
}

TEST_F(SpriteBoardViewTest, PressesHitOnlyOpaquePixelsOnceAskedTo) {
    SpriteLayer& sprite = SpriteOf(Green, 1);
    PlaceSprite(sprite, {100, 100});
    // Without the pixel test the sprite's whole rectangle takes the press, including its
    // see-through corner.
    EXPECT_TRUE(SpriteView::Hits(sprite, QPointF(100.5, 100.5)));
    sprite.pixelHitTest = true;
    EXPECT_FALSE(SpriteView::Hits(sprite, QPointF(100.5, 100.5)));
    EXPECT_TRUE(SpriteView::Hits(sprite, QPointF(115, 115)));
    // The sprite is 30 wide from x 100, so 131 lies outside it.
    EXPECT_FALSE(SpriteView::Hits(sprite, QPointF(131, 115)));
    // The tag carries both colour and number, so a layer that was hit can be traced back to its
    // pawn.
    EXPECT_EQ(SpriteBoardView::TagColour(sprite.tag), Green);
    EXPECT_EQ(SpriteBoardView::TagNumber(sprite.tag), 1);
    EXPECT_EQ(view.LayerAt(QPointF(115, 115)), &sprite);
}

// The test pictures magnified to a resolution, as the art draws its pictures for it.
PictureLists DenseTestPictures(double resolution) {
    PictureLists lists = TestPictures();
    // More pixels but the same size on the board: a picture of 34 at resolution 2 has 68 pixels
    // and a ratio of 2. The fast transformation repeats pixels without mixing them, so colours
    // stay exact.
    const auto dense = [resolution](QImage& image) {
        image =
            image.scaled(image.size() * resolution, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        image.setDevicePixelRatio(resolution);
    };
    for (QImage& image : lists.blAlpha) {
        dense(image);
    }
    for (auto& pictures : lists.blPion) {
        for (QImage& image : pictures) {
            // Some places in the table have no picture, and these must stay null.
            if (!image.isNull()) {
                dense(image);
            }
        }
    }
    for (QImage& image : lists.blZar) {
        dense(image);
    }
    for (QImage& image : lists.blNumbers) {
        dense(image);
    }
    for (QImage& image : lists.blMarks) {
        dense(image);
    }
    return lists;
}

TEST_F(SpriteBoardViewTest, AnotherResolutionRedrawsEverySpriteInPlace) {
    // DrawInBackground is not called here, so the new pictures are in by the time the repaint
    // below returns.
    board.drawPictures = DenseTestPictures;
    // From here the scene gathers what a redraw could lose: a turned board, a walking pawn, a home
    // pawn, a tilted die, a place number and dimmed light.
    board.AnimateBoardTurn(90);
    tools.Geometry.BuildBoardGeometry(90);
    PawnRecord& walking = tools.Pawn(Green, 1);
    walking.state = Track;
    walking.square = 9;
    board.DrawPawn(walking, true);
    PawnRecord& home = tools.Pawn(Red, 2);
    home.state = Home;
    home.square = 2;
    board.DrawPawn(home, false);
    board.NewDieSprite();
    board.DrawDie(4, 33, Blue);
    board.ShowPlaceNumber(Blue, 2);
    board.ChangeLight(-30);

    // What must survive a change of resolution. The size is taken in board pixels, because the
    // count of image pixels is meant to change.
    struct Kept {
        QRect location;
        std::uint32_t masterAlpha;
        DrawMode drawMode;
        bool visible;
        QSize size;
    };
    const auto keep = [this] {
        std::vector<std::pair<const SpriteLayer*, Kept>> kept;
        for (const auto& layer : view.Layers()) {
            // The layer's address serves as its identity: the same sprites must remain in the same
            // order, not be replaced by equal ones.
            kept.push_back({layer.get(),
                            {QRect(layer->left, layer->top, layer->right - layer->left,
                                   layer->bottom - layer->top),
                             layer->masterAlpha, layer->drawMode, layer->visible,
                             BoardPixelSize(layer->image)}});
        }
        return kept;
    };
    const auto before = keep();
    const QImage frameBefore = Frame();

    // Magnified twice: the view asks for it at its next paint.
    view.SetScale(2.0);
    view.repaint();
    ASSERT_EQ(board.Resolution(), view.Resolution());
    EXPECT_EQ(board.Resolution(), 2.0 * view.devicePixelRatioF());
    const auto after = keep();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        const Kept& was = before[i].second;
        const Kept& is = after[i].second;
        EXPECT_EQ(after[i].first, before[i].first); // the same order
        EXPECT_EQ(is.location, was.location);
        EXPECT_EQ(is.masterAlpha, was.masterAlpha);
        EXPECT_EQ(is.drawMode, was.drawMode);
        EXPECT_EQ(is.visible, was.visible);
        EXPECT_EQ(is.size, was.size);
        // Shows that the picture was really redrawn for the new resolution, which the unchanged
        // values above could not tell.
        EXPECT_EQ(after[i].first->image.devicePixelRatio(), board.Resolution());
    }
    // Back at scale 1 the board shows as it did.
    view.SetScale(1.0);
    // Set directly, without a paint, before the frame is compared with the first one.
    board.SetResolution(1.0);
    EXPECT_EQ(Frame(), frameBefore);
}

TEST_F(SpriteBoardViewTest, AHintLightsAroundThePawnBeneathItAndGoesByItself) {
    const PawnRecord& pawn = tools.Pawn(Green, 2);
    board.DrawPawn(pawn, false);
    const SpriteLayer& standing = SpriteOf(Green, 2);
    const std::size_t layersBefore = view.Layers().size();
    board.ShowHint(pawn);
    SpriteLayer* light = board.HintSprite();
    ASSERT_NE(light, nullptr);
    // The light reaches 10 pixels beyond the pawn on each side, so it is centred on it.
    EXPECT_EQ(QRect(QPoint(light->left, light->top), QPoint(light->right, light->bottom)),
              QRect(QPoint(standing.left - 10, standing.top - 10),
                    QPoint(standing.right + 10, standing.bottom + 10)));

    // At its brightest the light shows around the pawn, and the pawn over it.
    light->masterAlpha = 255;
    const QImage frame = Frame();
    // Five pixels outside the pawn's corner the light shows, while at the pawn's middle its own
    // green covers it.
    EXPECT_EQ(frame.pixel(standing.left - 5, standing.top - 5), qRgb(255, 240, 0));
    EXPECT_EQ(frame.pixel(standing.left + 15, standing.top + 15), qRgb(0, 128, 0));

    // The light fades on real time, and the wait lets events run meanwhile. The minute is a limit,
    // not the expected duration.
    ASSERT_TRUE(QTest::qWaitFor([this] { return board.HintSprite() == nullptr; }, 60000));
    EXPECT_EQ(view.Layers().size(), layersBefore);
}

TEST_F(SpriteBoardViewTest, AHintEndsAtOnceWhenAskedOrPausedOrReset) {
    // Counts the lights among the layers by their picture, since HintSprite would not reveal one
    // left behind in the view.
    const auto lights = [this] {
        const auto& layers = view.Layers();
        return std::count_if(layers.begin(), layers.end(),
                             [this](const auto& layer) { return layer->image == pictures.blHint; });
    };
    // A new hint leaves one light because it replaces the first. The reset must stay last: it
    // removes the pawn sprites that the other cases point at.
    const struct {
        const char* name;
        std::function<void()> end;
        long lightsLeft;
    } cases[] = {
        {"asked", [this] { board.HideHint(); }, 0},
        {"a new hint", [this] { board.ShowHint(tools.Pawn(Green, 3)); }, 1},
        {"paused", [this] { board.ApplyPause(true); }, 0},
        {"reset", [this] { board.ResetBoardView(); }, 0},
    };
    // A hidden pawn is not pointed at.
    board.ShowHint(tools.Pawn(Yellow, 1));
    EXPECT_EQ(board.HintSprite(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board.ShowHint(tools.Pawn(Green, 1));
        ASSERT_NE(board.HintSprite(), nullptr);
        c.end();
        EXPECT_EQ(lights(), c.lightsLeft);
        EXPECT_EQ(board.HintSprite() != nullptr, c.lightsLeft == 1);
        // Brings the board back for the next case, whichever way this hint ended.
        board.HideHint();
        board.ApplyPause(false);
    }
}

TEST_F(SpriteBoardViewTest, MoveMarksRingThePawnsThatCanMoveAndShowTheLanding) {
    // Green 1 on square 10 and 3 on square 20 can move; green 1 is picked and lands on 14.
    PawnRecord& first = tools.Pawn(Green, 1);
    first.state = Track;
    first.square = 10;
    PawnRecord& third = tools.Pawn(Green, 3);
    third.state = Track;
    third.square = 20;
    MoveMarks marks;
    marks.colour = Green;
    // Indexed by the pawn's number, so place 0 is unused and the entries for 1 and 3 are set.
    marks.movable = {false, true, false, true, false};
    for (std::size_t number = 1; number <= 4; ++number) {
        marks.pawns[number] = tools.Pawn(Green, static_cast<std::int32_t>(number));
    }
    marks.selected = 1;
    marks.landing = PawnRecord{first.sprite, Track, 14, Green, 1};
    board.ShowMoveMarks(marks);
    const std::vector<SpriteLayer*>& shown = board.MoveMarkSprites();
    // Selection, ring, shadow and landing mark, in that order; the checks below rely on it. The
    // selected pawn gets the selection in place of a ring, not both.
    ASSERT_EQ(shown.size(), 4u);
    const auto middle = [](const SpriteLayer& sprite) {
        return QPoint((sprite.left + sprite.right) / 2, (sprite.top + sprite.bottom) / 2);
    };
    const auto pawnMiddle = [this](std::int32_t square) {
        // Half of a standing pawn's 30 pixels, so marks of other sizes are compared by their
        // middles.
        const TrackSpot spot = tools.Geometry.TrackSpots[static_cast<std::size_t>(square)];
        return QPoint(spot.x + 15, spot.y + 15);
    };
    EXPECT_EQ(shown[0]->image, pictures.blMarks[2]); // the selection on green 1
    EXPECT_EQ(middle(*shown[0]), pawnMiddle(10));
    EXPECT_EQ(shown[1]->image, pictures.blMarks[1]); // a ring on green 3
    EXPECT_EQ(middle(*shown[1]), pawnMiddle(20));
    EXPECT_EQ(shown[2]->image, pictures.blPion[Green][0]); // the shadow of green 1 on 14
    EXPECT_LT(shown[2]->masterAlpha, 255u);
    EXPECT_EQ(shown[3]->image, pictures.blMarks[3]);
    EXPECT_EQ(middle(*shown[3]), pawnMiddle(14));
    // No mark takes a press from a pawn.
    for (const SpriteLayer* mark : shown) {
        EXPECT_FALSE(mark->mouseEvents);
    }
    // The pause veil passes and the shadow is still a shadow.
    board.ApplyPause(true);
    board.ApplyPause(false);
    // The pause changes the alpha of the sprites; ending it must bring back the shadow's own value
    // and not full opacity.
    EXPECT_LT(board.MoveMarkSprites()[2]->masterAlpha, 255u);
    // A landing that hits shows the burst; no marks clear them all.
    marks.landingCaptures = true;
    board.ShowMoveMarks(marks);
    EXPECT_EQ(board.MoveMarkSprites().back()->image, pictures.blMarks[4]);
    const std::size_t layers = view.Layers().size();
    board.ShowMoveMarks({});
    EXPECT_TRUE(board.MoveMarkSprites().empty());
    // The burst takes the place of the landing mark, so there are still four layers to remove.
    EXPECT_EQ(view.Layers().size(), layers - 4);
}

TEST_F(SpriteBoardViewTest, TheTurnLightLiesUnderTheDieSpotOfTheBoardAsItIsTurned) {
    for (const std::int32_t rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        board.TurnBoardAtOnce(rotation);
        if (rotation == 0) {
            board.AnimateBoardTurn(0);
        }
        board.ShowTurn(Blue);
        const SpriteLayer* light = board.TurnLightSprite();
        ASSERT_NE(light, nullptr);
        // The fixture's own geometry stays built for 0 degrees, so the expected spot comes from a
        // second one, built for the turn that is shown.
        BoardGeometry shown;
        shown.BuildBoardGeometry(rotation);
        const BoardPoint die = shown.DieSpots[Blue];
        // 17 is half of the die's 34 pixels: the middle of the light must meet the middle of the
        // die.
        EXPECT_EQ((light->left + light->right) / 2, die.x + 17);
        EXPECT_EQ((light->top + light->bottom) / 2, die.y + 17);
        // Right over the board, under every pawn.
        EXPECT_EQ(view.Layers()[1].get(), light);
    }
    board.ShowTurn(NoColour);
    EXPECT_EQ(board.TurnLightSprite(), nullptr);
}

TEST_F(SpriteBoardViewTest, TheSignOverARefusedPressGoesByItself) {
    board.ShowRefusedPress(tools.Pawn(Green, 2));
    ASSERT_NE(board.RefusedSprite(), nullptr);
    QElapsedTimer wait;
    wait.start();
    // Waiting in short steps lets the events run that take the sign away; after 30 seconds the
    // loop gives up and the check below fails.
    while (board.RefusedSprite() && wait.elapsed() < 30000) {
        QTest::qWait(20);
    }
    EXPECT_EQ(board.RefusedSprite(), nullptr);
    // A hidden pawn, one of a colour that does not play, gets no sign.
    board.ShowRefusedPress(tools.Pawn(Yellow, 1));
    EXPECT_EQ(board.RefusedSprite(), nullptr);
}

TEST_F(SpriteBoardViewTest, ResetLeavesOnlyTheUnturnedBoard) {
    board.AnimateBoardTurn(180);
    board.NewDieSprite();
    board.DrawDie(2, 30, Blue);
    board.ShowPlaceNumber(Red, 1);
    board.ResetBoardView();
    ASSERT_EQ(view.Layers().size(), 1u);
    EXPECT_EQ(view.Layers().front().get(), board.BoardLayer());
    // The turn by 180 degrees is undone as well: the picture is the unturned one again.
    EXPECT_EQ(board.BoardLayer()->image, pictures.blAlpha[0]);
    EXPECT_EQ(board.DieSprite(), nullptr);
    // Ids handed out before the reset no longer lead to a sprite, so pawn records that still hold
    // them find nothing.
    EXPECT_EQ(board.Sprite(1), nullptr);
}

TEST_F(SpriteBoardViewTest, AFrameOnTheWayOfTheBoardTurnIsTheUnturnedPictureTurnedAsItIsPainted) {
    // With the pawns hidden, the frame holds the board alone and can be compared pixel by pixel.
    for (const auto& layer : view.Layers()) {
        layer->visible = layer.get() == board.BoardLayer();
    }
    const QImage& unturned = pictures.blAlpha[0];
    for (const std::int32_t angle : {25, 100, 175, 250}) {
        SCOPED_TRACE(angle);
        board.BoardTurnFrame(angle);
        // No picture of its own per frame: the frame is the board's picture itself.
        EXPECT_EQ(board.BoardLayer()->image.constBits(), unturned.constBits());
        // It shows as the picture turned with the nearest pixel about the board's middle.
        SpriteLayer turned;
        turned.SetImage(unturned);
        turned.SetLocation(0, 0, 550, 550);
        // The middle of pixels 0 to 549 is 274.5; turning about 275 would shift the result.
        TurnSprite(turned, angle, unturned.pixel(1, 1), 274.5, 274.5, false);
        // The board's plain colour fills the corners that the turned picture does not cover.
        QImage expected = Filled(550, 550, qRgb(245, 198, 144));
        QPainter(&expected).drawImage(QPoint(turned.left, turned.top), turned.image);
        const QImage shown = Frame();
        int differing = 0;
        for (int y = 0; y < 550; ++y) {
            for (int x = 0; x < 550; ++x) {
                differing += shown.pixel(x, y) != expected.pixel(x, y);
            }
        }
        // Only along the mark's edges may the nearest pixel fall on the other side.
        EXPECT_LT(differing, 550 * 4);
        EXPECT_EQ(shown.pixel(274, 274), expected.pixel(274, 274));
    }
}

TEST_F(SpriteBoardViewTest, PicturesForANewSizeComeFromAWorkerAndOnlyTheLastAskedForAreUsed) {
    // Each drawing waits for the test's word, so the view can be seen while it runs.
    std::promise<void> word;
    // Shared, because more than one drawing waits on the same word. Once given it stays given, so
    // the second drawing does not stop.
    const std::shared_future<void> spoken = word.get_future().share();
    // A promise can be fulfilled once, and a second set_value would throw, hence the flag. The
    // destructor gives the word if a failed assertion leaves the test early, so a waiting drawing
    // is not held for good.
    struct Speak {
        std::promise<void>& word;
        bool spoken = false;
        void Now() {
            if (!spoken) {
                word.set_value();
                spoken = true;
            }
        }
        ~Speak() { Now(); }
    } speak{word};
    // The list is written from the worker's thread.
    std::mutex drawnLock;
    std::vector<double> drawn;
    board.drawPictures = [&](double resolution) {
        {
            const std::lock_guard lock(drawnLock);
            drawn.push_back(resolution);
        }
        spoken.wait();
        return DenseTestPictures(resolution);
    };
    board.DrawInBackground();
    PawnRecord& walking = tools.Pawn(Green, 1);
    walking.state = Track;
    walking.square = 9;
    board.DrawPawn(walking, true);
    board.NewDieSprite();
    board.DrawDie(4, 33, Blue);
    // Noted before the size changes: new pictures must not move a sprite.
    std::vector<QRect> locations;
    for (const auto& layer : view.Layers()) {
        locations.emplace_back(QPoint(layer->left, layer->top),
                               QPoint(layer->right, layer->bottom));
    }

    // The paint at the new size waits for nothing: it shows the pictures there are, stretched.
    const double before = board.Resolution();
    view.SetScale(2.0);
    view.repaint();
    // Still the old resolution, though the paint is done: the drawing has been asked for but is
    // held back by the missing word.
    EXPECT_EQ(board.Resolution(), before);
    EXPECT_TRUE(board.DrawingInBackground());
    EXPECT_TRUE(view.StretchesQuickly());
    // The size changes again before those pictures are in.
    view.SetScale(3.0);
    view.repaint();
    const double last = view.Resolution();
    speak.Now();
    std::set<double> used;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looks at the resolution at each step of the wait, so a short use of the outdated
            // pictures would have a chance to be seen.
            used.insert(board.Resolution());
            return !board.DrawingInBackground();
        },
        60000));
    used.insert(board.Resolution());
    // The resolution goes straight from the old one to the last; the one for scale 2 must not turn
    // up between them.
    EXPECT_EQ(used, (std::set<double>{before, last}));
    // The outdated drawing did run to its end, and the second began with the latest size. There
    // are two drawings, one for each size asked for.
    EXPECT_EQ(drawn, (std::vector<double>{2.0 * view.devicePixelRatioF(), last}));
    EXPECT_FALSE(view.StretchesQuickly());
    ASSERT_EQ(view.Layers().size(), locations.size());
    for (std::size_t i = 0; i < locations.size(); ++i) {
        SCOPED_TRACE(i);
        const SpriteLayer& layer = *view.Layers()[i];
        EXPECT_EQ(QRect(QPoint(layer.left, layer.top), QPoint(layer.right, layer.bottom)),
                  locations[i]);
        // A layer without a picture has no ratio to compare.
        if (!layer.image.isNull()) {
            EXPECT_EQ(layer.image.devicePixelRatio(), last);
        }
    }
}

} // namespace
} // namespace pulograd::testing

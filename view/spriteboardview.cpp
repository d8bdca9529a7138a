/*
 * Shows the board, pawns, die, place numbers and marks as layers of a SpriteView. Pictures reach a
 * layer through Show, which also keeps the function that set them; when the resolution or the
 * pictures change, UsePictures swaps the lists and runs those functions again, keeping each
 * layer's place and opacity. InitBoardView creates the board layer and has to come before the
 * drawing calls. Board turns and captures run as paced loops that repaint at once, while the hint
 * and the refused sign are driven by timers reading a clock. Pawn presses, cues and the end of a
 * game leave through callbacks that may be unset.
 */
#include "view/spriteboardview.h"

#include "game/animationpace.h"
#include "game/pawnspot.h"
#include "view/spritedrawing.h"

#include <algorithm>
#include <cmath>

namespace pulograd {

namespace {

constexpr double BoardTurnCentre = 274.5;
constexpr double MaskTurnCentre = 18.0;
constexpr std::int32_t BoardTurnStep = 25;
constexpr std::int32_t CaptureFrameStep = 20;
// The most device pixels to the board pixel that a board-turn frame on the way is turned from.
constexpr double TurningResolution = 2.0;
// A hint's light swells and fades this many times, each in this many milliseconds, then goes;
// its steps come at the frame interval.
constexpr int HintPulses = 3;
// Three pulses of 800 ms make a hint last 2400 ms.
constexpr qint64 HintPulseTime = 800;
constexpr int HintFrameInterval = 30;
// The light is this many board pixels wider than a standing pawn on every side.
constexpr std::int32_t HintMargin = 10;
// The sign over a refused press stays, then fades, in this many milliseconds.
constexpr qint64 RefusedShowTime = 450;
constexpr qint64 RefusedFadeTime = 250;
// The landing pawn's shadow is this opaque, out of 255.
constexpr std::uint32_t LandingShadowAlpha = 120;

// Indexes both blMarks and MarkSizes, so the order has to match the one in which DrawPictureLists
// fills blMarks.
enum MarkPicture : std::size_t {
    TurnPicture,
    MovablePicture,
    SelectionPicture,
    LandingPicture,
    CapturingLandingPicture,
    RefusedPicture
};
// Widths in board pixels, one for each MarkPicture value in the same order.
constexpr std::array<std::int32_t, 6> MarkSizes{60, 40, 50, 40, 40, 40};

// The middle of a pawn standing at its place: standing pawns are 30 pixels across, home pawns 25.
BoardPoint PawnCentre(const PawnRecord& pawn, BoardPoint spot) {
    // Half of 25 is rounded down to 12 to stay on whole board pixels.
    const std::int32_t half = pawn.state == Home ? 12 : 15;
    return {spot.x + half, spot.y + half};
}

// How many multiples of `step` lie from a to b, both included, in either order.
std::int32_t MultiplesBetween(std::int32_t a, std::int32_t b, std::int32_t step) {
    // Integer division in C++ cuts towards zero, so a negative value with a remainder needs one
    // less to give the floor; `step` has to be positive.
    const auto floorDiv = [step](std::int32_t value) {
        return value / step - (value % step != 0 && value < 0);
    };
    const std::int32_t low = std::min(a, b);
    const std::int32_t high = std::max(a, b);
    // Taking the floor of low - 1 counts `low` itself when it is a multiple. From 45 to 100 in
    // steps of 20: 5 - 2 = 3, for 60, 80 and 100. From 40 it is 5 - 1 = 4.
    return floorDiv(high) - floorDiv(low - 1);
}

// Guards the arrays indexed by colour; callers check it before they convert a colour to an index.
bool IsPawnColour(std::int32_t colour) {
    return colour >= 1 && colour <= 4;
}

// A picture turned by an angle about the mask centre, its alpha taken from the mask turned alike,
// so the shape comes out with soft edges and transparent corners.
void TurnWithMask(SpriteLayer& sprite, const QImage& mask, std::int32_t angle) {
    SpriteLayer maskSprite;
    maskSprite.SetImage(mask);
    maskSprite.filter = StretchFilter::Linear;
    const QSize size = BoardPixelSize(mask);
    maskSprite.SetLocation(0, 0, size.width(), size.height());
    // Picture and mask take the same angle and centre; if they differed, the alpha copied
    // afterwards would no longer lie over the pawn or die it belongs to.
    TurnSprite(maskSprite, angle, 0, MaskTurnCentre, MaskTurnCentre, true);
    TurnSprite(sprite, angle, 0, MaskTurnCentre, MaskTurnCentre, true);
    AlphaFromMask(sprite.image, maskSprite.image);
}

} // namespace

SpriteBoardView::SpriteBoardView(SpriteView& view, const PictureLists& pictures, const Tools& tools,
                                 GameWindow& window)
    : view_(view), pictures_(pictures), resolution_(pictures.blAlpha[0].devicePixelRatio()),
      tools_(tools), window_(window) {
    // With a drawer the old pictures stay on screen, stretched the quick way, until the new ones
    // arrive; without one the new pictures are drawn before this call returns.
    view_.onResolutionChange = [this](double resolution) {
        if (drawer_) {
            drawer_->Request(resolution);
            view_.SetStretchQuickly(drawer_->Busy());
        } else {
            SetResolution(resolution);
        }
    };
    hintPulse_.setInterval(HintFrameInterval);
    QObject::connect(&hintPulse_, &QTimer::timeout, [this] { PulseHint(); });
    refusedFade_.setInterval(HintFrameInterval);
    QObject::connect(&refusedFade_, &QTimer::timeout, [this] {
        const qint64 elapsed = refusedClock_.elapsed();
        // The sign goes after 450 + 250 = 700 ms. The test for a missing sprite comes first, as
        // the lines below write to it.
        if (!refusedSprite_ || elapsed >= RefusedShowTime + RefusedFadeTime) {
            HideRefused();
            return;
        }
        // Stays at 0 while the sign is shown whole, then counts into the fade: at 575 ms it is
        // 125, and the opacity is 255 - 127 = 128.
        const qint64 fading = std::max<qint64>(0, elapsed - RefusedShowTime);
        refusedSprite_->masterAlpha =
            static_cast<std::uint32_t>(255 - 255 * fading / RefusedFadeTime);
        view_.update();
    });
}

// Runs the look now and stores it under the layer, replacing any earlier one. A look should read
// pictures_ when it runs rather than hold a picture, because UsePictures runs it again after the
// lists have changed.
void SpriteBoardView::Show(SpriteLayer& sprite, Look look) {
    look(sprite);
    looks_[&sprite] = std::move(look);
}

SpriteBoardView::~SpriteBoardView() = default;

// Needs drawPictures to be set beforehand; without it no drawer is made and resolution changes go
// on through SetResolution.
void SpriteBoardView::DrawInBackground() {
    if (!drawPictures) {
        return;
    }
    drawer_ = std::make_unique<PictureDrawer>(
        drawPictures,
        [this](double resolution, PictureLists pictures) {
            UsePictures(resolution, std::move(pictures));
            view_.update();
        },
        resolution_);
    // Ends the quick stretching that a resolution change switched on while the drawer was busy.
    drawer_->onIdle = [this] { view_.SetStretchQuickly(false); };
}

bool SpriteBoardView::DrawingInBackground() const {
    return drawer_ && drawer_->Busy();
}

// An unchanged resolution costs nothing here; RedrawPictures is the way to draw again at the same
// one.
void SpriteBoardView::SetResolution(double resolution) {
    if (resolution == resolution_ || !drawPictures) {
        return;
    }
    UsePictures(resolution, drawPictures(resolution));
}

void SpriteBoardView::RedrawPictures() {
    if (drawPictures) {
        UsePictures(resolution_, drawPictures(resolution_));
    }
}

// The lists are replaced before the looks run, since the looks read them. The scaled turning board
// is dropped too, as it was made from the old board picture; TurningBoard makes it again when next
// needed.
void SpriteBoardView::UsePictures(double resolution, PictureLists pictures) {
    resolution_ = resolution;
    pictures_ = std::move(pictures);
    turningBoard_ = QImage();
    for (const auto& [layer, look] : looks_) {
        SpriteLayer& sprite = *const_cast<SpriteLayer*>(layer);
        // A look may reset what was changed after it ran: the die's look puts it back at 0, 0, and
        // others set the draw mode. The copy brings back the place, a fade or pause in progress,
        // and the mode and filter in use.
        const SpriteLayer kept = sprite;
        look(sprite);
        // The new picture covers the same board pixels as the old one.
        sprite.SetLocation(kept.left, kept.top, kept.right, kept.bottom);
        sprite.masterAlpha = kept.masterAlpha;
        sprite.drawMode = kept.drawMode;
        sprite.filter = kept.filter;
    }
}

// Creates boardLayer_, which turning, pausing, changing the light and resetting all write to, so
// it has to run before them.
void SpriteBoardView::InitBoardView() {
    const QImage& board = pictures_.blAlpha[0];
    // One colour: its own size is enough at any resolution.
    QImage base(BoardSize, BoardSize, QImage::Format_ARGB32_Premultiplied);
    // Pixel (1, 1) stands for the board's background, so the area around a turning board has the
    // same colour as its edge.
    base.fill(board.pixel(1, 1));
    view_.SetBasePicture(std::move(base));
    boardLayer_ = view_.CreateLayer();
    ShowUnturnedBoard();
}

void SpriteBoardView::ShowUnturnedBoard() {
    BoardFrame(0, false);
}

void SpriteBoardView::BoardTurnFrame(std::int32_t angle) {
    BoardFrame(angle, true);
}

const QImage& SpriteBoardView::TurningBoard() {
    // On a large, dense board a turn from every pixel takes longer than a frame stays on screen,
    // and a turning board shows no finer detail than this. The frame that stays has every pixel.
    const QImage& board = pictures_.blAlpha[0];
    if (board.devicePixelRatio() <= TurningResolution) {
        return board;
    }
    // Scaled once and reused by the following frames until UsePictures clears it. Its pixel ratio
    // is set to match, so the smaller picture still covers the whole board.
    if (turningBoard_.isNull()) {
        const int side = static_cast<int>(std::lround(BoardSize * TurningResolution));
        turningBoard_ = board.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        turningBoard_.setDevicePixelRatio(TurningResolution);
    }
    return turningBoard_;
}

// Frames on the way leave the turning to the painter, while a resting frame turns the picture's
// own pixels. The angle is recorded because ShowTurn works out the corners from it.
void SpriteBoardView::BoardFrame(std::int32_t angle, bool turning) {
    boardAngle_ = angle;
    Show(*boardLayer_, [this, angle, turning](SpriteLayer& board) {
        board.SetImage(turning ? TurningBoard() : pictures_.blAlpha[0]);
        board.SetLocation(0, 0, BoardSize, BoardSize);
        // The same layer serves every frame, so a turn left from the last one would be added to a
        // picture that is already turned.
        board.paintedTurn = 0;
        if (turning) {
            // A frame on the way is the unturned picture, turned by the painter with the nearest
            // pixel; the base picture around it has the board's background colour.
            board.filter = StretchFilter::Nearest;
            board.drawMode = DrawMode::Blend;
            board.paintedTurn = angle;
            // The half turns a position counted in pixel middles into one counted from the
            // picture's edge, as the painter expects: 274.5 becomes 275.
            board.paintedTurnCentre = QPointF(BoardTurnCentre + 0.5, BoardTurnCentre + 0.5);
            return;
        }
        board.filter = StretchFilter::Linear;
        if (angle != 0) {
            board.drawMode = DrawMode::Blend;
            TurnSprite(board, angle, board.image.pixel(1, 1), BoardTurnCentre, BoardTurnCentre,
                       false);
        }
    });
}

void SpriteBoardView::AnimateBoardTurn(std::int32_t rotation) {
    ShowUnturnedBoard();
    boardLayer_->drawMode = DrawMode::Blend;
    if (rotation == 0) {
        return;
    }
    // Each frame turns the unturned picture afresh, never the frame before it, and stays a
    // moment on screen; the turn handles no events.
    FramePacer frames(window_, pace_.boardTurnFrame);
    std::int32_t frame = 0;
    // A rotation of 60 shows 25 and 50 here and 60 below. A rotation of 50 shows 50 twice, first
    // as a quick frame and then as the resting one.
    for (std::int32_t angle = BoardTurnStep; angle <= rotation; angle += BoardTurnStep) {
        BoardTurnFrame(angle);
        view_.RepaintNow();
        frames.SleepUntilFrameEnds(++frame);
    }
    // The last frame is always the resting kind, with every pixel of the board picture, as it
    // stays on screen.
    BoardFrame(rotation, false);
    view_.RepaintNow();
    frames.SleepUntilFrameEnds(++frame);
}

// A rotation of 0 leaves the board as it is, so this counts on the board being unturned
// beforehand.
void SpriteBoardView::TurnBoardAtOnce(std::int32_t rotation) {
    if (rotation != 0) {
        BoardFrame(rotation, false);
        view_.RepaintNow();
    }
}

// A colour outside 1 to 4 still gets a layer and an id, but no picture and no look.
SpriteId SpriteBoardView::CreatePawnSprite(PlayerColour colour, std::int32_t number, bool hidden,
                                           bool pressable) {
    SpriteLayer* sprite = view_.CreateLayer();
    if (IsPawnColour(colour)) {
        Show(*sprite, [this, colour](SpriteLayer& pawn) {
            pawn.SetImage(pictures_.blPion[static_cast<std::size_t>(colour)][0]);
        });
    }
    sprite->filter = StretchFilter::Linear;
    sprite->visible = !hidden;
    sprite->drawMode = DrawMode::Blend;
    sprite->SetLocation(0, 0, 30, 30);
    sprite->mouseEvents = true;
    if (pressable) {
        sprite->tag = PawnTag(colour, number);
        // onPawnPress is looked up at the press, so it may be set or changed after the pawns are
        // made.
        sprite->onPress = [this](SpriteLayer& pressed, Qt::MouseButton button, QPointF point) {
            if (onPawnPress) {
                onPawnPress(pressed, button, point);
            }
        };
    }
    // Ids only count up, and ResetBoardView does not start them again, so an id kept from before a
    // reset finds no sprite instead of another pawn's.
    pawnSprites_[++lastSprite_] = sprite;
    return lastSprite_;
}

// Gives null for an id that is not in use; callers take that as nothing to draw.
SpriteLayer* SpriteBoardView::Sprite(SpriteId id) const {
    const auto found = pawnSprites_.find(id);
    return found == pawnSprites_.end() ? nullptr : found->second;
}

void SpriteBoardView::PlaceSprite(SpriteId sprite, BoardPoint point) {
    if (SpriteLayer* layer = Sprite(sprite)) {
        // The qualified name is needed because this method hides the free function of the same
        // name.
        pulograd::PlaceSprite(*layer, point);
        view_.update();
    }
}

// The look is erased before the layer is freed, or UsePictures would later run it on a layer that
// is gone. The pointer is taken by reference and cleared, so the caller's own null tests stay
// true; a null pointer is accepted.
void SpriteBoardView::FreeSprite(SpriteLayer*& sprite) {
    if (sprite) {
        looks_.erase(sprite);
        view_.FreeLayer(sprite);
        sprite = nullptr;
    }
}

// The new layer stays without a picture until DrawDie gives it one.
void SpriteBoardView::NewDieSprite() {
    FreeSprite(dieSprite_);
    dieSprite_ = view_.CreateLayer();
}

void SpriteBoardView::DrawDie(std::int32_t face, std::int32_t tilt, PlayerColour colour) {
    if (!dieSprite_ || face < 1 || face > 6 || !IsPawnColour(colour)) {
        return;
    }
    // The look carries face and tilt, so a new resolution shows the same tumble. Slot 0 of blZar
    // is the mask, and the faces sit at their own numbers.
    Show(*dieSprite_, [this, face, tilt](SpriteLayer& die) {
        die.SetImage(pictures_.blZar[static_cast<std::size_t>(face)]);
        die.filter = StretchFilter::Linear;
        die.drawMode = DrawMode::Blend;
        die.SetLocation(0, 0, 35, 35);
        TurnWithMask(die, pictures_.blZar[0], tilt);
    });
    // Has to follow Show, whose look sets the die at 0, 0.
    pulograd::PlaceSprite(*dieSprite_, tools_.Geometry.DieSpots[static_cast<std::size_t>(colour)]);
    // Painted at once, so that every tumble reaches the screen.
    view_.RepaintNow();
}

// `moving` matters on the track alone; in any other state the pawn gets its standing or home
// picture. A pawn without a spot changes its picture but keeps its place.
void SpriteBoardView::DrawPawn(const PawnRecord& pawn, bool moving) {
    SpriteLayer* sprite = Sprite(pawn.sprite);
    if (!sprite || !IsPawnColour(pawn.colour)) {
        return;
    }
    const auto colour = static_cast<std::size_t>(pawn.colour);
    const std::optional<BoardPoint> spot = PawnSpot(tools_, pawn);
    if (pawn.state == Track && moving) {
        // Without a spot the direction is 0 and TrackSpots is not indexed.
        const std::int32_t direction =
            spot ? tools_.Geometry.TrackSpots[static_cast<std::size_t>(pawn.square)].direction : 0;
        Show(*sprite, [this, colour, direction](SpriteLayer& walking) {
            walking.SetImage(pictures_.blPion[colour][1]);
            walking.filter = StretchFilter::Linear;
            walking.SetLocation(0, 0, 30, 36);
            TurnWithMask(walking, pictures_.blAlpha[1], direction);
        });
        view_.MoveToTop(sprite);
    } else {
        // Indexes the order that DrawPictureLists uses: 0 standing, 2 home.
        const std::size_t item = pawn.state == Home ? 2 : 0;
        Show(*sprite, [this, colour, item](SpriteLayer& standing) {
            standing.SetImage(pictures_.blPion[colour][item]);
            standing.filter = StretchFilter::Linear;
            standing.drawMode = DrawMode::Blend;
        });
        view_.MoveToTop(sprite);
    }
    if (spot) {
        pulograd::PlaceSprite(*sprite, *spot);
    }
    view_.update();
}

void SpriteBoardView::AnimateCapture(const PawnRecord& pawn) {
    // Asked for before the checks, so the cue sounds even when no slide follows.
    PlayCue(1, false);
    SpriteLayer* sprite = Sprite(pawn.sprite);
    if (!sprite || !IsPawnColour(pawn.colour) || pawn.square < 1 || pawn.square > TrackLength ||
        pawn.number < 1 || pawn.number > 4) {
        return;
    }
    const TrackSpot& from = tools_.Geometry.TrackSpots[static_cast<std::size_t>(pawn.square)];
    const BoardPoint to = tools_.Geometry.YardSpots[static_cast<std::size_t>(pawn.colour)]
                                                   [static_cast<std::size_t>(pawn.number)];
    // A vertical way has no slope and would divide by zero below, so the pawn does not slide.
    if (from.x == to.x) {
        return;
    }
    // The slide runs along x one pixel at a time, showing a frame at every multiple of 20; the
    // frames share the slide's time evenly, however long the way.
    const double slope = static_cast<double>(from.y - to.y) / (from.x - to.x);
    const std::int32_t step = to.x > from.x ? 1 : -1;
    // The count of frames has to agree with the test in the loop, as the slide's time is shared
    // among that many.
    FramePacer frames(window_, pace_.captureSlide,
                      MultiplesBetween(from.x, to.x, CaptureFrameStep));
    std::int32_t frame = 0;
    for (std::int32_t x = from.x;; x += step) {
        if (x % CaptureFrameStep == 0) {
            // The line is measured from the target. From (100, 40) to (30, 180) the slope is -2,
            // so x = 80 gives -2 * 50 + 180 = 80. Frames come at x = 100, 80, 60 and 40; the
            // target's own x gets one only when it is a multiple of 20.
            const std::int32_t y = RoundHalfEven(slope * (x - to.x) + to.y);
            pulograd::PlaceSprite(*sprite, {x, y});
            view_.RepaintNow();
            // Unlike the board turn, the slide lets events through while a frame is on screen.
            frames.ProcessEventsUntilFrameEnds(++frame);
        }
        if (x == to.x) {
            break;
        }
    }
}

SpriteLayer* SpriteBoardView::PlaceNumberSprite(PlayerColour colour) const {
    return IsPawnColour(colour) ? placeNumberSprites_[static_cast<std::size_t>(colour)] : nullptr;
}

void SpriteBoardView::ShowPlaceNumber(PlayerColour colour, std::int32_t place) {
    if (!IsPawnColour(colour)) {
        return;
    }
    // A reference into the array, so that freeing and creating below update the slot itself.
    SpriteLayer*& sprite = placeNumberSprites_[static_cast<std::size_t>(colour)];
    // Freed before the place is checked, so a place outside the range simply clears the colour's
    // number.
    FreeSprite(sprite);
    // There are pictures for the three places a game can give.
    if (place < 1 || place > static_cast<std::int32_t>(pictures_.blNumbers.size())) {
        return;
    }
    sprite = view_.CreateLayer();
    Show(*sprite, [this, place](SpriteLayer& number) {
        number.SetImage(pictures_.blNumbers[static_cast<std::size_t>(place - 1)]);
        number.filter = StretchFilter::Linear;
    });
    pulograd::PlaceSprite(*sprite,
                          tools_.Geometry.PlaceNumberSpots[static_cast<std::size_t>(colour)]);
    view_.RepaintNow();
}

void SpriteBoardView::ShowGameOver(bool win) {
    if (onGameOver) {
        onGameOver(win);
    }
}

void SpriteBoardView::PlayCue(std::int32_t cue, bool wait) {
    if (onCue) {
        onCue(cue, wait);
    }
}

// Takes away everything but the board and turns it back. The hint and the refused sign go through
// their own methods, which also stop their timers.
void SpriteBoardView::ResetBoardView() {
    HideHint();
    ClearMoveMarks();
    HideRefused();
    ShowTurn(NoColour);
    FreeSprite(dieSprite_);
    for (SpriteLayer*& sprite : placeNumberSprites_) {
        FreeSprite(sprite);
    }
    for (auto& [id, sprite] : pawnSprites_) {
        // Same order as in FreeSprite: the look first, then the layer. The map is cleared after
        // the loop, so no id leads to a freed layer.
        looks_.erase(sprite);
        view_.FreeLayer(sprite);
    }
    pawnSprites_.clear();
    ShowUnturnedBoard();
    view_.update();
}

void SpriteBoardView::ApplyPause(bool paused) {
    if (paused) {
        // The hint's timer would otherwise go on writing its own opacity over the dimmed one.
        HideHint();
        boardLayer_->drawMode = DrawMode::Blend;
        for (const auto& layer : view_.Layers()) {
            layer->masterAlpha = 100;
        }
        view_.RepaintNow();
        return;
    }
    view_.RepaintNow();
    // Anything from 255 up draws whole, so every sprite comes back fully opaque, but for the
    // landing pawn's shadow, which stays a shadow.
    for (const auto& layer : view_.Layers()) {
        layer->masterAlpha = 300;
    }
    // Null when no landing is marked.
    if (landingShadow_) {
        landingShadow_->masterAlpha = LandingShadowAlpha;
    }
    view_.update();
}

// The light is placed once, from the rectangle the pawn has now, and does not follow it. A pawn 30
// pixels wide gets a light of 10 + 30 + 10 = 50.
void SpriteBoardView::ShowHint(const PawnRecord& pawn) {
    HideHint();
    SpriteLayer* pawnSprite = Sprite(pawn.sprite);
    if (!pawnSprite || !pawnSprite->visible) {
        return;
    }
    hintSprite_ = view_.CreateLayer();
    Show(*hintSprite_, [this](SpriteLayer& light) {
        light.SetImage(pictures_.blHint);
        light.filter = StretchFilter::Linear;
        light.drawMode = DrawMode::Blend;
    });
    hintSprite_->SetLocation(pawnSprite->left - HintMargin, pawnSprite->top - HintMargin,
                             pawnSprite->right + HintMargin, pawnSprite->bottom + HintMargin);
    // Starts unseen, so that the light does not flash at full strength before the first timer
    // step.
    hintSprite_->masterAlpha = 0;
    // The pawn stands in its light.
    view_.MoveToTop(pawnSprite);
    hintClock_.start();
    hintPulse_.start();
    view_.update();
}

void SpriteBoardView::PulseHint() {
    const qint64 elapsed = hintClock_.elapsed();
    if (!hintSprite_ || elapsed >= HintPulses * HintPulseTime) {
        HideHint();
        return;
    }
    // Each pulse is half a sine wave. Squaring makes the negative halves swell alike and softens
    // both ends: at 400 ms the opacity is 255, at 800 ms it is 0, and at 1200 ms the sine is -1
    // and the opacity 255 again.
    const double swell = std::sin(M_PI * static_cast<double>(elapsed) / HintPulseTime);
    hintSprite_->masterAlpha = static_cast<std::uint32_t>(std::lround(255.0 * swell * swell));
    view_.update();
}

// May be called with no hint showing; ShowHint relies on that to start afresh.
void SpriteBoardView::HideHint() {
    hintPulse_.stop();
    if (hintSprite_) {
        FreeSprite(hintSprite_);
        view_.update();
    }
}

// A colour outside 1 to 4 puts the light out. Otherwise the one light layer is made on first use
// and then moved from corner to corner.
void SpriteBoardView::ShowTurn(PlayerColour colour) {
    if (!IsPawnColour(colour) || !boardLayer_) {
        FreeSprite(turnSprite_);
        view_.update();
        return;
    }
    if (!turnSprite_) {
        // Right over the board, under the die and every pawn.
        turnSprite_ = view_.CreateLayerAbove(boardLayer_);
        Show(*turnSprite_, [this](SpriteLayer& light) {
            light.SetImage(pictures_.blMarks[TurnPicture]);
            light.filter = StretchFilter::Linear;
            light.drawMode = DrawMode::Blend;
        });
    }
    // The corners as the board shows them now: unturned while a colour is being picked.
    BoardGeometry shown;
    // Built for the angle on screen, as tools_.Geometry need not match a board that is shown
    // unturned.
    shown.BuildBoardGeometry(boardAngle_);
    const BoardPoint die = shown.DieSpots[static_cast<std::size_t>(colour)];
    const std::int32_t half = MarkSizes[TurnPicture] / 2;
    // The die is 35 pixels wide, so its middle lies 17 in from its corner. For a die at x = 100
    // the light runs from 100 + 17 - 30 = 87 to 147.
    turnSprite_->SetLocation(die.x + 17 - half, die.y + 17 - half, die.x + 17 + half,
                             die.y + 17 + half);
    view_.update();
}

// The caller keeps the returned layer and releases it with FreeSprite, which also forgets its
// look.
SpriteLayer* SpriteBoardView::CreateMark(std::size_t picture, BoardPoint centre,
                                         std::int32_t size) {
    SpriteLayer* mark = view_.CreateLayer();
    Show(*mark, [this, picture](SpriteLayer& sprite) {
        sprite.SetImage(pictures_.blMarks[picture]);
        sprite.filter = StretchFilter::Linear;
        sprite.drawMode = DrawMode::Blend;
    });
    // The far edge is reckoned from the near one, so an odd size keeps its full width: 25 runs
    // from -12 to +13 about the centre.
    const std::int32_t half = size / 2;
    mark->SetLocation(centre.x - half, centre.y - half, centre.x - half + size,
                      centre.y - half + size);
    return mark;
}

void SpriteBoardView::ClearMoveMarks() {
    for (SpriteLayer*& mark : markSprites_) {
        FreeSprite(mark);
    }
    markSprites_.clear();
    // The shadow is also in markSprites_ and was freed with it; a pointer left here would have
    // ApplyPause write to a freed layer.
    landingShadow_ = nullptr;
}

// Old marks go first, whatever follows, so a call without a pawn colour just clears them. Slots 1
// to 4 hold the pawns by number.
void SpriteBoardView::ShowMoveMarks(const MoveMarks& marks) {
    ClearMoveMarks();
    if (IsPawnColour(marks.colour)) {
        for (std::size_t number = 1; number <= 4; ++number) {
            const PawnRecord& pawn = marks.pawns[number];
            const std::optional<BoardPoint> spot = PawnSpot(tools_, pawn);
            if (!marks.movable[number] || !spot) {
                continue;
            }
            // The selected pawn gets the selection mark in place of the movable one, not both, and
            // only if it can move.
            const bool selected = static_cast<std::int32_t>(number) == marks.selected;
            const std::size_t picture = selected ? SelectionPicture : MovablePicture;
            markSprites_.push_back(
                CreateMark(picture, PawnCentre(pawn, *spot), MarkSizes[picture]));
        }
        const std::optional<BoardPoint> landing =
            marks.landing ? PawnSpot(tools_, *marks.landing) : std::nullopt;
        if (landing) {
            const PawnRecord& pawn = *marks.landing;
            const auto colour = static_cast<std::size_t>(marks.colour);
            const std::size_t item = pawn.state == Home ? 2 : 0;
            SpriteLayer* shadow = view_.CreateLayer();
            Show(*shadow, [this, colour, item](SpriteLayer& sprite) {
                sprite.SetImage(pictures_.blPion[colour][item]);
                sprite.filter = StretchFilter::Linear;
                sprite.drawMode = DrawMode::Blend;
            });
            pulograd::PlaceSprite(*shadow, *landing);
            // Set after Show because the look does not carry it; UsePictures keeps it, and
            // ApplyPause puts it back after a pause.
            shadow->masterAlpha = LandingShadowAlpha;
            landingShadow_ = shadow;
            markSprites_.push_back(shadow);
            const std::size_t picture =
                marks.landingCaptures ? CapturingLandingPicture : LandingPicture;
            markSprites_.push_back(
                CreateMark(picture, PawnCentre(pawn, *landing), MarkSizes[picture]));
        }
    }
    view_.update();
}

void SpriteBoardView::ShowRefusedPress(const PawnRecord& pawn) {
    // Takes away an earlier sign, so a second press shows a new one for its full time.
    HideRefused();
    SpriteLayer* pawnSprite = Sprite(pawn.sprite);
    const std::optional<BoardPoint> spot = PawnSpot(tools_, pawn);
    if (!pawnSprite || !pawnSprite->visible || !spot) {
        return;
    }
    refusedSprite_ = CreateMark(RefusedPicture, PawnCentre(pawn, *spot), MarkSizes[RefusedPicture]);
    // The clock starts before the timer, whose first step already reads it.
    refusedClock_.start();
    refusedFade_.start();
    view_.update();
}

void SpriteBoardView::HideRefused() {
    refusedFade_.stop();
    if (refusedSprite_) {
        FreeSprite(refusedSprite_);
        view_.update();
    }
}

// Adds to each layer's present opacity, so repeated steps build up. A negative step works through
// unsigned wrap-around: 255 plus -5 gives 250. Callers have to keep the sum from falling below 0,
// as it would wrap to a huge value, which draws whole.
void SpriteBoardView::ChangeLight(std::int32_t step) {
    boardLayer_->drawMode = DrawMode::Blend;
    for (const auto& layer : view_.Layers()) {
        layer->masterAlpha += static_cast<std::uint32_t>(step);
    }
    view_.RepaintNow();
}

} // namespace pulograd

#pragma once

#include "game/animationpace.h"
#include "game/boardview.h"
#include "game/gamewindow.h"
#include "game/tools.h"
#include "view/picturedrawer.h"
#include "view/picturelists.h"
#include "view/spriteview.h"

#include <QElapsedTimer>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace pulograd {

// The board view of the game drawn with sprites: the board layer, sixteen pawns, the die and the
// place numbers, with the board turn, the walk and the capture slide. It reads the game's tables
// for places and asks the window to process events between the frames that do so.
class SpriteBoardView : public BoardView {
  public:
    SpriteBoardView(SpriteView& view, const PictureLists& pictures, const Tools& tools,
                    GameWindow& window);
    ~SpriteBoardView() override;

    // Draws the pictures at a resolution (device pixels to the board pixel); without it the view
    // keeps the pictures it was given.
    std::function<PictureLists(double resolution)> drawPictures;
    // From now on the pictures for a new resolution are drawn in a worker thread with
    // drawPictures: until they are in, the view shows the pictures it has, stretched, and the
    // window stays responsive while its size changes.
    void DrawInBackground();
    // Whether pictures for a new resolution are being drawn.
    bool DrawingInBackground() const;

    // Sound cues and the game-over window belong to the window that shows the board.
    std::function<void(std::int32_t cue, bool wait)> onCue;
    std::function<void(bool win)> onGameOver;
    // A press on one of the people's pawns: its sprite (whose tag says which pawn it is, see
    // PawnTag), the button and the point in board pixels.
    std::function<void(SpriteLayer& sprite, Qt::MouseButton button, QPointF point)> onPawnPress;
    // The tag of a pressable pawn's sprite, never 0: the pawn's place in the table plus one.
    static constexpr std::int32_t PawnTag(PlayerColour colour, std::int32_t number) {
        return (colour - 1) * 4 + number;
    }
    static constexpr PlayerColour TagColour(std::int32_t tag) { return (tag - 1) / 4 + 1; }
    static constexpr std::int32_t TagNumber(std::int32_t tag) { return (tag - 1) % 4 + 1; }

    // The pace of the board turn and the capture slide.
    void SetPace(const AnimationPace& pace) { pace_ = pace; }

    void InitBoardView() override;
    void AnimateBoardTurn(std::int32_t rotation) override;
    void TurnBoardAtOnce(std::int32_t rotation) override;
    SpriteId CreatePawnSprite(PlayerColour colour, std::int32_t number, bool hidden,
                              bool pressable) override;
    void PlaceSprite(SpriteId sprite, BoardPoint point) override;
    void NewDieSprite() override;
    void DrawDie(std::int32_t face, std::int32_t tilt, PlayerColour colour) override;
    void DrawPawn(const PawnRecord& pawn, bool moving) override;
    void AnimateCapture(const PawnRecord& pawn) override;
    void ShowPlaceNumber(PlayerColour colour, std::int32_t place) override;
    void ShowGameOver(bool win) override;
    void PlayCue(std::int32_t cue, bool wait) override;
    void ResetBoardView() override;
    void ApplyPause(bool paused) override;
    void ShowHint(const PawnRecord& pawn) override;
    void HideHint() override;
    void ShowTurn(PlayerColour colour) override;
    void ShowMoveMarks(const MoveMarks& marks) override;
    void ShowRefusedPress(const PawnRecord& pawn) override;

    // One frame on the way of the board turn, as AnimateBoardTurn draws it; not painted.
    void BoardTurnFrame(std::int32_t angle);
    // Makes every sprite more or less see-through, counting in unsigned 32-bit steps.
    void ChangeLight(std::int32_t step);
    // Draws the pictures anew at the resolution and gives every sprite its picture again at it,
    // in the same place, order, opacity and draw mode. Nothing is repainted.
    void SetResolution(double resolution);
    // Draws the pictures anew at the resolution they are shown, as SetResolution does, after
    // what they show has changed.
    void RedrawPictures();
    double Resolution() const { return resolution_; }

    SpriteLayer* BoardLayer() const { return boardLayer_; }
    SpriteLayer* DieSprite() const { return dieSprite_; }
    SpriteLayer* PlaceNumberSprite(PlayerColour colour) const;
    // The light of the hint that shows, or nullptr.
    SpriteLayer* HintSprite() const { return hintSprite_; }
    // The light of the colour to move, or nullptr while none is lit.
    SpriteLayer* TurnLightSprite() const { return turnSprite_; }
    // The marks of the move that is due, in the order drawn: a ring on every pawn that can move,
    // then the selection, the landing pawn's shadow and the landing's own mark.
    const std::vector<SpriteLayer*>& MoveMarkSprites() const { return markSprites_; }
    // The sign over a pawn that was pressed but cannot move, or nullptr once it has gone.
    SpriteLayer* RefusedSprite() const { return refusedSprite_; }
    SpriteLayer* Sprite(SpriteId id) const;

  private:
    // Gives a sprite its picture from the lists; kept, so that it can be given again at another
    // resolution.
    using Look = std::function<void(SpriteLayer&)>;
    void Show(SpriteLayer& sprite, Look look);
    // Gives every sprite its picture again from pictures drawn at the resolution.
    void UsePictures(double resolution, PictureLists pictures);
    void ShowUnturnedBoard();
    // The board picture the frames on the way of a board turn are turned from.
    const QImage& TurningBoard();
    // The board turned by the angle, from the picture for frames on the way or the whole one.
    void BoardFrame(std::int32_t angle, bool turning);
    void FreeSprite(SpriteLayer*& sprite);
    // One step of the hint's pulse: its light at the moment, or the end of the hint.
    void PulseHint();
    // A mark's picture centred on a pawn's place, `size` board pixels across.
    SpriteLayer* CreateMark(std::size_t picture, BoardPoint centre, std::int32_t size);
    void ClearMoveMarks();
    void HideRefused();

    SpriteView& view_;
    PictureLists pictures_;
    // Made when a turn first needs it, from the board picture in use.
    QImage turningBoard_;
    std::unique_ptr<PictureDrawer> drawer_;
    double resolution_;
    std::unordered_map<const SpriteLayer*, Look> looks_;
    const Tools& tools_;
    GameWindow& window_;
    AnimationPace pace_ = PaceFor(Pace::Normal);
    SpriteLayer* boardLayer_ = nullptr;
    SpriteLayer* dieSprite_ = nullptr;
    std::array<SpriteLayer*, 5> placeNumberSprites_{};
    std::unordered_map<SpriteId, SpriteLayer*> pawnSprites_;
    SpriteId lastSprite_ = NoSprite;
    SpriteLayer* hintSprite_ = nullptr;
    QTimer hintPulse_;
    QElapsedTimer hintClock_;
    // The board's turn as shown, for the corners the turn light goes to.
    std::int32_t boardAngle_ = 0;
    SpriteLayer* turnSprite_ = nullptr;
    std::vector<SpriteLayer*> markSprites_;
    SpriteLayer* landingShadow_ = nullptr;
    SpriteLayer* refusedSprite_ = nullptr;
    QTimer refusedFade_;
    QElapsedTimer refusedClock_;
};

} // namespace pulograd

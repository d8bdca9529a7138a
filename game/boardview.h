#pragma once

#include "game/boardgeometry.h"
#include "game/colours.h"
#include "game/movemarks.h"
#include "game/pawn.h"

#include <cstdint>

namespace pulograd {

// What the game asks of the board view: every drawing, animation and sound. The game never draws
// itself; the view reads the game's tables for places and never changes them.
class BoardView {
  public:
    virtual ~BoardView() = default;

    // The base picture and the board layer with the unturned board.
    virtual void InitBoardView() = 0;
    // Turns the board from its unturned picture to the rotation, frame by frame.
    virtual void AnimateBoardTurn(std::int32_t rotation) = 0;
    // Turns the board from its unturned picture to the rotation in one frame.
    virtual void TurnBoardAtOnce(std::int32_t rotation) = 0;
    // A new pawn sprite at the top with the colour's standing picture. A pressable sprite belongs
    // to the human and carries the pawn number for the press handler.
    virtual SpriteId CreatePawnSprite(PlayerColour colour, std::int32_t number, bool hidden,
                                      bool pressable) = 0;
    // Puts a sprite's top-left corner at a board point, keeping its picture.
    virtual void PlaceSprite(SpriteId sprite, BoardPoint point) = 0;
    // Replaces the die sprite with a new, empty one at the top.
    virtual void NewDieSprite() = 0;
    // Shows the die with a face, tilted by whole degrees, at the colour's die spot.
    virtual void DrawDie(std::int32_t face, std::int32_t tilt, PlayerColour colour) = 0;
    // Re-images and places a pawn's sprite for its record: moving or at rest.
    virtual void DrawPawn(const PawnRecord& pawn, bool moving) = 0;
    // Plays the capture cue and slides a hit pawn from its track square towards its yard place.
    virtual void AnimateCapture(const PawnRecord& pawn) = 0;
    // Shows a finished colour's place number (1 to 3) at its place-number spot.
    virtual void ShowPlaceNumber(PlayerColour colour, std::int32_t place) = 0;
    // The game-over window, modal; returns when it has been closed.
    virtual void ShowGameOver(bool win) = 0;
    // Sound cue 1 to 4 ("1.wav" to "4.wav"), in the background or to its end.
    virtual void PlayCue(std::int32_t cue, bool wait) = 0;
    // Frees the die, place-number and pawn sprites and puts the unturned board back.
    virtual void ResetBoardView() = 0;
    // Lays the pause veil over the board, or lifts it; the veil also ends a hint.
    virtual void ApplyPause(bool paused) = 0;
    // Points at a pawn with a short pulse of light around it, which then goes by itself; a new
    // hint ends the one before.
    virtual void ShowHint(const PawnRecord& pawn) = 0;
    // Ends a hint at once, if one shows.
    virtual void HideHint() = 0;
    // Lights the corner of the colour whose turn it is, or of the colour a player is about to
    // pick; NoColour lights none.
    virtual void ShowTurn(PlayerColour colour) = 0;
    // Marks the pawns that can move, the picked one and its landing; an empty mark clears them.
    virtual void ShowMoveMarks(const MoveMarks& marks) = 0;
    // A short cue on a pawn that was pressed but cannot move, which then goes by itself.
    virtual void ShowRefusedPress(const PawnRecord& pawn) = 0;
};

} // namespace pulograd

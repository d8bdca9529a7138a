/*
 * Lets game code run against a board with no screen: animations, pauses and cues return at once,
 * so nothing is waited for, and the sprite counter is the only state kept between calls.
 */
#pragma once

#include "game/boardview.h"

namespace pulograd {

// A board view that draws nothing: it only hands out sprite numbers.
class NullBoardView : public BoardView {
  public:
    void InitBoardView() override {}
    void AnimateBoardTurn(std::int32_t) override {}
    void TurnBoardAtOnce(std::int32_t) override {}
    SpriteId CreatePawnSprite(PlayerColour, std::int32_t, bool, bool) override {
        // Raised before it is returned, so the first sprite gets the number after NoSprite; asking
        // twice for the same pawn gives two different numbers.
        return ++lastSprite_;
    }
    void PlaceSprite(SpriteId, BoardPoint) override {}
    void NewDieSprite() override {}
    void DrawDie(std::int32_t, std::int32_t, PlayerColour) override {}
    void DrawPawn(const PawnRecord&, bool) override {}
    void AnimateCapture(const PawnRecord&) override {}
    void ShowPlaceNumber(PlayerColour, std::int32_t) override {}
    void ShowGameOver(bool) override {}
    void PlayCue(std::int32_t, bool) override {}
    // The counter runs on through a reset, so numbers handed out earlier are not given again.
    void ResetBoardView() override {}
    void ApplyPause(bool) override {}
    void ShowHint(const PawnRecord&) override {}
    void HideHint() override {}
    void ShowTurn(PlayerColour) override {}
    void ShowMoveMarks(const MoveMarks&) override {}
    void ShowRefusedPress(const PawnRecord&) override {}

  private:
    SpriteId lastSprite_ = NoSprite;
};

} // namespace pulograd

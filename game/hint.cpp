/*
 * Hints at the pawn the strong computer player would move, when a person here has a pick to make
 * and the pawns offer a real choice.
 */
#include "game/game.h"

namespace pulograd {

void Game::miHintClick() {
    // At a table LocalSeatMustMove decides alone. Otherwise the die must already be thrown,
    // because DieValue goes into the choice below.
    const bool localMove = ColourToMove == NetworkColour
                               ? LocalSeatMustMove()
                               : IsColour(HumanColour) && IsPersonHere(ColourToMove) &&
                                     TurnPhase == 1 && DieValue != 0 && !Paused && !GameOver &&
                                     !HumanBusy;
    if (!localMove) {
        return;
    }
    std::int32_t movable = 0;
    for (std::int32_t number = 1; number <= 4; ++number) {
        movable += CanMove(tools.Pawn(InputColour(), number)) ? 1 : 0;
    }
    // One pawn to move, or four alike in the yard, leave nothing to choose.
    if (movable < 2 || PawnForSpace() != 0) {
        return;
    }
    const std::int32_t number =
        computers_[static_cast<std::size_t>(ComputerLevel::Strong)]->ChoosePawn(
            tools, InputColour(), DieValue);
    // An answer outside 1 to 4 names no pawn, so no hint appears.
    if (number >= 1 && number <= 4) {
        view_.ShowHint(tools.Pawn(InputColour(), number));
    }
}

} // namespace pulograd

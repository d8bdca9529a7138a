/*
 * Carries a computer colour's turn: the throw in phase 0, otherwise the pick.
 */
#include "game/game.h"

namespace pulograd {

void Game::ComputerTurn() {
    if (GameOver || Closing || !IsColour(ColourToMove) ||
        WhoPicks(ColourToMove) != SeatHolder::Computer) {
        return;
    }
    if (TurnPhase == 0) {
        ThrowDie();
        // ThrowDie itself calls back here in phase 1 once a move is due.
        return;
    }
    if (!WaitOutPause()) {
        return;
    }
    if (const std::int32_t number =
            ComputerFor(ColourToMove).ChoosePawn(tools, ColourToMove, DieValue);
        number != 0) {
        PickPawn(number);
    }
}

} // namespace pulograd

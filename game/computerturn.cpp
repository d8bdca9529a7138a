/*
 * Plays one step for a computer colour: throws in phase 0, otherwise picks a pawn and moves it.
 */
#include "game/game.h"

namespace pulograd {

void Game::ComputerTurn() {
    if (GameOver || Closing || ColourToMove == HumanColour || !IsColour(ColourToMove)) {
        return;
    }
    // ThrowDie comes back into this method through ContinueAfterThrow when a pawn can move.
    if (TurnPhase == 0) {
        ThrowDie();
        return;
    }
    while (Paused && !Closing) {
        window_.WaitForEvents();
    }
    if (Closing) {
        return;
    }
    if (const std::int32_t number =
            ComputerFor(ColourToMove).ChoosePawn(tools, ColourToMove, DieValue);
        number != 0) {
        ExecuteMove(number);
    }
}

} // namespace pulograd

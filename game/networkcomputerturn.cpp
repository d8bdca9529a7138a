#include "game/game.h"

namespace pulograd {

void Game::NetworkComputerTurn() {
    if (GameOver || !network_) {
        return;
    }
    // A paused table's computer waits: the host moves for the colour once the pause is over.
    if (Paused) {
        network_->SetBusy(false);
        return;
    }
    network_->SetBusy(true);
    const PlayerColour colour = network_->GameStatus();
    if (const std::int32_t number = ComputerFor(colour).ChoosePawn(tools, colour, DieValue);
        number != 0) {
        PickPawn(number);
    }
}

} // namespace pulograd

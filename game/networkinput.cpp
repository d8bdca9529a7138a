#include "game/game.h"

namespace pulograd {

bool Game::LocalSeatMustMove() const {
    return network_ && network_->NetworkMode() != 0 && IsColour(HumanColour) &&
           network_->GameStatus() == HumanColour && network_->PlayerStatus() == 1 && !GameOver;
}

// While the table runs a move or a throw (Busy) the local seat's presses wait for it.
void Game::NetworkPawnPress(std::int32_t number, bool hit) {
    if (LocalSeatMustMove() && !network_->Busy() && hit) {
        PickPawn(number);
    }
}

void Game::NetworkSpacePressed() {
    if (!LocalSeatMustMove() || network_->Busy()) {
        return;
    }
    if (const std::int32_t number = selected_ != 0 ? selected_ : PawnForSpace(); number != 0) {
        PickPawn(number);
    }
}

} // namespace pulograd

#include "game/game.h"

namespace pulograd {

bool Game::LocalSeatMustMove() const {
    return network_ && network_->NetworkMode() != 0 && IsColour(HumanColour) &&
           network_->GameStatus() == HumanColour && network_->PlayerStatus() == 1 && !GameOver;
}

void Game::NetworkPawnPress(std::int32_t number, bool hit) {
    if (!LocalSeatMustMove() || !hit || number < 1 || number > 4 ||
        !CanMove(tools.Pawn(HumanColour, number))) {
        return;
    }
    network_->RequestMove(number);
}

void Game::NetworkSpacePressed() {
    if (!LocalSeatMustMove()) {
        return;
    }
    if (const std::int32_t number = selected_ != 0 ? selected_ : PawnForSpace(); number != 0) {
        network_->RequestMove(number);
    }
}

} // namespace pulograd

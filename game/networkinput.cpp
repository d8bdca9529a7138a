#include "game/game.h"

namespace pulograd {

namespace {

// Whether the local seat's colour is the table's colour to move and must now move a pawn.
bool LocalSeatMustMove(const NetworkTable* table, PlayerColour humanColour, bool gameOver) {
    return table && table->NetworkMode() != 0 && IsColour(humanColour) &&
           table->GameStatus() == humanColour && table->PlayerStatus() == 1 && !gameOver;
}

} // namespace

void Game::NetworkPawnPress(std::int32_t number, bool hit) {
    if (!LocalSeatMustMove(network_, HumanColour, GameOver) || !hit || number < 1 || number > 4 ||
        !CanMove(tools.Pawn(HumanColour, number))) {
        return;
    }
    network_->RequestMove(number);
}

void Game::NetworkSpacePressed() {
    if (!LocalSeatMustMove(network_, HumanColour, GameOver)) {
        return;
    }
    if (const std::int32_t number = PawnForSpace(); number != 0) {
        network_->RequestMove(number);
    }
}

} // namespace pulograd

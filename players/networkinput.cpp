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
    std::int32_t inYard = 0;
    std::int32_t movable = 0;
    std::int32_t onlyMovable = 0;
    for (std::int32_t number = 1; number <= 4; ++number) {
        const PawnRecord& pawn = tools.Pawn(HumanColour, number);
        inYard += pawn.state == Yard;
        if (CanMove(pawn)) {
            ++movable;
            onlyMovable = number;
        }
    }
    // With every pawn in the yard any of them enters alike: the first goes.
    if (inYard == 4 && movable > 0) {
        movable = 1;
        onlyMovable = 1;
    }
    if (movable == 1) {
        network_->RequestMove(onlyMovable);
    }
}

} // namespace pulograd

#include "game/game.h"

namespace pulograd {

void Game::ImageClick() {
    if (ColourToMove != HumanColour) {
        return;
    }
    if (Paused) {
        miPauseClick();
    }
    if (TurnPhase == 0) {
        ThrowDie();
    }
}

std::int32_t Game::PawnForSpace() const {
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
        return 1;
    }
    return movable == 1 ? onlyMovable : 0;
}

void Game::SpacePressed() {
    if (ColourToMove == NetworkColour) {
        NetworkSpacePressed();
        return;
    }
    if (!IsColour(ColourToMove) || ColourToMove != HumanColour || HumanBusy) {
        return;
    }
    HumanBusy = true;
    if (TurnPhase == 0) {
        ThrowDie();
    } else if (TurnPhase == 1) {
        if (const std::int32_t number = PawnForSpace(); number != 0) {
            PickPawn(number);
        }
    }
    HumanBusy = false;
}

void Game::PawnMouseDown(std::int32_t number, bool hit) {
    if (ColourToMove == NetworkColour) {
        NetworkPawnPress(number, hit);
        return;
    }
    if (Paused || GameOver || HumanBusy || ColourToMove != HumanColour || TurnPhase != 1 ||
        DieValue == 0) {
        return;
    }
    HumanBusy = true;
    if (hit) {
        PickPawn(number);
    }
    HumanBusy = false;
}

} // namespace pulograd

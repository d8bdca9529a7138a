#include "game/animationpace.h"
#include "game/game.h"

#include <algorithm>

namespace pulograd {

void Game::NetworkSetUp() {
    view_.ResetBoardView();
    ForgetMarks();
    for (PawnRecord& pawn : tools.Pawns) {
        pawn.sprite = NoSprite;
    }
    GameOver = false;
    DieValue = 0;
    DieFace = 0;
    DieOwner = NoColour;
    PlayerCount = 4;
    BoardRotation = BoardRotationFor(HumanColour);
    view_.AnimateBoardTurn(BoardRotation);
    tools.Geometry.BuildBoardGeometry(BoardRotation);
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        tools.Status(colour) = 0;
    }
    CreatePawnSprites();
}

void Game::NetworkThrow(std::int32_t value) {
    if (!network_ || network_->NetworkMode() == 0) {
        return;
    }
    network_->SetBusy(true);
    const PlayerColour colour = network_->GameStatus();
    if (IsColour(colour)) {
        ShowTurn(colour);
        const std::int32_t tumbles = Random.RandomInt(5) + 5;
        const std::int32_t baseAngle = Random.RandomInt(9) * 10;
        view_.NewDieSprite();
        view_.PlayCue(3, false);
        FramePacer frames(window_, pace_.dieFrame);
        for (std::int32_t tumble = 1; tumble <= tumbles; ++tumble) {
            Random.Discard(DrawsPerTumble - 1);
            const std::int32_t drawn = DieFromDraw(Random.RandomInt(DieDrawRange));
            DieValue = tumble == tumbles ? std::clamp(value, 1, 6) : drawn;
            const std::int32_t angle = Random.RandomInt(60) + baseAngle - 30;
            DieFace = DieValue;
            DieOwner = colour;
            view_.DrawDie(DieValue, angle, colour);
            frames.ProcessEventsUntilFrameEnds(tumble);
        }
        observers_.DieSettled(colour, DieValue);
        if (colour != HumanColour) {
            window_.ProcessEventsFor(pace_.settleWait);
        }
        if (network_->NetworkMode() == 1 && !GameOver && !NetworkContinueAfterThrow(colour)) {
            return;
        }
    }
    network_->SetBusy(false);
    network_->ProcessQueue();
}

bool Game::NetworkContinueAfterThrow(PlayerColour colour) {
    for (std::int32_t number = 1; number <= 4; ++number) {
        const PawnRecord& pawn = tools.Pawn(colour, number);
        if ((DieValue == 6 || pawn.state != Yard) && CanMove(pawn)) {
            network_->SetPlayerStatus(1);
            if (network_->HeldByPerson(colour)) {
                // The person picks: what they send is read meanwhile.
                network_->SetBusy(false);
                window_.ProcessEvents();
                network_->ProcessQueue();
                return false;
            }
            NetworkComputerTurn();
            window_.ProcessEvents();
            return false;
        }
    }
    if (DieValue == 6) {
        network_->SetPlayerStatus(0);
        network_->SetGameStatus(colour);
        return true;
    }
    if (colour == HumanColour) {
        window_.ProcessEventsFor(pace_.settleWait);
    }
    window_.ProcessEvents();
    network_->SetPlayerStatus(0);
    network_->SetGameStatus(NextNetworkColour(colour));
    return true;
}

void Game::NetworkMove(std::int32_t number) {
    if (GameOver || !network_ || network_->NetworkMode() == 0 || number < 1 || number > 4) {
        return;
    }
    const PlayerColour colour = network_->GameStatus();
    if (!IsColour(colour) || !CanMove(tools.Pawn(colour, number))) {
        return;
    }
    network_->MoveStarting(colour, number);
    const bool entering = MovePawn(number);
    if (GameOver) {
        return;
    }
    SetPhase(0);
    // After an entry or a six the colour throws again, unless that move finished it.
    const bool again = (entering || DieFace == 6) && tools.Status(colour) == 0;
    network_->SetGameStatus(again ? colour : NextNetworkColour(colour));
    RefreshMoveMarks();
}

bool Game::NetworkGameDecided() const {
    std::int32_t best = 0;
    std::int32_t held = 0;
    std::int32_t heldFinished = 0;
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        best = std::max(best, tools.Status(colour));
        if (network_ && network_->HeldByPerson(colour)) {
            ++held;
            heldFinished += tools.Status(colour) > 0;
        }
    }
    return best >= 3 || (best >= 1 && held > 0 && heldFinished == held);
}

PlayerColour Game::NextNetworkColour(PlayerColour colour) const {
    PlayerColour next = NextColour(colour);
    for (std::int32_t step = 0; step < 4 && tools.Status(next) != 0; ++step) {
        next = NextColour(next);
    }
    return tools.Status(next) == 0 ? next : colour;
}

void Game::NetworkColourFinished(PlayerColour colour, std::int32_t place) {
    view_.ShowPlaceNumber(colour, place);
    window_.ProcessEventsFor(pace_.placeNumberWait);
    if (!NetworkGameDecided()) {
        return;
    }
    // Every seat shows its own ending; a seat that holds no colour looks on and sees none.
    GameOver = true;
    const bool won = IsColour(HumanColour) && tools.Status(HumanColour) == 1;
    observers_.GameEnded(won);
    if (IsColour(HumanColour) && !Closing) {
        view_.ShowGameOver(won);
    }
}

} // namespace pulograd

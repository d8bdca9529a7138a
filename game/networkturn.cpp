#include "game/animationpace.h"
#include "game/game.h"
#include "game/moverules.h"
#include "game/turnrules.h"

#include <algorithm>

namespace pulograd {

void Game::JoinTable(NetworkTable& table) {
    ResetGame(false);
    // At a table this computer holds one seat.
    People = 0;
    GiveTurn(NetworkColour);
    SetNetworkTable(&table);
}

void Game::LeaveTable(PlayerColour toMove, bool moveDue) {
    SetNetworkTable(nullptr);
    SixesInRow = 0;
    if (!IsColour(toMove) || !IsColour(HumanColour) || GameOver) {
        ResetGame(false);
        return;
    }
    // A colour that threw at the table and must move keeps that throw: the player's waits for a
    // press, any other moves the pawn the computer's rules pick. A host may have said so of a
    // colour with nothing to move: that one throws anew.
    const bool mustMove =
        moveDue && (toMove == HumanColour || AnyPawnCanMove(tools, toMove, DieValue));
    TurnPhase = mustMove ? 1 : 0;
    GiveTurn(toMove);
    if (mustMove && toMove != HumanColour) {
        ComputerTurn();
    }
}

void Game::DropTable(const NetworkTable& table) {
    if (network_ == &table) {
        network_ = nullptr;
    }
}

void Game::NetworkSetUp(HouseRules rules) {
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
    tools.Rules = rules;
    SixesInRow = 0;
    CreatePawnSprites();
    PlaceStartingPawns();
}

void Game::NetworkThrow(std::int32_t value) {
    if (!network_ || network_->NetworkMode() == 0) {
        return;
    }
    network_->SetBusy(true);
    const PlayerColour colour = network_->GameStatus();
    if (IsColour(colour)) {
        ShowTurn(colour);
        // The tumble is this seat's own; the face it settles on is the host's.
        DieTumble tumble(Random);
        view_.NewDieSprite();
        view_.PlayCue(3, false);
        TumbleFrames(tumble, colour, std::clamp(value, 1, 6));
        SixesInRow = SixesInRowAfter(SixesInRow, DieValue);
        observers_.DieSettled(colour, DieValue);
        if (WhoPicks(colour) != SeatHolder::PersonHere) {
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
    switch (WhatFollowsThrow(tools, colour, DieValue, SixesInRow)) {
    case AfterThrow::MoveDue:
        network_->SetPlayerStatus(1);
        if (WhoPicks(colour) != SeatHolder::Computer) {
            // The person picks: what they send is read meanwhile.
            network_->SetBusy(false);
            window_.ProcessEvents();
            network_->ProcessQueue();
            return false;
        }
        NetworkComputerTurn();
        window_.ProcessEvents();
        return false;
    case AfterThrow::ThrowAgain:
        network_->SetPlayerStatus(0);
        network_->SetGameStatus(colour);
        return true;
    case AfterThrow::NextColour:
        break;
    }
    if (WhoPicks(colour) == SeatHolder::PersonHere) {
        window_.ProcessEventsFor(pace_.settleWait);
    }
    window_.ProcessEvents();
    network_->SetPlayerStatus(0);
    SixesInRow = 0;
    network_->SetGameStatus(NextPlayingColour(tools, colour, NoColour));
    return true;
}

void Game::NetworkMove(std::int32_t number) {
    const PlayerColour colour = network_->GameStatus();
    network_->MoveStarting(colour, number);
    const MoveOutcome outcome = MovePawn(number);
    if (GameOver) {
        return;
    }
    SetPhase(0);
    if (ThrowsAgain(tools, colour, outcome, DieFace)) {
        network_->SetGameStatus(colour);
    } else {
        SixesInRow = 0;
        network_->SetGameStatus(NextPlayingColour(tools, colour, NoColour));
    }
    RefreshMoveMarks();
}

} // namespace pulograd

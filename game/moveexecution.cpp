#include "game/animationpace.h"
#include "game/game.h"
#include "game/moverules.h"

#include <algorithm>

namespace pulograd {

namespace {

constexpr std::int32_t PlaceNumberWait = 1000;
constexpr std::int32_t LastHomeRowSquare = 5;

} // namespace

bool Game::CanMove(const PawnRecord& pawn) const {
    return pulograd::CanMove(tools, pawn, DieValue);
}

std::int32_t Game::TargetSquare(const PawnRecord& pawn) const {
    return pulograd::TargetSquare(tools, pawn, DieValue);
}

std::int32_t Game::FirstFreeHomeSlot() const {
    return pulograd::FirstFreeHomeSlot(tools, ColourToMove);
}

void Game::ExecuteMove(std::int32_t number) {
    if (GameOver || Closing || !IsColour(ColourToMove) || number < 1 || number > 4) {
        return;
    }
    window_.StopReminderTimer();
    PawnRecord& pawn = tools.Pawn(ColourToMove, number);
    const PawnState startState = pawn.state;
    const std::int32_t startSquare = pawn.square;
    const bool entering = pawn.state == Yard;

    if (entering) {
        if (DieValue != 6) {
            return;
        }
        observer_->MoveStarted(ColourToMove, number);
        pawn.state = Track;
        pawn.square = tools.StartSquare(ColourToMove);
        view_.DrawPawn(pawn, false);
        CaptureOn(pawn.square);
    } else {
        observer_->MoveStarted(ColourToMove, number);
        // Each stage hands the rest of the throw to the next when the pawn turns in.
        if (pawn.state == Track) {
            WalkOnTrack(pawn);
        }
        if (pawn.state == HomeRow) {
            WalkInHomeRow(pawn);
        }
        if (pawn.state == Home) {
            ArriveHome(pawn);
            if (GameOver) {
                return;
            }
        }
    }
    if (pawn.state != Home) {
        observer_->MoveSettled();
    }

    // The pawns left behind on the start place get their stacking offset anew.
    for (std::int32_t other = 1; other <= 4; ++other) {
        const PawnRecord& left = tools.Pawn(ColourToMove, other);
        if (left.state == startState && left.square == startSquare) {
            view_.DrawPawn(left, false);
        }
    }

    // The extra throw goes by the number thrown, not by what the walk left of it.
    if (entering || DieFace == 6) {
        SetPhase(0);
        ComputerTurn();
        window_.ProcessEvents();
    } else {
        PassTurn();
    }
}

void Game::WalkOnTrack(PawnRecord& pawn) {
    const std::string kept = KeepAndEmptyStatus();
    view_.DrawPawn(pawn, true);
    view_.PlayCue(2, false);
    const std::int32_t steps = DieValue;
    const std::int32_t last = tools.LastTrackSquare(ColourToMove);
    for (std::int32_t step = 1; step <= steps; ++step) {
        if (pawn.square == last) {
            pawn.state = HomeRow;
            pawn.square = 0;
            DieValue -= step - 1;
            break;
        }
        pawn.square = NextTrackSquare(pawn.square);
        view_.DrawPawn(pawn, true);
        window_.ProcessEvents();
        window_.Sleep(WalkStepTime);
    }
    if (pawn.state == Track) {
        view_.DrawPawn(pawn, false);
        CaptureOn(pawn.square);
    }
    SetStatus(kept);
    window_.ProcessEvents();
}

void Game::WalkInHomeRow(PawnRecord& pawn) {
    const std::string kept = KeepAndEmptyStatus();
    if (pawn.square > 0) {
        view_.DrawPawn(pawn, true);
    }
    view_.PlayCue(2, false);
    const std::int32_t steps = DieValue;
    for (std::int32_t step = 1; step <= steps; ++step) {
        if (pawn.square == LastHomeRowSquare) {
            pawn.state = Home;
            pawn.square = 0;
            DieValue -= step - 1;
            break;
        }
        ++pawn.square;
        view_.DrawPawn(pawn, true);
        window_.ProcessEvents();
        window_.Sleep(WalkStepTime);
    }
    if (pawn.state == HomeRow) {
        view_.DrawPawn(pawn, false);
        SetStatus(kept);
        window_.ProcessEvents();
    }
}

void Game::ArriveHome(PawnRecord& pawn) {
    const std::string kept = KeepAndEmptyStatus();
    if (pawn.square > 0) {
        view_.DrawPawn(pawn, true);
    }
    // The exact throw ends in slot 1; a pawn coming from slot 1, or with steps to spare, takes
    // the lowest free of slots 2 to 4.
    pawn.square = DieValue == 1 && pawn.square == 0 ? 1 : FirstFreeHomeSlot();
    view_.DrawPawn(pawn, false);
    window_.ProcessEvents();
    window_.Sleep(WalkStepTime);
    view_.DrawPawn(pawn, false);
    observer_->MoveSettled();
    CheckFinished();
    if (GameOver) {
        return;
    }
    SetStatus(kept);
    window_.ProcessEvents();
}

void Game::CaptureOn(std::int32_t square) {
    for (PawnRef hit = tools.FirstOpponentOnSquare(square, ColourToMove); hit.found();
         hit = tools.FirstOpponentOnSquare(square, ColourToMove)) {
        PawnRecord& victim = tools.Pawn(hit.colour, hit.number);
        view_.AnimateCapture(victim);
        victim.state = Yard;
        victim.square = victim.number;
        view_.PlaceSprite(victim.sprite,
                          tools.Geometry.YardSpots[static_cast<std::size_t>(victim.colour)]
                                                  [static_cast<std::size_t>(victim.number)]);
    }
}

void Game::CheckFinished() {
    std::int32_t home = 0;
    for (std::int32_t number = 1; number <= 4; ++number) {
        home += tools.Pawn(ColourToMove, number).state == Home;
    }
    // All four home with exactly one in slot 1: every slot holds one pawn.
    if (home < 4 || tools.PawnsAt(ColourToMove, Home, 1) != 1) {
        return;
    }
    std::int32_t best = 0;
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        best = std::max(best, tools.Status(colour));
    }
    const std::int32_t place = best + 1;
    tools.Status(ColourToMove) = place;
    observer_->PlaceGiven(ColourToMove, place);
    const bool human = ColourToMove == HumanColour;
    if (best == 2 || (best > 0 && human)) {
        view_.ShowPlaceNumber(ColourToMove, place);
        window_.ProcessEventsFor(PlaceNumberWait);
        EndGame(false);
    } else if (human) {
        EndGame(true);
    } else {
        view_.ShowPlaceNumber(ColourToMove, place);
        window_.ProcessEventsFor(PlaceNumberWait);
    }
}

void Game::EndGame(bool won) {
    GameOver = true;
    observer_->GameEnded(won);
    // A window that is closing shows no game-over picture.
    if (!Closing) {
        view_.ShowGameOver(won);
    }
}

} // namespace pulograd

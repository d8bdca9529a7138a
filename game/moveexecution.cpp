#include "game/animationpace.h"
#include "game/game.h"
#include "game/moverules.h"

#include <algorithm>

namespace pulograd {

namespace {

constexpr std::int32_t LastHomeRowSquare = 5;

} // namespace

bool Game::CanMove(const PawnRecord& pawn) const {
    return pulograd::CanMove(tools, pawn, DieValue);
}

std::int32_t Game::TargetSquare(const PawnRecord& pawn) const {
    return pulograd::TargetSquare(tools, pawn, DieValue);
}

std::int32_t Game::FirstFreeHomeSlot() const {
    return pulograd::FirstFreeHomeSlot(tools, MovingColour());
}

void Game::ExecuteMove(std::int32_t number) {
    if (GameOver || Closing || !IsColour(ColourToMove) || number < 1 || number > 4) {
        return;
    }
    window_.StopReminderTimer();
    if (tools.Pawn(ColourToMove, number).state == Yard && DieValue != 6) {
        return;
    }
    const bool entering = MovePawn(number);
    if (GameOver) {
        return;
    }
    // The extra throw goes by the number thrown, not by what the walk left of it; a colour that
    // has just finished no longer throws.
    if ((entering || DieFace == 6) && tools.Status(ColourToMove) == 0) {
        SetPhase(0);
        ComputerTurn();
        window_.ProcessEvents();
    } else {
        PassTurn();
    }
}

PlayerColour Game::MovingColour() const {
    return ColourToMove == NetworkColour && network_ ? network_->GameStatus() : ColourToMove;
}

bool Game::MovePawn(std::int32_t number) {
    const PlayerColour colour = MovingColour();
    PawnRecord& pawn = tools.Pawn(colour, number);
    const PawnState startState = pawn.state;
    const std::int32_t startSquare = pawn.square;
    const bool entering = pawn.state == Yard;

    // The marks of the choice go as the pawn sets off and come back with the next choice.
    moveUnderWay_ = true;
    RefreshMoveMarks();
    struct MoveEnds {
        Game& game;
        ~MoveEnds() { game.moveUnderWay_ = false; }
    } const moveEnds{*this};
    view_.HideHint();
    observers_.MoveStarted(colour, number);
    if (entering) {
        pawn.state = Track;
        pawn.square = tools.StartSquare(colour);
        view_.DrawPawn(pawn, false);
        CaptureOn(pawn.square);
    } else {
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
                return entering;
            }
        }
    }
    if (pawn.state != Home) {
        observers_.MoveSettled();
    }

    // The pawns left behind on the start place get their stacking offset anew.
    for (std::int32_t other = 1; other <= 4; ++other) {
        const PawnRecord& left = tools.Pawn(colour, other);
        if (left.state == startState && left.square == startSquare) {
            view_.DrawPawn(left, false);
        }
    }
    return entering;
}

void Game::WalkOnTrack(PawnRecord& pawn) {
    const std::string kept = KeepAndEmptyStatus();
    view_.DrawPawn(pawn, true);
    view_.PlayCue(2, false);
    const std::int32_t steps = DieValue;
    const std::int32_t last = tools.LastTrackSquare(MovingColour());
    FramePacer frames(window_, pace_.walkStep);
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
        frames.SleepUntilFrameEnds(step);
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
    FramePacer frames(window_, pace_.walkStep);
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
        frames.SleepUntilFrameEnds(step);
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
    window_.Sleep(pace_.walkStep);
    view_.DrawPawn(pawn, false);
    observers_.MoveSettled();
    CheckFinished();
    if (GameOver) {
        return;
    }
    SetStatus(kept);
    window_.ProcessEvents();
}

void Game::CaptureOn(std::int32_t square) {
    const PlayerColour colour = MovingColour();
    for (PawnRef hit = tools.FirstOpponentOnSquare(square, colour); hit.found();
         hit = tools.FirstOpponentOnSquare(square, colour)) {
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
    const PlayerColour colour = MovingColour();
    std::int32_t home = 0;
    for (std::int32_t number = 1; number <= 4; ++number) {
        home += tools.Pawn(colour, number).state == Home;
    }
    // All four home with exactly one in slot 1: every slot holds one pawn.
    if (home < 4 || tools.PawnsAt(colour, Home, 1) != 1) {
        return;
    }
    std::int32_t best = 0;
    for (PlayerColour other = Red; other <= Blue; ++other) {
        best = std::max(best, tools.Status(other));
    }
    const std::int32_t place = best + 1;
    tools.Status(colour) = place;
    observers_.PlaceGiven(colour, place);
    if (ColourToMove == NetworkColour) {
        NetworkColourFinished(colour, place);
        return;
    }
    const bool human = colour == HumanColour;
    if (best == 2 || (best > 0 && human)) {
        view_.ShowPlaceNumber(colour, place);
        window_.ProcessEventsFor(pace_.placeNumberWait);
        EndGame(false);
    } else if (human) {
        EndGame(true);
    } else {
        view_.ShowPlaceNumber(colour, place);
        window_.ProcessEventsFor(pace_.placeNumberWait);
    }
}

void Game::EndGame(bool won) {
    GameOver = true;
    observers_.GameEnded(won);
    // A window that is closing shows no game-over picture.
    if (!Closing) {
        view_.ShowGameOver(won);
    }
}

} // namespace pulograd

#include "game/animationpace.h"
#include "game/game.h"
#include "game/moverules.h"
#include "game/turnrules.h"

#include <algorithm>

namespace pulograd {

namespace {

// A step taken from this square leaves the home row for a home slot.
constexpr std::int32_t LastHomeRowSquare = 5;

} // namespace

bool Game::CanMove(const PawnRecord& pawn) const {
    return pulograd::CanMove(tools, pawn, DieValue);
}

std::int32_t Game::TargetSquare(const PawnRecord& pawn) const {
    return pulograd::TargetSquare(tools, pawn, DieValue);
}

// Asks for MovingColour because ColourToMove is not a pawn colour during a network game.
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
    const MoveOutcome outcome = MovePawn(number);
    if (GameOver) {
        return;
    }
    if (ThrowsAgain(tools, ColourToMove, outcome, DieFace)) {
        SetPhase(0);
        ComputerTurn();
        window_.ProcessEvents();
    } else {
        PassTurn();
    }
}

void Game::PutPawn(PlayerColour colour, std::int32_t number, PawnState state, std::int32_t square) {
    PawnRecord& pawn = tools.Pawn(colour, number);
    pawn.state = state;
    pawn.square = square;
}

void Game::PutMoveDue(PlayerColour colour, std::int32_t die, std::int32_t thrown) {
    ColourToMove = colour;
    TurnPhase = 1;
    DieValue = die;
    DieFace = thrown;
    DieOwner = colour;
}

bool Game::MayPick(std::int32_t number) const {
    const PlayerColour colour = MovingColour();
    const bool due = ColourToMove != NetworkColour ||
                     (network_ && network_->NetworkMode() != 0 && network_->PlayerStatus() == 1);
    return !GameOver && IsColour(colour) && due && number >= 1 && number <= 4 &&
           CanMove(tools.Pawn(colour, number));
}

void Game::PickPawn(std::int32_t number) {
    if (!MayPick(number)) {
        return;
    }
    if (ColourToMove != NetworkColour) {
        ExecuteMove(number);
    } else if (network_->Busy()) {
        NetworkMove(number);
    } else if (WhoPicks(MovingColour()) == SeatHolder::PersonHere) {
        network_->RequestMove(number);
    }
}

// In a network game ColourToMove holds the marker NetworkColour, so the colour whose pawns move
// comes from the table.
PlayerColour Game::MovingColour() const {
    return ColourToMove == NetworkColour && network_ ? network_->GameStatus() : ColourToMove;
}

MoveOutcome Game::MovePawn(std::int32_t number) {
    const PlayerColour colour = MovingColour();
    PawnRecord& pawn = tools.Pawn(colour, number);
    const PawnState startState = pawn.state;
    const std::int32_t startSquare = pawn.square;
    const bool entering = pawn.state == Yard;
    MoveOutcome outcome{.entered = entering};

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
        outcome.captured = CaptureOn(pawn.square);
    } else {
        // Each stage hands the rest of the throw to the next when the pawn turns in.
        if (pawn.state == Track) {
            outcome.captured = WalkOnTrack(pawn);
        }
        if (pawn.state == HomeRow) {
            WalkInHomeRow(pawn);
        }
        if (pawn.state == Home) {
            outcome.reachedHome = startState != Home;
            ArriveHome(pawn);
            if (GameOver) {
                return outcome;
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
    return outcome;
}

bool Game::WalkOnTrack(PawnRecord& pawn) {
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
    bool captured = false;
    if (pawn.state == Track) {
        view_.DrawPawn(pawn, false);
        captured = CaptureOn(pawn.square);
    }
    SetStatus(kept);
    window_.ProcessEvents();
    return captured;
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

bool Game::CaptureOn(std::int32_t square) {
    const PlayerColour colour = MovingColour();
    bool captured = false;
    // In table order, colour by colour, as the pawns are found on the square.
    for (PawnRecord& victim : tools.Pawns) {
        if (victim.square != square || !CanBeHit(tools, victim, colour)) {
            continue;
        }
        captured = true;
        view_.AnimateCapture(victim);
        victim.state = Yard;
        victim.square = victim.number;
        view_.PlaceSprite(victim.sprite,
                          tools.Geometry.YardSpots[static_cast<std::size_t>(victim.colour)]
                                                  [static_cast<std::size_t>(victim.number)]);
    }
    return captured;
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
    const bool decided = Decided();
    const bool won = PersonWon();
    // The game of one person ends on the player's first place without showing the number; a
    // game of several people and a table show every place.
    if (ColourToMove == NetworkColour || People != 0 || !decided || !won) {
        view_.ShowPlaceNumber(colour, place);
        window_.ProcessEventsFor(pace_.placeNumberWait);
    }
    if (decided) {
        EndGame(won);
    }
}

bool Game::PersonWon() const {
    if (People == 0) {
        return IsColour(HumanColour) && tools.Status(HumanColour) == 1;
    }
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        if (HoldsColour(People, colour) && tools.Status(colour) == 1) {
            return true;
        }
    }
    return false;
}

bool Game::Decided() const {
    std::array<bool, 5> heldByPerson{};
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        heldByPerson[static_cast<std::size_t>(colour)] = WhoPicks(colour) != SeatHolder::Computer;
    }
    return GameDecided(tools, heldByPerson);
}

void Game::EndGame(bool won) {
    GameOver = true;
    observers_.GameEnded(won);
    // At a table the host shows its secret to every seat, which checks the throws itself.
    if (ColourToMove != NetworkColour) {
        RevealDice();
    }
    // A window that is closing shows no game-over picture, and a seat at a table that holds no
    // colour looks on and sees none.
    if (!Closing && IsColour(HumanColour)) {
        view_.ShowGameOver(won);
    }
}

} // namespace pulograd

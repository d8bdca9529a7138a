#include "game/animationpace.h"
#include "game/game.h"
#include "game/turnrules.h"

namespace pulograd {

namespace {

// Marks the human's own throw as a human command in progress, so that a reset, load or undo
// cannot pull the game away from under the tumbling die. At the end the flag returns to what it
// was, unless the turn has come back to the human meanwhile, which cleared it for good. A
// computer's throw leaves the flag alone.
class HumanCommand {
  public:
    HumanCommand(bool& busy, bool active) : busy_(busy), active_(active), previous_(busy) {
        if (active_) {
            busy_ = true;
        }
    }
    ~HumanCommand() {
        if (active_ && busy_) {
            busy_ = previous_;
        }
    }
    HumanCommand(const HumanCommand&) = delete;
    HumanCommand& operator=(const HumanCommand&) = delete;

  private:
    bool& busy_;
    bool active_;
    bool previous_;
};

} // namespace

void Game::ThrowDie() {
    if (GameOver || Closing || !IsColour(ColourToMove)) {
        return;
    }
    window_.StopReminderTimer();
    if (!WaitOutPause()) {
        return;
    }
    const HumanCommand command(HumanBusy, WhoPicks(ColourToMove) == SeatHolder::PersonHere);
    SetPhase(-1);
    window_.ProcessEvents();

    DieTumble tumble(Random);
    view_.NewDieSprite();
    const std::string kept = KeepAndEmptyStatus();
    view_.PlayCue(3, false);
    if (!TumbleFrames(tumble, ColourToMove, 0) || Closing) {
        return;
    }
    SixesInRow = SixesInRowAfter(SixesInRow, DieValue);
    SetStatus(kept);
    window_.ProcessEvents();
    observers_.DieSettled(ColourToMove, DieValue);

    if (WhoPicks(ColourToMove) != SeatHolder::PersonHere) {
        window_.ProcessEventsFor(pace_.settleWait);
        // The boss key or a close during the pause ends the chain here.
        if (Closing) {
            return;
        }
    } else {
        BuildSnapshot(CurrentSnapshot, 1);
        UndoSnapshot = CurrentSnapshot;
        RestartReminder();
    }
    ContinueAfterThrow(true);
}

bool Game::WaitOutPause() {
    while (Paused && !Closing) {
        window_.WaitForEvents();
    }
    return !Closing;
}

bool Game::TumbleFrames(DieTumble& tumble, PlayerColour colour, std::int32_t settled) {
    FramePacer frames(window_, pace_.dieFrame);
    for (std::int32_t frame = 1; frame <= tumble.Tumbles(); ++frame) {
        if (settled == 0 && Closing) {
            return false;
        }
        const DieTumble::Frame drawn = tumble.Next();
        // The frames before the last pass through random faces; the last is the game's throw,
        // from the game's die or as the table's host told it.
        const bool last = frame == tumble.Tumbles();
        DieValue = !last ? drawn.value : settled != 0 ? settled : Dice.NextFace(colour);
        DieFace = DieValue;
        DieOwner = colour;
        view_.DrawDie(DieValue, drawn.angle, colour);
        frames.ProcessEventsUntilFrameEnds(frame);
    }
    return true;
}

void Game::ContinueAfterThrow(bool afterTumble) {
    if (!afterTumble && IsPersonHere(ColourToMove)) {
        // A restored throw: a restore during a game, and an undo, have emptied the record, and
        // the boss key must find this throw in it, with the move still due or during the
        // computers' turns.
        BuildSnapshot(CurrentSnapshot, 1);
    }
    switch (WhatFollowsThrow(tools, ColourToMove, DieValue, SixesInRow)) {
    case AfterThrow::MoveDue:
        SetPhase(1);
        ComputerTurn();
        window_.ProcessEvents();
        return;
    case AfterThrow::ThrowAgain:
        SetPhase(0);
        GiveTurn(ColourToMove);
        return;
    case AfterThrow::NextColour:
        break;
    }
    if (WhoPicks(ColourToMove) == SeatHolder::PersonHere && afterTumble) {
        // The human gets a moment to see the useless throw before the turn passes.
        window_.ProcessEventsFor(pace_.settleWait);
        if (Closing) {
            return;
        }
    }
    window_.ProcessEvents();
    PassTurn();
}

void Game::PassTurn() {
    // Not SetPhase(0): on the human's turn that would take the throw prompt's record, and the
    // boss key's autosave during the computers' turns would give the human their turn again.
    // The record stays the one taken right after the human's throw.
    TurnPhase = 0;
    SixesInRow = 0;
    GiveTurn(NextColour(ColourToMove));
}

void Game::ResumeDice(const KeptDice& kept) {
    Dice.Resume(kept.seed, kept.throws, kept.revealed);
    observers_.DiceCommitted(Dice.Fingerprint());
    if (kept.revealed) {
        observers_.DiceRevealed(Dice.RevealedSeed());
    }
}

void Game::RevealDice() {
    if (!Dice.Started() || Dice.Revealed()) {
        return;
    }
    Dice.Reveal();
    observers_.DiceRevealed(Dice.RevealedSeed());
}

void Game::RedrawDie() {
    view_.NewDieSprite();
    if (DieFace >= 1 && DieFace <= 6 && IsColour(DieOwner)) {
        view_.DrawDie(DieFace, Random.RandomInt(9) * 10, DieOwner);
    }
}

} // namespace pulograd

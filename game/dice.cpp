#include "game/animationpace.h"
#include "game/game.h"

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
    while (Paused && !Closing) {
        window_.WaitForEvents();
    }
    if (Closing) {
        return;
    }
    const HumanCommand command(HumanBusy, ColourToMove == HumanColour);
    SetPhase(-1);
    window_.ProcessEvents();

    const std::int32_t tumbles = Random.RandomInt(5) + 5;
    const std::int32_t baseAngle = Random.RandomInt(9) * 10;
    view_.NewDieSprite();
    const std::string kept = KeepAndEmptyStatus();
    view_.PlayCue(3, false);
    FramePacer frames(window_, pace_.dieFrame);
    for (std::int32_t tumble = 0; tumble < tumbles; ++tumble) {
        if (Closing) {
            return;
        }
        // A hundred draws, of which only the last counts: the ninety-nine before it only move
        // the generator on, one step each.
        Random.Discard(DrawsPerTumble - 1);
        DieValue = DieFromDraw(Random.RandomInt(DieDrawRange));
        const std::int32_t angle = Random.RandomInt(60) + baseAngle - 30;
        DieFace = DieValue;
        DieOwner = ColourToMove;
        view_.DrawDie(DieValue, angle, ColourToMove);
        frames.ProcessEventsUntilFrameEnds(tumble + 1);
    }
    if (Closing) {
        return;
    }
    SetStatus(kept);
    window_.ProcessEvents();
    observers_.DieSettled(ColourToMove, DieValue);

    if (ColourToMove != HumanColour) {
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

void Game::ContinueAfterThrow(bool afterTumble) {
    if (!afterTumble && ColourToMove == HumanColour) {
        // A restored throw: a restore during a game, and an undo, have emptied the record, and
        // the boss key must find this throw in it, with the move still due or during the
        // computers' turns.
        BuildSnapshot(CurrentSnapshot, 1);
    }
    for (std::int32_t number = 1; number <= 4; ++number) {
        if (CanMove(tools.Pawn(ColourToMove, number))) {
            SetPhase(1);
            ComputerTurn();
            window_.ProcessEvents();
            return;
        }
    }
    if (DieValue == 6) {
        SetPhase(0);
        GiveTurn(ColourToMove);
        return;
    }
    if (ColourToMove == HumanColour && afterTumble) {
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
    GiveTurn(NextColour(ColourToMove));
}

void Game::RedrawDie() {
    view_.NewDieSprite();
    if (DieFace >= 1 && DieFace <= 6 && IsColour(DieOwner)) {
        view_.DrawDie(DieFace, Random.RandomInt(9) * 10, DieOwner);
    }
}

} // namespace pulograd

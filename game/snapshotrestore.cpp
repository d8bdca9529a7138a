#include "game/game.h"

#include <utility>

namespace pulograd {

void Game::BuildSnapshot(GameSnapshot& target, std::uint8_t phase) const {
    target.WriteSignature();
    target.SetDateTime(window_.LocalDateTime());
    target.SetPlayerCount(PlayerCount);
    target.SetHumanColour(HumanColour);
    target.SetDieFace(DieFace);
    target.SetDieOwner(DieOwner);
    target.SetPhase(phase);
    target.SetPeople(People, ColourToMove);
    target.SetRules(tools.Rules);
    target.SetSixesInRow(SixesInRow);
    for (std::size_t index = 0; index < tools.Pawns.size(); ++index) {
        target.SetPawn(index, tools.Pawns[index]);
    }
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        target.SetColourStatus(colour, tools.Status(colour));
    }
}

void Game::ApplySnapshot(const GameSnapshot& record, const KeptDice* dice) {
    // Later steps rebuild CurrentSnapshot, which may be the record itself.
    const GameSnapshot copy = record;
    PlayerCount = copy.PlayerCount();
    if (PlayerCount < 2 || PlayerCount > 4) {
        window_.ShowMessage(UnreadableFileMessage);
        return;
    }
    window_.CheckPlayerCount(PlayerCount);
    window_.SetColourLabelVisible(false);

    // A running game on a person's turn, or a finished one, is reset, also when the record's
    // people play other colours: the board then turns for the first person's colour and the
    // people's pawns take the presses.
    const bool resetRuns =
        ColourToMove != NoColour && (IsPersonHere(ColourToMove) || GameOver) && !HumanBusy;
    HumanColour = copy.HumanColour();
    if (resetRuns) {
        ResetGame(false);
    }
    People = copy.People();
    // A game set up afresh takes the die up at once; one already on the board just below.
    diceToResume_ = dice;
    GiveTurn(copy.PersonToMove());
    if (diceToResume_) {
        ResumeDice(*std::exchange(diceToResume_, nullptr));
    }
    observers_.PositionRestored();

    tools.Rules = copy.Rules();
    SixesInRow = copy.SixesInRow();
    DieValue = copy.DieFace();
    DieFace = copy.DieFace();
    DieOwner = copy.DieOwner();
    RedrawDie();

    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        tools.Status(colour) = copy.ColourStatus(colour);
        // The colours that had finished show their places again, at once.
        if (tools.Status(colour) >= 1) {
            view_.ShowPlaceNumber(colour, tools.Status(colour));
        }
    }
    for (std::size_t index = 0; index < tools.Pawns.size(); ++index) {
        PawnRecord& pawn = tools.Pawns[index];
        const PawnRecord stored = copy.Pawn(index);
        pawn.state = stored.state;
        pawn.square = stored.square;
        pawn.colour = stored.colour;
        pawn.number = stored.number;
        if (tools.Status(static_cast<PlayerColour>(index / 4 + 1)) >= 0) {
            view_.DrawPawn(pawn, false);
        }
    }

    if (copy.Phase() == 0) {
        SetPhase(0);
        return;
    }
    SetPhase(1);
    ContinueAfterThrow(false);
}

bool Game::SaveApplies() const {
    return !GameOver && ColourToMove != NoColour && IsPersonHere(ColourToMove) &&
           !CurrentSnapshot.Empty();
}

bool Game::LoadApplies() const {
    return (ColourToMove == NoColour || IsPersonHere(ColourToMove) || GameOver) && !HumanBusy;
}

bool Game::UndoApplies() const {
    return !GameOver && IsPersonHere(ColourToMove) && !UndoSnapshot.Empty() && !HumanBusy;
}

void Game::Load(const GameSnapshot& record, const KeptDice* dice) {
    CurrentSnapshot = record;
    ApplySnapshot(CurrentSnapshot, dice);
}

void Game::Undo() {
    // The die goes on counting: the throws undone stay spent, so an undo shows no face to come.
    const KeptDice dice = Dice.Kept();
    ApplySnapshot(UndoSnapshot, &dice);
}

} // namespace pulograd

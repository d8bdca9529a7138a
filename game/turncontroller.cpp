/*
 * Carries the turn from colour to colour and sets up, resets and pauses the game around it.
 * ColourToMove and TurnPhase are the state the steps share: GiveTurn moves the turn, sets the
 * board up when it first leaves NoColour, then prompts a person or throws for a computer colour,
 * while SetPhase records how far the turn has come. Around them the code decides who picks for a
 * colour, maps board clicks to colours and times the reminder chime. ResetGame goes back to the
 * colour choice, so that the next colour given the turn starts a fresh set-up.
 */
#include "game/game.h"
#include "game/moverules.h"
#include "game/turnprompt.h"
#include "game/turnrules.h"

#include <utility>

namespace pulograd {

namespace {

constexpr std::int32_t BoardCentre = 275;

} // namespace

// The three players must stand in the order of ComputerLevel's values, because ComputerFor uses
// the level as an index.
Game::Game(BoardView& view, GameWindow& window, ComputerFactory makeComputer)
    : view_(view), window_(window), computers_{makeComputer(ComputerLevel::Easy),
                                               makeComputer(ComputerLevel::Normal),
                                               makeComputer(ComputerLevel::Strong)} {
    SetComputerLevel(ComputerLevel::Normal);
}

void Game::SetComputerLevel(ComputerLevel level) {
    levels_.fill(level);
}

void Game::SetComputerLevel(PlayerColour colour, ComputerLevel level) {
    if (IsColour(colour)) {
        levels_[static_cast<std::size_t>(colour)] = level;
    }
}

// The person here is asked about first, so the local seat's own colour at a table is PersonHere
// and not PersonAtTable. A colour nobody holds falls through to the computer.
SeatHolder Game::WhoPicks(PlayerColour colour) const {
    if (IsColour(colour) && IsPersonHere(colour)) {
        return SeatHolder::PersonHere;
    }
    if (ColourToMove == NetworkColour && network_ && network_->HeldByPerson(colour)) {
        return SeatHolder::PersonAtTable;
    }
    return SeatHolder::Computer;
}

// The People bits count only away from a table; there HumanColour alone is local. When HumanColour
// is NoColour this is true for NoColour too, which is why WhoPicks tests IsColour first.
bool Game::IsPersonHere(PlayerColour colour) const {
    return colour == HumanColour || (ColourToMove != NetworkColour && HoldsColour(People, colour));
}

PlayerColour Game::InputColour() const {
    return ColourToMove != NetworkColour && IsColour(ColourToMove) && IsPersonHere(ColourToMove)
               ? ColourToMove
               : HumanColour;
}

// With one person playing, the turn still stops at their colour after it has finished, which ends
// the round there. With several, finished people are passed over like computers.
PlayerColour Game::NeverPassed() const {
    return People == 0 ? HumanColour : NoColour;
}

void Game::SetComputerPlayer(PlayerColour colour, const PawnChooser* player) {
    if (IsColour(colour)) {
        players_[static_cast<std::size_t>(colour)] = player;
    }
}

// A player set for the colour wins over its level. Anything that is not a colour gets the Normal
// player, so there is always one to return.
const PawnChooser& Game::ComputerFor(PlayerColour colour) const {
    if (IsColour(colour) && players_[static_cast<std::size_t>(colour)] != nullptr) {
        return *players_[static_cast<std::size_t>(colour)];
    }
    const ComputerLevel level =
        IsColour(colour) ? levels_[static_cast<std::size_t>(colour)] : ComputerLevel::Normal;
    return *computers_[static_cast<std::size_t>(level)];
}

void Game::FormShow(std::uint64_t seed) {
    Random.Seed(seed);
    reminder_ = Reminder();
    CurrentSnapshot.Clear();
    UndoSnapshot.Clear();
    Paused = false;
    ResizeAllowed = true;
    GameOver = false;
    for (PawnRecord& pawn : tools.Pawns) {
        pawn.sprite = NoSprite;
    }
    HumanBusy = false;
    view_.InitBoardView();
    SetPhase(-1);
    GiveTurn(NoColour);
    window_.ResetLabels();
}

// Both centre lines belong to two quadrants and the order of the tests settles them: (275, 275) is
// Blue, (100, 275) Green and (275, 100) Yellow.
PlayerColour Game::QuadrantColour(std::int32_t x, std::int32_t y) {
    if (x >= BoardCentre && y >= BoardCentre) {
        return Blue;
    }
    if (x <= BoardCentre && y >= BoardCentre) {
        return Green;
    }
    if (x <= BoardCentre && y <= BoardCentre) {
        return Yellow;
    }
    return Red;
}

void Game::ImageMouseMove(std::int32_t x, std::int32_t y) {
    HighlightColour(QuadrantColour(x, y));
}

void Game::ImageMouseDown(bool rightButton, std::int32_t x, std::int32_t y) {
    if (rightButton) {
        window_.BossKey();
        return;
    }
    PickColour(QuadrantColour(x, y));
}

void Game::GiveTurn(PlayerColour colour) {
    const PlayerColour previous = ColourToMove;
    ColourToMove = colour;
    if (colour == NetworkColour) {
        window_.SetStatusVisible(false);
        window_.SetColourLabelVisible(false);
    } else {
        window_.SetStatusVisible(true);
    }
    // This must run before the branches below, which read the standings that SetUpPlayers writes
    // and may snapshot the position.
    if (colour > 0 && previous == NoColour) {
        FirstTurnSetUp();
    }
    if (colour == NoColour) {
        highlighted_ = NoColour;
        ShowTurn(NoColour);
        SetStatus(status::PickColour);
    } else if (IsPersonHere(colour) && (colour == NeverPassed() || tools.Status(colour) == 0)) {
        ShowTurn(colour);
        // Only a turn whose throw is still due is recorded; in phase 1 the snapshot already held
        // is kept.
        if (TurnPhase == 0) {
            BuildSnapshot(CurrentSnapshot, 0);
        }
        SetStatus(PromptFor(TurnPhase));
        if (!Paused) {
            RestartReminder();
        }
        HumanBusy = false;
    } else if (IsColour(colour)) {
        if (tools.Status(colour) != 0) {
            // Colours that finished or do not play are passed over; the one person's never is, so
            // the round ends there. Nobody is left to play when the ring comes back to this colour.
            if (const PlayerColour next = NextPlayingColour(tools, colour, NeverPassed());
                next != colour) {
                GiveTurn(next);
            }
            return;
        }
        ShowTurn(colour);
        SetStatus({});
        // In phase 1 the throw is already made, as when LeaveTable hands over a colour that must
        // move, and the caller carries the move on.
        if (TurnPhase == 0) {
            ThrowDie();
        }
    }
    RefreshMoveMarks();
}

void Game::FirstTurnSetUp() {
    window_.SetPlayersMenuEnabled(false);
    BoardRotation = BoardRotationFor(HumanColour);
    view_.AnimateBoardTurn(BoardRotation);
    // The geometry comes before SetUpPlayers, because CreatePawnSprites places the pawns on its
    // yard spots.
    tools.Geometry.BuildBoardGeometry(BoardRotation);
    SetUpPlayers();
    observers_.GameStarted();
    // Taking the pointer out clears it, so ApplySnapshot, which set it before giving the turn,
    // does not resume the same die a second time.
    if (diceToResume_) {
        ResumeDice(*std::exchange(diceToResume_, nullptr));
    } else {
        Dice.StartGame();
        observers_.DiceCommitted(Dice.Fingerprint());
    }
}

void Game::SetUpPlayers() {
    const std::int32_t checked = window_.CheckedPlayerCount();
    PlayerCount = checked == 2 || checked == 3 ? checked : 4;
    // Several people play however many colours it takes to seat them all.
    if (const std::int32_t seating = PlayersSeatingPeople(People, HumanColour, PlayerCount);
        seating != PlayerCount) {
        PlayerCount = seating;
        window_.CheckPlayerCount(PlayerCount);
    }
    // The standings come before the sprites, since CreatePawnSprites passes on whether a colour is
    // out of the game (-1).
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        tools.Status(colour) = PlaysInGame(colour, HumanColour, PlayerCount) ? 0 : -1;
    }
    tools.Rules = chosenRules_;
    SixesInRow = 0;
    CreatePawnSprites();
    PlaceStartingPawns();
}

void Game::PlaceStartingPawns() {
    // The qualified name reaches the free function that changes the records; unqualified, the call
    // would find this method.
    pulograd::PlaceStartingPawns(tools);
    for (const PawnRecord& pawn : tools.Pawns) {
        if (pawn.state == Track) {
            view_.DrawPawn(pawn, false);
        }
    }
}

void Game::CreatePawnSprites() {
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        for (std::int32_t number = 1; number <= 4; ++number) {
            const SpriteId sprite = view_.CreatePawnSprite(
                colour, number, tools.Status(colour) == -1, IsPersonHere(colour));
            // The whole record is replaced, so each pawn returns to the yard slot of its own
            // number. Places other than the yard must be written afterwards.
            tools.Pawn(colour, number) = {sprite, Yard, number, colour, number};
            const auto c = static_cast<std::size_t>(colour);
            view_.PlaceSprite(sprite,
                              tools.Geometry.YardSpots[c][static_cast<std::size_t>(number)]);
        }
    }
}

// Phase 0 means a throw is due, 1 a move, and -1 goes with no game running. The marks follow on
// every turn, but the snapshot and the prompt change only on a person's.
void Game::SetPhase(std::int32_t phase) {
    TurnPhase = phase;
    RefreshMoveMarks();
    if (!IsPersonHere(ColourToMove)) {
        return;
    }
    if (phase == 0) {
        BuildSnapshot(CurrentSnapshot, 0);
    }
    SetStatus(PromptFor(phase));
}

void Game::SetPersonName(PlayerColour colour, std::string name) {
    if (IsColour(colour)) {
        personNames_[static_cast<std::size_t>(colour)] = std::move(name);
    }
}

std::string Game::PersonName(PlayerColour colour) const {
    if (!IsColour(colour)) {
        return {};
    }
    const std::string& name = personNames_[static_cast<std::size_t>(colour)];
    return name.empty() ? std::string(ColourName[static_cast<std::size_t>(colour)]) : name;
}

std::string Game::PromptFor(std::int32_t phase) const {
    return People == 0 ? TurnPrompt(phase) : PersonPrompt(PersonName(ColourToMove), phase);
}

void Game::SetStatus(std::string_view text) {
    window_.SetStatusText(Paused ? status::Pause : text);
}

std::string Game::KeepAndEmptyStatus() {
    std::string kept = window_.StatusText();
    SetStatus({});
    window_.ProcessEvents();
    return kept;
}

void Game::ResetGame(bool guarded) {
    // A finished game is reset whichever colour made the last move; a running one only on the
    // turn of a person.
    if (guarded && (HumanBusy || (!GameOver && !IsPersonHere(ColourToMove)))) {
        return;
    }
    CurrentSnapshot.Clear();
    UndoSnapshot.Clear();
    // The turn is dropped before the pause ends, so that ApplyPause sees NoColour and shows the
    // colour label again.
    SetPhase(-1);
    GiveTurn(NoColour);
    if (Paused) {
        Paused = false;
        window_.SetPauseChecked(false);
        ApplyPause();
    }
    ResizeAllowed = true;
    GameOver = false;
    view_.ResetBoardView();
    ForgetMarks();
    for (PawnRecord& pawn : tools.Pawns) {
        pawn.sprite = NoSprite;
    }
    HumanBusy = false;
    SixesInRow = 0;
    window_.SetClientArea550();
    // Repeated now that the pause is over: during it SetStatus showed the pause text, and
    // ApplyPause then put the old status back. This pass leaves the colour-choice prompt.
    SetPhase(-1);
    GiveTurn(NoColour);
    window_.ResetLabels();
    window_.SetPlayersMenuEnabled(true);
}

void Game::RestartReminder() {
    window_.StopReminderTimer();
    reminder_.Restart(window_.Now());
    window_.StartReminderTimer();
}

void Game::tDelayTimer() {
    window_.StopReminderTimer();
    // Handling events can change the turn or start a pause, so both are tested only afterwards.
    // Returning early leaves the timer stopped until RestartReminder.
    window_.ProcessEvents();
    // A pause that began during the human's throw finds the timer restarted by the throw; the
    // reminder must still wait for the pause to end, which restarts it.
    if (!IsPersonHere(ColourToMove) || Paused) {
        return;
    }
    // The first chime comes once more than 4000 ms have passed, the next after more than a further
    // 14000 ms.
    if (reminder_.Due(window_.Now())) {
        view_.PlayCue(4, true);
    }
    window_.StartReminderTimer();
}

void Game::miNewGameClick() {
    window_.DeleteAutosave();
    ResetGame(true);
}

void Game::miPauseClick() {
    if (ColourToMove == NoColour) {
        return;
    }
    // When the table takes the click, Paused stays as it is here; the table sets it through
    // SetTablePause.
    if (network_ && network_->TakePauseClick()) {
        return;
    }
    Paused = !Paused;
    window_.SetPauseChecked(Paused);
    ApplyPause();
}

void Game::SetTablePause(bool paused) {
    // Pausing twice would make ApplyPause keep the pause text as the status to restore.
    if (Paused == paused) {
        return;
    }
    Paused = paused;
    window_.SetPauseChecked(Paused);
    ApplyPause();
}

void Game::ApplyPause() {
    if (Paused) {
        window_.StopReminderTimer();
        view_.ApplyPause(true);
        window_.SetColourLabelVisible(false);
        pausedStatusText_ = window_.StatusText();
        window_.SetStatusText(status::Pause);
        return;
    }
    view_.ApplyPause(false);
    if (ColourToMove == NoColour) {
        window_.SetColourLabelVisible(true);
    }
    window_.SetStatusText(pausedStatusText_);
    // The wait starts over at its shortest, so time spent paused does not count towards the chime.
    RestartReminder();
}

} // namespace pulograd

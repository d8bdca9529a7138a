#pragma once

#include "game/animationpace.h"
#include "game/boardview.h"
#include "game/colours.h"
#include "game/dicesource.h"
#include "game/dietumble.h"
#include "game/gameobservers.h"
#include "game/gamesnapshot.h"
#include "game/gamewindow.h"
#include "game/networkposition.h"
#include "game/networktable.h"
#include "game/pawnchooser.h"
#include "game/people.h"
#include "game/random.h"
#include "game/reminder.h"
#include "game/seatholder.h"
#include "game/tablegame.h"
#include "game/tools.h"
#include "game/turnrules.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pulograd {

// Status texts of the line over the board.
namespace status {
inline constexpr std::string_view PickColour = "Избери си цвят!";
// A press on a computer's corner when several people play.
inline constexpr std::string_view PickPersonsColour = "Избери цвета на човек!";
inline constexpr std::string_view Throw = "Хвърляй!";
inline constexpr std::string_view Move = "Мести!";
inline constexpr std::string_view Pause = "Пауза!";
// The prompts after a person's name, when several people play at this computer.
inline constexpr std::string_view ThrowNamed = "хвърляй!";
inline constexpr std::string_view MoveNamed = "мести!";
} // namespace status

inline constexpr std::string_view UnreadableFileMessage = "Не мога да разбера какъв е този файл!";

// One game: the tables, the turn state of the main window and the rules that drive a turn from
// the colour choice to the game-over call. A turn is a chain of nested calls (GiveTurn, ThrowDie,
// ComputerTurn, ExecuteMove, GiveTurn, ...) that processes window events while it animates; the
// flags and the colour to move are the guards that keep commands arriving meanwhile harmless.
class Game : public TableGame {
  public:
    // The computer's players come from `makeComputer`, one for each level.
    Game(BoardView& view, GameWindow& window, ComputerFactory makeComputer);

    // The tool or test that follows the game; nullptr for none.
    void SetObserver(GameObserver* observer) { observers_.SetTool(observer); }
    // Observers that follow every game beside it, such as the player's record, until removed.
    void AddObserver(GameObserver& observer) { observers_.Add(observer); }
    void RemoveObserver(GameObserver& observer) { observers_.Remove(observer); }
    // The level the computer plays every colour at, or one colour at; Normal until set. It holds
    // from the next pick on.
    void SetComputerLevel(ComputerLevel level);
    void SetComputerLevel(PlayerColour colour, ComputerLevel level);
    // Where the die's secrets and hashes come from; needed before the first throw.
    void SetDieKeys(DieKeys& keys) { Dice.SetKeys(keys); }
    // A kept game resumes with the die it had: the same secret and the throws made from it.
    void ResumeDice(const KeptDice& kept);
    // The player asks to see the secret before the game's end, which gives up its proof.
    void RevealDice();
    // A player that picks for the colour in place of its level, for the tools that measure one
    // player against another; nullptr gives the colour back to its level.
    void SetComputerPlayer(PlayerColour colour, const PawnChooser* player);
    // The house rules the next game on this computer starts with; a running game keeps its own.
    void SetHouseRules(HouseRules rules) { chosenRules_ = rules; }
    HouseRules ChosenHouseRules() const override { return chosenRules_; }
    // The colours people at this computer hold in the games started from now on. With fewer than
    // two, the one person takes the colour picked on the board, as ever; with two or more, a game
    // starts on one of their corners, and the colour picked is the first person's.
    void SetPeopleChoice(PeopleColours people) { chosenPeople_ = people & AllColourBits; }
    PeopleColours PeopleChoice() const { return chosenPeople_; }
    // The name the status line calls the person on the colour by in a game of several people;
    // the colour's own name until one is set, and when it is set empty.
    void SetPersonName(PlayerColour colour, std::string name);
    std::string PersonName(PlayerColour colour) const;

    // The tables.
    Tools tools;

    // The pace of the throws, walks and pauses; Normal until set.
    void SetPace(Pace pace) { pace_ = PaceFor(pace); }
    const AnimationPace& Timing() const { return pace_; }

    // The turn state.
    PlayerColour ColourToMove = NoColour;
    std::int32_t TurnPhase = -1; // -1 nothing to do, 0 throw, 1 move a pawn
    // The first person's colour, for which the board is turned.
    PlayerColour HumanColour = NoColour;
    // The people of the game on this computer: 0 when one person plays HumanColour, else every
    // person's colour, HumanColour among them.
    PeopleColours People = 0;
    std::int32_t PlayerCount = 4;
    std::int32_t BoardRotation = 0;
    std::int32_t DieValue = 0;
    std::int32_t DieFace = 0;
    PlayerColour DieOwner = NoColour;
    // The sixes the colour to move has thrown in a row this turn, up to three.
    std::int32_t SixesInRow = 0;
    bool Paused = false;
    bool GameOver = false;
    bool HumanBusy = false;
    bool Closing = false;
    bool ResizeAllowed = false;
    GameSnapshot CurrentSnapshot;
    GameSnapshot UndoSnapshot;
    // The tumble's decoration: how long it tumbles, its tilt and the faces it passes through.
    RandomGenerator Random;
    // Where every settled face comes from: one secret per game, committed to before its first
    // throw and revealed at its end.
    DiceSource Dice;

    static constexpr std::int64_t FirstReminderAfter = Reminder::FirstAfter;
    static constexpr std::int64_t ReminderGrowth = Reminder::Growth;

    // Turn controller.
    void FormShow(std::uint64_t seed);
    static PlayerColour QuadrantColour(std::int32_t x, std::int32_t y);
    void ImageMouseMove(std::int32_t x, std::int32_t y);
    void ImageMouseDown(bool rightButton, std::int32_t x, std::int32_t y);
    void GiveTurn(PlayerColour colour);
    void SetPhase(std::int32_t phase);
    void SetUpPlayers();
    void ResetGame(bool guarded);
    void RestartReminder();
    void tDelayTimer();
    void miNewGameClick();
    void miPauseClick();
    void ApplyPause();
    // When the human has thrown and has a choice of pawns, here or at the local seat of a table,
    // points on the board at the pawn "Силен" would move; otherwise does nothing.
    void miHintClick();

    // Dice.
    void ThrowDie();

    // Moves, for ColourToMove and DieValue.
    bool CanMove(const PawnRecord& pawn) const;
    std::int32_t TargetSquare(const PawnRecord& pawn) const;
    std::int32_t FirstFreeHomeSlot() const;
    // Moves pawn `number` of ColourToMove, for which CanMove holds, and hands the turn on.
    void ExecuteMove(std::int32_t number);
    // Who picks the colour's pawn. The people here hold HumanColour and, in a game of several,
    // the colours of People; at a table the colours other users hold are picked at their seats;
    // the computer picks every other colour.
    SeatHolder WhoPicks(PlayerColour colour) const;
    // Whether the colour is a person's here in the game on this computer (HumanColour is, also
    // before a game).
    bool IsPersonHere(PlayerColour colour) const;
    // The colour whose pawns the input here moves: the person's whose turn it is, otherwise the
    // first person's.
    PlayerColour InputColour() const;
    // Whether pawn `number` of the colour to move may be picked now: the game runs, the colour's
    // move is due and the pawn can move with the die.
    bool MayPick(std::int32_t number) const override;
    // The one entry every pick of a pawn ends in, wherever it came from: a pawn press, Space,
    // the computer, a table message, a tool or a test. A pick that MayPick refuses does nothing.
    // The local game moves at once. At a table the moves the table runs (while Busy: the host's
    // computer, a pick the host accepted, the host's move told to a guest) move at once, and
    // otherwise the local seat's pick is asked of the table.
    void PickPawn(std::int32_t number) override;
    void CheckFinished();

    // Computer player.
    void ComputerTurn();

    // Human input: a click anywhere on the board, the Space key, and a press on one of the
    // human's pawn sprites (`hit` when the press met an opaque pixel of its picture).
    void ImageClick();
    void SpacePressed();
    void PawnMouseDown(std::int32_t number, bool hit);
    // A press on, or the pointer resting on, a pawn of the colour: only the pawns of the person
    // whose input counts now take it.
    void PawnMouseDown(PlayerColour colour, std::int32_t number, bool hit);
    void HoverPawn(PlayerColour colour, std::int32_t number);

    // The keyboard and the pointer, here and at the local seat of a table. Before a colour is
    // picked, the pointer or the arrows light a corner (a column or row at a time), and Space or
    // Return (SpacePressed) picks it. While the human must move, one of the pawns that can move is
    // selected: Left, Right, Tab and Shift+Tab step the selection over them, the pointer resting
    // on one selects it, Space or Return moves it, and 1-4 move that pawn directly.
    void HighlightColour(PlayerColour colour);
    void MoveColourHighlight(std::int32_t columns, std::int32_t rows);
    void PickColour(PlayerColour colour);
    void SelectNextPawn(std::int32_t direction);
    void NumberPressed(std::int32_t number);
    void HoverPawn(std::int32_t number);
    PlayerColour HighlightedColour() const { return highlighted_; }
    std::int32_t SelectedPawn() const { return selected_; }
    // Whether the human, here or at the local seat of a table, must now pick a pawn.
    bool HumanMoveDue() const;
    // Shows the marks of the human's choice while a move is due, or clears them.
    void RefreshMoveMarks();

    // Snapshots.
    void BuildSnapshot(GameSnapshot& target, std::uint8_t phase) const;
    // Puts the record's position on the board; with `dice`, the game's die goes on from it (an
    // undo, the kept game), else the position starts a die of its own (a loaded game).
    void ApplySnapshot(const GameSnapshot& record, const KeptDice* dice = nullptr);

    // The file commands' guards and their effect on the game. A save applies while a game runs,
    // on the person's turn, with the record of that turn; a finished game has nothing left to
    // save, its record still holding the position before the last move.
    bool SaveApplies() const;
    // A load applies before a colour is picked, on the person's turn, or once the game is over,
    // whoever moved last; never while the person's own throw or move is under way.
    bool LoadApplies() const;
    // An undo applies on the person's turn with a move to take back; a finished game stays
    // finished.
    bool UndoApplies() const;
    // A record read from a file or kept from the last run becomes the game's and is put on the
    // board; the kept game's die goes on with it, a loaded file starts a die of its own.
    void Load(const GameSnapshot& record, const KeptDice* dice = nullptr);
    void Undo();
    // The window closes: the turn's chain ends promptly and starts nothing new.
    void Close() { Closing = true; }

    // A position laid out at once, for the tests and benchmarks that start from one rather than
    // play to it: a pawn's place, a colour's standing, the whole tables, the colour whose move
    // is due with the number its die shows now (`die`) and the number it threw (`thrown`), and
    // the turn's state piece by piece.
    void PutPawn(PlayerColour colour, std::int32_t number, PawnState state, std::int32_t square);
    void PutStanding(PlayerColour colour, std::int32_t standing) {
        tools.Status(colour) = standing;
    }
    void PutTables(const Tools& tables) { tools = tables; }
    void PutMoveDue(PlayerColour colour, std::int32_t die, std::int32_t thrown);
    void PutColourToMove(PlayerColour colour) { ColourToMove = colour; }
    void PutPhase(std::int32_t phase) { TurnPhase = phase; }
    void PutDieValue(std::int32_t value) { DieValue = value; }
    // The die as it lies on the board: its face and the colour it was thrown for.
    void PutDieFace(std::int32_t face, PlayerColour owner) {
        DieFace = face;
        DieOwner = owner;
    }
    void PutPaused(bool paused) { Paused = paused; }
    void PutGameOver(bool over) { GameOver = over; }
    void PutHumanBusy(bool busy) { HumanBusy = busy; }
    // The generator starts again from `seed`, so that the throws to come are known.
    void PutSeed(std::uint64_t seed) { Random.Seed(seed); }

    // Network play. The table's session, or nullptr; while a network game runs ColourToMove is
    // -1 and the colour to move is the table's GameStatus.
    void SetNetworkTable(NetworkTable* table) { network_ = table; }
    void JoinTable(NetworkTable& table) override;
    void LeaveTable(PlayerColour toMove, bool moveDue) override;
    void DropTable(const NetworkTable& table) override;
    bool InTableGame() const override { return ColourToMove == NetworkColour; }
    PlayerColour LocalColour() const override { return HumanColour; }
    void SetLocalColour(PlayerColour colour) override { HumanColour = colour; }
    bool IsOver() const override { return GameOver; }
    bool IsClosing() const override { return Closing; }
    const Tools& Position() const override { return tools; }
    std::int32_t DrawHostFace() override { return Dice.NextFace(MovingColour()); }
    DiceSource& TableDice() override { return Dice; }
    // A network game's first turn: the board turned for the local seat, all four colours in play,
    // every pawn in its yard but those the rules start on the track, no standings, no game over.
    void NetworkSetUp(HouseRules rules) override;
    void SetTableRules(HouseRules rules) override { tools.Rules = rules; }
    // The die the host decided, thrown for GameStatus; on the host the turn then goes on.
    void NetworkThrow(std::int32_t value) override;
    // The host's automatic pick for GameStatus, by the computer's rules.
    void NetworkComputerTurn() override;
    // Whether the local seat's colour is the table's colour to move and must now move a pawn.
    bool LocalSeatMustMove() const;
    // A seat that sits down in the middle of a network game, or after its end: the board turned
    // for the local seat's colour and the position put on it at once, without animation. A
    // position whose places have decided the game shows it over.
    void NetworkShowPosition(const NetworkPosition& position) override;
    // The local seat's colour changed while a network game runs: the board turns to the new
    // colour (an onlooker's stays as it was) and the new colour's pawns take the presses.
    void NetworkSeatChanged() override;
    // The table's host paused the whole table, or let it go on: the board shows the pause as F12
    // shows it.
    void SetTablePause(bool paused) override;

  private:
    // The colour whose move runs: ColourToMove, or in a network game the table's GameStatus.
    PlayerColour MovingColour() const;
    // Walks pawn `number` of MovingColour() with the die, captures, finishes; whether it entered
    // from the yard, captured or reached home. The game may be over afterwards.
    MoveOutcome MovePawn(std::int32_t number);
    // Moves pawn `number` of GameStatus, which MayPick allows, and hands the table's turn on.
    void NetworkMove(std::int32_t number);
    // On the host after a networked throw: the move is due (false: the turn waits for it or an
    // automatic move has handed it on), or the turn has been handed on (true).
    bool NetworkContinueAfterThrow(PlayerColour colour);
    // The local seat's move input in a network game.
    void NetworkPawnPress(std::int32_t number, bool hit);
    void NetworkSpacePressed();
    // The human's pawn that Space moves: the first when all wait in the yard, else the only one
    // that can move; 0 when there is a choice or none can.
    std::int32_t PawnForSpace() const;
    void FirstTurnSetUp();
    void ShowNetworkPosition(const NetworkPosition& position, std::int32_t rotation);
    void CreatePawnSprites();
    // Puts and draws the pawns the house rules start outside the yard.
    void PlaceStartingPawns();
    // What the status line asks of the person whose turn it is in the phase: by name when several
    // people play.
    std::string PromptFor(std::int32_t phase) const;
    // Writes the status line, or "Пауза!" while paused.
    void SetStatus(std::string_view text);
    std::string KeepAndEmptyStatus();
    void RedrawDie();
    // Waits while the game is paused; false when the window closes meanwhile.
    bool WaitOutPause();
    // The die's frames for the colour, each face and angle drawn by `tumble`. The table's throw
    // gives the face the host decided (`settled`), which the last frame shows, and runs to it;
    // a throw of this computer's own (0) stops at once when the window closes (false).
    bool TumbleFrames(DieTumble& tumble, PlayerColour colour, std::int32_t settled);
    // Resumes as after a throw of DieValue: the move is due, another throw, or the next colour.
    void ContinueAfterThrow(bool afterTumble);
    // Hands the turn to the next colour, which is to throw.
    void PassTurn();
    // Whether the walk ended in a capture.
    bool WalkOnTrack(PawnRecord& pawn);
    void WalkInHomeRow(PawnRecord& pawn);
    void ArriveHome(PawnRecord& pawn);
    // Sends the pawns the mover may hit on the square to their yards; whether there were any.
    bool CaptureOn(std::int32_t square);
    // The colour the round never passes over: the one person's, who never finishes before the
    // game's end; none when several play, each passed over once finished.
    PlayerColour NeverPassed() const;
    // Whether a person here has the first place: the one person, or any of several.
    bool PersonWon() const;
    // Whether the places given decide the game for the colours people hold.
    bool Decided() const;
    void EndGame(bool won);
    // The human's pawns that can move with the die, by number.
    std::array<bool, 5> MovablePawns() const;
    // Lights the corner of the colour to move, or the one about to be picked.
    void ShowTurn(PlayerColour colour);
    // The view has put its marks away.
    void ForgetMarks();

    BoardView& view_;
    GameWindow& window_;
    GameObservers observers_;
    NetworkTable* network_ = nullptr;
    // The chooser that picks for a colour the program plays.
    const PawnChooser& ComputerFor(PlayerColour colour) const;

    std::array<std::unique_ptr<PawnChooser>, ComputerLevelCount> computers_;
    std::array<ComputerLevel, 5> levels_{};
    std::array<const PawnChooser*, 5> players_{};
    std::string pausedStatusText_;
    HouseRules chosenRules_;
    PeopleColours chosenPeople_ = 0;
    std::array<std::string, 5> personNames_;
    // The die a restore in progress goes on with, taken up when the game is set up.
    const KeptDice* diceToResume_ = nullptr;
    Reminder reminder_;
    AnimationPace pace_ = PaceFor(Pace::Normal);
    PlayerColour highlighted_ = NoColour;
    std::int32_t selected_ = 0;
    bool moveUnderWay_ = false;
    MoveMarks shownMarks_;
    PlayerColour shownTurn_ = NoColour;
    std::int32_t shownTurnAngle_ = 0;
};

} // namespace pulograd

#pragma once

#include "game/animationpace.h"
#include "game/boardview.h"
#include "game/colours.h"
#include "game/gameobservers.h"
#include "game/gamewindow.h"
#include "game/networkposition.h"
#include "game/networktable.h"
#include "game/random.h"
#include "game/tools.h"
#include "players/pawnchooser.h"
#include "saves/gamesnapshot.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pulograd {

// Status texts of the line over the board.
namespace status {
inline constexpr std::string_view PickColour = "Избери си цвят!";
inline constexpr std::string_view Throw = "Хвърляй!";
inline constexpr std::string_view Move = "Мести!";
inline constexpr std::string_view Pause = "Пауза!";
} // namespace status

// The die from a draw of 0 to 59999: 1 to 7 by the formula, the one 7 made a 6.
inline constexpr std::int32_t DieDrawRange = 60000;
constexpr std::int32_t DieFromDraw(std::int32_t draw) {
    const std::int32_t value = (draw + 10001) / 10000;
    return value < 1 ? 1 : value > 6 ? 6 : value;
}

inline constexpr std::string_view UnreadableFileMessage = "Не мога да разбера какъв е този файл!";

// One game: the tables, the turn state of the main window and the rules that drive a turn from
// the colour choice to the game-over call. A turn is a chain of nested calls (GiveTurn, ThrowDie,
// ComputerTurn, ExecuteMove, GiveTurn, ...) that processes window events while it animates; the
// flags and the colour to move are the guards that keep commands arriving meanwhile harmless.
class Game {
  public:
    Game(BoardView& view, GameWindow& window);

    // The tool or test that follows the game; nullptr for none.
    void SetObserver(GameObserver* observer) { observers_.SetTool(observer); }
    // Observers that follow every game beside it, such as the player's record, until removed.
    void AddObserver(GameObserver& observer) { observers_.Add(observer); }
    void RemoveObserver(GameObserver& observer) { observers_.Remove(observer); }
    // The level the computer plays every colour at, or one colour at; Normal until set. It holds
    // from the next pick on.
    void SetComputerLevel(ComputerLevel level);
    void SetComputerLevel(PlayerColour colour, ComputerLevel level);
    // A player that picks for the colour in place of its level, for the tools that measure one
    // player against another; nullptr gives the colour back to its level.
    void SetComputerPlayer(PlayerColour colour, const PawnChooser* player);

    // The tables.
    Tools tools;

    // The pace of the throws, walks and pauses; Normal until set.
    void SetPace(Pace pace) { pace_ = PaceFor(pace); }
    const AnimationPace& Timing() const { return pace_; }

    // The turn state.
    PlayerColour ColourToMove = NoColour;
    std::int32_t TurnPhase = -1; // -1 nothing to do, 0 throw, 1 move a pawn
    PlayerColour HumanColour = NoColour;
    std::int32_t PlayerCount = 4;
    std::int32_t BoardRotation = 0;
    std::int32_t DieValue = 0;
    std::int32_t DieFace = 0;
    PlayerColour DieOwner = NoColour;
    bool Paused = false;
    bool GameOver = false;
    bool HumanBusy = false;
    bool Closing = false;
    bool ResizeAllowed = false;
    std::int64_t WaitStart = 0;
    std::int64_t WaitInterval = FirstReminderAfter;
    GameSnapshot CurrentSnapshot;
    GameSnapshot UndoSnapshot;
    RandomGenerator Random;

    static constexpr std::int64_t FirstReminderAfter = 4000;
    static constexpr std::int64_t ReminderGrowth = 10000;
    // Whether a player waiting since `waitStart` is due the reminder chime at `now`: more than
    // `waitInterval` has passed. When it is, the next wait starts now, ReminderGrowth longer.
    static bool ReminderDue(std::int64_t now, std::int64_t& waitStart, std::int64_t& waitInterval);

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
    void CheckFinished();

    // Computer player.
    void ComputerTurn();

    // Human input: a click anywhere on the board, the Space key, and a press on one of the
    // human's pawn sprites (`hit` when the press met an opaque pixel of its picture).
    void ImageClick();
    void SpacePressed();
    void PawnMouseDown(std::int32_t number, bool hit);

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
    void ApplySnapshot(const GameSnapshot& record);

    // Network play. The table's session, or nullptr; while a network game runs ColourToMove is
    // -1 and the colour to move is the table's GameStatus.
    void SetNetworkTable(NetworkTable* table) { network_ = table; }
    // A network game's first turn: the board turned for the local seat, all four colours in play,
    // every pawn in its yard, no standings, no game over.
    void NetworkSetUp();
    // The die the host decided, thrown for GameStatus; on the host the turn then goes on.
    void NetworkThrow(std::int32_t value);
    // Moves pawn `number` of GameStatus, for which CanMove holds, and hands the table's turn on.
    void NetworkMove(std::int32_t number);
    // The host's automatic pick for GameStatus, by the computer's rules.
    void NetworkComputerTurn();
    // Whether the local seat's colour is the table's colour to move and must now move a pawn.
    bool LocalSeatMustMove() const;
    // A seat that sits down in the middle of a network game, or after its end: the board turned
    // for the local seat's colour and the position put on it at once, without animation. A
    // position whose places have decided the game shows it over.
    void NetworkShowPosition(const NetworkPosition& position);
    // The local seat's colour changed while a network game runs: the board turns to the new
    // colour (an onlooker's stays as it was) and the new colour's pawns take the presses.
    void NetworkSeatChanged();

  private:
    void GiveTurn(PlayerColour colour, std::int32_t skipped);
    // The colour whose move runs: ColourToMove, or in a network game the table's GameStatus.
    PlayerColour MovingColour() const;
    // Walks pawn `number` of MovingColour() with the die, captures, finishes; whether it entered
    // from the yard. The game may be over afterwards.
    bool MovePawn(std::int32_t number);
    // A colour of a network game finished in a place: the place shows, and the table's game ends
    // when three colours or all the colours people hold have finished.
    void NetworkColourFinished(PlayerColour colour, std::int32_t place);
    // On the host after a networked throw: the move is due (false: the turn waits for it or an
    // automatic move has handed it on), or the turn has been handed on (true).
    bool NetworkContinueAfterThrow(PlayerColour colour);
    // Whether the places given end the table's game: the third place, or every colour a person
    // holds has finished.
    bool NetworkGameDecided() const;
    // The next colour in the ring that still plays; the colour itself when none does.
    PlayerColour NextNetworkColour(PlayerColour colour) const;
    // The local seat's move input in a network game.
    void NetworkPawnPress(std::int32_t number, bool hit);
    void NetworkSpacePressed();
    // The human's pawn that Space moves: the first when all wait in the yard, else the only one
    // that can move; 0 when there is a choice or none can.
    std::int32_t PawnForSpace() const;
    void FirstTurnSetUp();
    void ShowNetworkPosition(const NetworkPosition& position, std::int32_t rotation);
    void CreatePawnSprites();
    // Writes the status line, or "Пауза!" while paused.
    void SetStatus(std::string_view text);
    std::string KeepAndEmptyStatus();
    void RedrawDie();
    // Resumes as after a throw of DieValue: the move is due, another throw, or the next colour.
    void ContinueAfterThrow(bool afterTumble);
    // Hands the turn to the next colour, which is to throw.
    void PassTurn();
    void WalkOnTrack(PawnRecord& pawn);
    void WalkInHomeRow(PawnRecord& pawn);
    void ArriveHome(PawnRecord& pawn);
    void CaptureOn(std::int32_t square);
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
    AnimationPace pace_ = PaceFor(Pace::Normal);
    PlayerColour highlighted_ = NoColour;
    std::int32_t selected_ = 0;
    bool moveUnderWay_ = false;
    MoveMarks shownMarks_;
    PlayerColour shownTurn_ = NoColour;
    std::int32_t shownTurnAngle_ = 0;
};

} // namespace pulograd

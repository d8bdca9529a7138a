/*
 * Turns a person's clicks, keys and pointer moves into game steps. Before a game the highlight
 * wanders over the corners until PickColour starts play with one of them. After that, pawn choices
 * meet in PawnMouseDown, which hands a table's press to NetworkPawnPress and a local one to
 * PickPawn. Keys and pointer share one selected pawn, which RefreshMoveMarks corrects whenever it
 * can no longer move. HumanBusy is held during a local move, which handles window events as it
 * walks, so that a further pawn press is dropped.
 */
#include "game/game.h"
#include "game/moverules.h"

namespace pulograd {

namespace {

// The corners before the board turns, as columns and rows: yellow top left, red top right,
// green bottom left, blue bottom right.
struct Corner {
    std::int32_t column;
    std::int32_t row;
};

constexpr Corner CornerOf(PlayerColour colour) {
    switch (colour) {
    case Yellow:
        return {0, 0};
    case Red:
        return {1, 0};
    case Green:
        return {0, 1};
    default:
        return {1, 1};
    }
}

// The inverse of CornerOf. The table is indexed by row first, so column 1, row 0 gives Red; both
// values must be 0 or 1.
constexpr PlayerColour ColourAt(Corner corner) {
    constexpr PlayerColour corners[2][2] = {{Yellow, Red}, {Green, Blue}};
    return corners[corner.row][corner.column];
}

} // namespace

void Game::ImageClick() {
    if (!IsPersonHere(ColourToMove)) {
        return;
    }
    if (Paused) {
        miPauseClick();
    }
    // The phase is read after the pause has been dealt with, so one click on a paused game can go
    // on to the throw.
    if (TurnPhase == 0) {
        ThrowDie();
    }
}

void Game::HighlightColour(PlayerColour colour) {
    if (ColourToMove != NoColour || Paused || !IsColour(colour)) {
        return;
    }
    highlighted_ = colour;
    const auto index = static_cast<std::size_t>(colour);
    window_.SetColourLabel(ColourName[index], LabelColour[index]);
    window_.SetColourLabelVisible(true);
    ShowTurn(colour);
}

void Game::MoveColourHighlight(std::int32_t columns, std::int32_t rows) {
    if (ColourToMove != NoColour || Paused) {
        return;
    }
    // The first press lights the top-left corner, whose name the window shows before a game.
    if (!IsColour(highlighted_)) {
        HighlightColour(Yellow);
        return;
    }
    const Corner from = CornerOf(highlighted_);
    const auto clamp = [](std::int32_t value) { return value < 0 ? 0 : value > 1 ? 1 : value; };
    // Clamping stops the highlight at the edge instead of wrapping it. From Red at column 1, row
    // 0, a step right gives column 2, clamped to 1, and Red stays; a step down gives Blue.
    HighlightColour(ColourAt({clamp(from.column + columns), clamp(from.row + rows)}));
}

void Game::PickColour(PlayerColour colour) {
    if (ColourToMove != NoColour || Paused || !IsColour(colour)) {
        return;
    }
    // With several people chosen, a game starts on one of their corners only.
    const bool severalPeople = PeopleCount(chosenPeople_) >= 2;
    if (severalPeople && !HoldsColour(chosenPeople_, colour)) {
        SetStatus(status::PickPersonsColour);
        return;
    }
    // People stays 0 in a game of one person, and PersonWon then looks at HumanColour alone.
    People = severalPeople ? chosenPeople_ : 0;
    HumanColour = colour;
    highlighted_ = NoColour;
    window_.SetColourLabelVisible(false);
    SetPhase(0);
    GiveTurn(HumanColour);
}

// Finds the pawn that leaves nothing to choose. The result 0 has two meanings: no pawn can move,
// or several can and the person must decide.
std::int32_t Game::PawnForSpace() const {
    std::int32_t inYard = 0;
    std::int32_t movable = 0;
    std::int32_t onlyMovable = 0;
    for (std::int32_t number = 1; number <= 4; ++number) {
        const PawnRecord& pawn = tools.Pawn(InputColour(), number);
        inYard += pawn.state == Yard;
        if (CanMove(pawn)) {
            ++movable;
            onlyMovable = number;
        }
    }
    // With every pawn in the yard any of them enters alike: the first goes.
    if (inYard == 4 && movable > 0) {
        return 1;
    }
    return movable == 1 ? onlyMovable : 0;
}

void Game::SpacePressed() {
    if (ColourToMove == NoColour) {
        PickColour(highlighted_);
        return;
    }
    if (ColourToMove == NetworkColour) {
        NetworkSpacePressed();
        return;
    }
    if (!IsColour(ColourToMove) || !IsPersonHere(ColourToMove) || HumanBusy) {
        return;
    }
    if (TurnPhase == 0) {
        HumanBusy = true;
        ThrowDie();
        HumanBusy = false;
    } else if (TurnPhase == 1) {
        // With no selection and no obvious pawn this passes 0, which MayPick turns away in a local
        // game.
        PawnMouseDown(selected_ != 0 ? selected_ : PawnForSpace(), true);
    }
}

void Game::NumberPressed(std::int32_t number) {
    if (HumanMoveDue()) {
        PawnMouseDown(number, true);
    }
}

void Game::SelectNextPawn(std::int32_t direction) {
    if (!HumanMoveDue() || Paused) {
        return;
    }
    const std::array<bool, 5> movable = MovablePawns();
    std::int32_t number = selected_;
    for (std::int32_t tried = 0; tried < 4; ++tried) {
        // Walks round 1 to 4. Going back adds 3 rather than taking 1 away, so from pawn 1 it gives
        // (0 + 3) % 4 + 1 = 4, and forward from pawn 4 it gives (3 + 1) % 4 + 1 = 1. The fourth
        // try is the starting pawn itself, so a lone movable pawn stays selected.
        number = (number - 1 + (direction < 0 ? 3 : 1)) % 4 + 1;
        if (movable[static_cast<std::size_t>(number)]) {
            selected_ = number;
            break;
        }
    }
    RefreshMoveMarks();
}

void Game::HoverPawn(std::int32_t number) {
    if (!HumanMoveDue() || Paused || number < 1 || number > 4 ||
        !MovablePawns()[static_cast<std::size_t>(number)] || number == selected_) {
        return;
    }
    selected_ = number;
    RefreshMoveMarks();
}

// Paused is left out on purpose of the test: RefreshMoveMarks keeps the marks through a pause,
// while SelectNextPawn and HoverPawn check Paused themselves. MovePawn sets moveUnderWay_ before
// refreshing, which is what clears the marks as a pawn sets off.
bool Game::HumanMoveDue() const {
    if (moveUnderWay_ || GameOver || !IsColour(HumanColour)) {
        return false;
    }
    if (ColourToMove == NetworkColour) {
        return LocalSeatMustMove();
    }
    return IsColour(ColourToMove) && IsPersonHere(ColourToMove) && TurnPhase == 1 && DieValue != 0;
}

std::array<bool, 5> Game::MovablePawns() const {
    std::array<bool, 5> movable{};
    for (std::int32_t number = 1; number <= 4; ++number) {
        movable[static_cast<std::size_t>(number)] = CanMove(tools.Pawn(InputColour(), number));
    }
    return movable;
}

void Game::RefreshMoveMarks() {
    MoveMarks marks;
    if (HumanMoveDue()) {
        const PlayerColour colour = InputColour();
        marks.colour = colour;
        marks.movable = MovablePawns();
        // The positions are part of the comparison with shownMarks_, so a pawn that has moved
        // brings a redraw even if the choice is the same.
        for (std::int32_t number = 1; number <= 4; ++number) {
            marks.pawns[static_cast<std::size_t>(number)] = tools.Pawn(colour, number);
        }
        const bool selectionMovable =
            selected_ >= 1 && selected_ <= 4 && marks.movable[static_cast<std::size_t>(selected_)];
        // A selection that can still move is kept. Otherwise the obvious pawn is taken, or else
        // the lowest movable number: with pawns 2 and 3 movable, PawnForSpace gives 0 and the loop
        // stops at 2.
        if (!selectionMovable) {
            selected_ = PawnForSpace();
            for (std::int32_t number = 1; selected_ == 0 && number <= 4; ++number) {
                if (marks.movable[static_cast<std::size_t>(number)]) {
                    selected_ = number;
                }
            }
        }
        marks.selected = selected_;
        if (selected_ != 0) {
            const PawnRecord landing = LandingOf(tools, tools.Pawn(colour, selected_), DieValue);
            marks.landing = landing;
            marks.landingCaptures = LandingHits(tools, landing);
        }
    } else {
        // Dropped with the marks, so that one turn's selection does not carry over into the next.
        selected_ = 0;
    }
    if (marks != shownMarks_) {
        shownMarks_ = marks;
        view_.ShowMoveMarks(marks);
    }
}

void Game::ShowTurn(PlayerColour colour) {
    // The light goes to the corner as the board shows it: unturned until a colour is picked.
    const std::int32_t angle = ColourToMove == NoColour ? 0 : BoardRotation;
    // The angle counts as well as the colour, since the same colour on a turned board is lit in
    // another corner.
    if (colour != shownTurn_ || angle != shownTurnAngle_) {
        shownTurn_ = colour;
        shownTurnAngle_ = angle;
        view_.ShowTurn(colour);
    }
}

// Clears only what is remembered and draws nothing. Real marks then count as new, but empty ones
// match the cleared state and are not sent to the view.
void Game::ForgetMarks() {
    shownMarks_ = {};
    shownTurn_ = NoColour;
    shownTurnAngle_ = 0;
    selected_ = 0;
}

void Game::PawnMouseDown(std::int32_t number, bool hit) {
    // Comes before the split between table and local game, so a pawn that cannot move is refused
    // the same way in both.
    const bool refused = hit && HumanMoveDue() && !Paused && !HumanBusy && number >= 1 &&
                         number <= 4 && !CanMove(tools.Pawn(InputColour(), number));
    if (refused) {
        view_.ShowRefusedPress(tools.Pawn(InputColour(), number));
        return;
    }
    if (ColourToMove == NetworkColour) {
        NetworkPawnPress(number, hit);
        return;
    }
    if (Paused || GameOver || HumanBusy || !IsPersonHere(ColourToMove) || TurnPhase != 1 ||
        DieValue == 0) {
        return;
    }
    HumanBusy = true;
    if (hit) {
        PickPawn(number);
    }
    HumanBusy = false;
}

// A pawn number alone does not say whose pawn it is, so a press on another colour is dropped here.
void Game::PawnMouseDown(PlayerColour colour, std::int32_t number, bool hit) {
    if (colour == InputColour()) {
        PawnMouseDown(number, hit);
    }
}

void Game::HoverPawn(PlayerColour colour, std::int32_t number) {
    if (colour == InputColour()) {
        HoverPawn(number);
    }
}

} // namespace pulograd

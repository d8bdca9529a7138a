/*
 * Follows a played game call by call and words the first breach each call finds. A throw leaves
 * its value and the run of sixes behind for the move after it; the start of a move keeps a copy of
 * the tables, and its end compares that copy with the tables as they are then. So DieSettled has
 * to come before MoveStarted, and MoveStarted before MoveSettled.
 */
#include "tools/headless/houserulecheck.h"

#include <utility>

namespace pulograd {

namespace {

// Whether another colour than `mover` holds two or more track pawns on the square.
bool OpposingWall(const Tools& tools, std::int32_t square, PlayerColour mover) {
    // Pawns are counted for one colour at a time, so single pawns of two colours on a square make
    // no wall.
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        std::int32_t count = 0;
        for (std::int32_t number = 1; number <= 4; ++number) {
            const PawnRecord& pawn = tools.Pawn(colour, number);
            count += pawn.state == Track && pawn.square == square;
        }
        if (colour != mover && count >= 2) {
            return true;
        }
    }
    return false;
}

std::string Square(std::int32_t square) {
    return "square " + std::to_string(square);
}

} // namespace

std::string HouseRuleCheck::GameStarted(const Tools& tools) {
    thrower_ = NoColour;
    sixes_ = 0;
    // A move left unfinished by the last game must not be compared with the new tables.
    before_.reset();
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        const PawnRecord& first = tools.Pawn(colour, 1);
        const bool onStart = first.state == Track && first.square == tools.StartSquare(colour);
        const bool expected = tools.Rules.Has(HouseRule::Quick) && tools.Status(colour) == 0;
        if (onStart != expected) {
            return "colour " + std::to_string(colour) + "'s first pawn starts " +
                   (onStart ? "on" : "off") + " its start square";
        }
    }
    return {};
}

std::string HouseRuleCheck::DieSettled(PlayerColour colour, std::int32_t value) {
    // A third six ends the turn under the rule, so the throw after it starts a new count.
    if (sixes_ >= 3) {
        sixes_ = 0;
    }
    // Sixes by one colour count 1, 2, 3; a fourth starts again at 1, and a five gives 0.
    sixes_ = value != 6 ? 0 : colour == thrower_ ? sixes_ + 1 : 1;
    thrower_ = colour;
    die_ = value;
    return {};
}

std::string HouseRuleCheck::MoveStarted(const Tools& tools, PlayerColour colour,
                                        std::int32_t number) {
    before_ = tools;
    mover_ = colour;
    number_ = number;
    if (tools.Rules.Has(HouseRule::ThreeSixes) && sixes_ >= 3) {
        return "colour " + std::to_string(colour) + " moves after its third six in a row";
    }
    return {};
}

std::string HouseRuleCheck::MoveSettled(const Tools& tools) {
    if (!before_) {
        return {};
    }
    // Taking the copy out means a second call without a new move finds nothing to check.
    const Tools before = *std::exchange(before_, std::nullopt);
    const bool walls = before.Rules.Has(HouseRule::Walls);
    const PawnRecord& moved = before.Pawn(mover_, number_);
    if (walls && moved.state == Yard && OpposingWall(before, before.StartSquare(mover_), mover_)) {
        return "a pawn entered onto a wall on " + Square(before.StartSquare(mover_));
    }
    if (walls && moved.state == Track) {
        std::int32_t square = moved.square;
        // The pawn's own square is not tested but the landing square is: from 5 with a 3, squares
        // 6, 7 and 8. The walk ends at the colour's last track square.
        for (std::int32_t step = 0; step < die_ && square != before.LastTrackSquare(mover_);
             ++step) {
            // Squares run from 1, so TrackLength is followed by 1.
            square = square % TrackLength + 1;
            if (OpposingWall(before, square, mover_)) {
                return "a pawn passed or met a wall on " + Square(square);
            }
        }
    }
    // A hit shows as another colour's pawn, at the same index, gone from track to yard.
    for (std::size_t index = 0; index < before.Pawns.size(); ++index) {
        const PawnRecord& was = before.Pawns[index];
        if (was.colour == mover_ || was.state != Track || tools.Pawns[index].state != Yard) {
            continue;
        }
        if (before.Rules.Has(HouseRule::SafeStart) &&
            was.square == before.StartSquare(was.colour)) {
            return "a pawn was hit on its own start " + Square(was.square);
        }
        if (walls && OpposingWall(before, was.square, mover_)) {
            return "a wall was hit on " + Square(was.square);
        }
    }
    return {};
}

} // namespace pulograd

#pragma once

#include "game/tools.h"

#include <cstdint>

namespace pulograd {

// The rules of movement as plain functions of the position, so that the local game, the computer
// player and the network game ask the same questions.

// The lowest of home slots 2, 3, 4 that none of the colour's home pawns holds; 0 when all are held.
std::int32_t FirstFreeHomeSlot(const Tools& tools, PlayerColour colour);

// Whether the pawn has a legal move with the die. A track pawn, which only a wall can stop, is
// answered inline, as the players ask this of every pawn in every position they look at; the
// rest is CanMoveChecked's.
bool CanMoveChecked(const Tools& tools, const PawnRecord& pawn, std::int32_t die);
inline bool CanMove(const Tools& tools, const PawnRecord& pawn, std::int32_t die) {
    return (pawn.state == Track && !tools.Rules.Has(HouseRule::Walls)) ||
           CanMoveChecked(tools, pawn, die);
}

// Whether any pawn of the colour has a legal move with the die.
bool AnyPawnCanMove(const Tools& tools, PlayerColour colour, std::int32_t die);

// Whether a track pawn can be sent home to its yard by a pawn of `mover` landing on it; what the
// house rules add to the classic answer is CanBeHitUnderHouseRules's.
bool CanBeHitUnderHouseRules(const Tools& tools, const PawnRecord& pawn);
inline bool CanBeHit(const Tools& tools, const PawnRecord& pawn, PlayerColour mover) {
    return pawn.state == Track && pawn.colour != mover &&
           (tools.Rules.Classic() || CanBeHitUnderHouseRules(tools, pawn));
}

// Whether the square stops `mover`'s pawns from landing on or passing it.
bool BlocksColour(const Tools& tools, std::int32_t square, PlayerColour mover);

// Puts the pawns a game starts with outside the yard on their start squares: under a quick game
// each playing colour's first pawn.
void PlaceStartingPawns(Tools& tools);

// For a track pawn, the square reached with the die; -1 when the walk turns into the home row.
std::int32_t TargetSquare(const Tools& tools, const PawnRecord& pawn, std::int32_t die);

// Where a pawn that can move with the die stands once moved, as the move itself takes it: the
// start square from the yard, a track square, a home-row square, or the home slot it would take.
PawnRecord LandingOf(const Tools& tools, const PawnRecord& pawn, std::int32_t die);
// Whether a pawn of another colour stands where a pawn lands, to be sent home by it.
bool LandingHits(const Tools& tools, const PawnRecord& landing);

// The track square after the given one: 56 is followed by 1.
constexpr std::int32_t NextTrackSquare(std::int32_t square) {
    return square % 56 + 1;
}

} // namespace pulograd

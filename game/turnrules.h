#pragma once

#include "game/colours.h"
#include "game/tools.h"

#include <array>
#include <cstdint>

namespace pulograd {

// The rules that hand a turn on, as plain functions of the position, so that the local game and
// the table follow one and the same.

// What follows a throw of `die` for the colour, the `sixesInRow`th six of its turn in a row (0
// after any other number): a move when any pawn can make one, else another throw after a six,
// else the next colour's turn. Under "three sixes" the third six in a row passes the turn.
enum class AfterThrow { MoveDue, ThrowAgain, NextColour };
AfterThrow WhatFollowsThrow(const Tools& tools, PlayerColour colour, std::int32_t die,
                            std::int32_t sixesInRow);

// The sixes in a row after a throw of `die`, counted up to three.
std::int32_t SixesInRowAfter(std::int32_t sixesInRow, std::int32_t die);

// What a move did that may earn another throw.
struct MoveOutcome {
    bool entered = false;     // the pawn came out of its yard
    bool captured = false;    // it sent at least one pawn to its yard
    bool reachedHome = false; // it arrived home from the track or the home row
};

// Whether the colour throws again after its move: after an entry or a six thrown (the number
// thrown counts, not what the walk left of it), and under the bonus rules after a capture or a
// pawn reaching home, unless that move finished the colour.
bool ThrowsAgain(const Tools& tools, PlayerColour colour, const MoveOutcome& outcome,
                 std::int32_t thrown);

// The colour after `colour` in the ring that still plays (its standing is 0, or it is
// `neverPassed`), going round to `colour` itself; `colour` when none does.
PlayerColour NextPlayingColour(const Tools& tools, PlayerColour colour, PlayerColour neverPassed);

// Whether the places given decide the game: the third place has been given, or every colour a
// person holds (`heldByPerson`, indexed by colour) has finished, or, with a person's colour in
// the game, every colour but one has.
bool GameDecided(const Tools& tools, const std::array<bool, 5>& heldByPerson);

} // namespace pulograd

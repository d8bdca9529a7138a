#pragma once

#include "game/colours.h"
#include "game/tools.h"

#include <array>
#include <cstdint>

namespace pulograd {

// The rules that hand a turn on, as plain functions of the position, so that the local game and
// the table follow one and the same.

// What follows a throw of `die` for the colour: a move when any pawn can make one, else another
// throw after a six, else the next colour's turn.
enum class AfterThrow { MoveDue, ThrowAgain, NextColour };
AfterThrow WhatFollowsThrow(const Tools& tools, PlayerColour colour, std::int32_t die);

// Whether the colour throws again after its move: after an entry or a six thrown (the number
// thrown counts, not what the walk left of it), unless that move finished the colour.
bool ThrowsAgain(const Tools& tools, PlayerColour colour, bool entered, std::int32_t thrown);

// The colour after `colour` in the ring that still plays (its standing is 0, or it is
// `neverPassed`), going round to `colour` itself; `colour` when none does.
PlayerColour NextPlayingColour(const Tools& tools, PlayerColour colour, PlayerColour neverPassed);

// Whether the places given decide the game: the third place has been given, or every colour a
// person holds (`heldByPerson`, indexed by colour) has finished, or, with a person's colour in
// the game, every colour but one has.
bool GameDecided(const Tools& tools, const std::array<bool, 5>& heldByPerson);

} // namespace pulograd

/*
 * Decides who acts next after a throw or a move, reading the position and the house rules and
 * changing neither. The count from SixesInRowAfter goes into WhatFollowsThrow with the present
 * throw already in it. ThrowsAgain settles the turn once a move is made, and NextPlayingColour
 * finds who follows when it passes on.
 */
#include "game/turnrules.h"

#include "game/moverules.h"

#include <algorithm>

namespace pulograd {

AfterThrow WhatFollowsThrow(const Tools& tools, PlayerColour colour, std::int32_t die,
                            std::int32_t sixesInRow) {
    // Tested before the pawns, so the third six passes the turn even when a pawn could move.
    if (tools.Rules.Has(HouseRule::ThreeSixes) && die == 6 && sixesInRow >= 3) {
        return AfterThrow::NextColour;
    }
    if (AnyPawnCanMove(tools, colour, die)) {
        return AfterThrow::MoveDue;
    }
    return die == 6 ? AfterThrow::ThrowAgain : AfterThrow::NextColour;
}

std::int32_t SixesInRowAfter(std::int32_t sixesInRow, std::int32_t die) {
    // Capped because without "three sixes" a turn can run on: the fourth six still gives 3.
    return die == 6 ? std::min(sixesInRow + 1, 3) : 0;
}

bool ThrowsAgain(const Tools& tools, PlayerColour colour, const MoveOutcome& outcome,
                 std::int32_t thrown) {
    const bool bonus = (outcome.captured && tools.Rules.Has(HouseRule::CaptureBonus)) ||
                       (outcome.reachedHome && tools.Rules.Has(HouseRule::HomeBonus));
    return (outcome.entered || thrown == 6 || bonus) && tools.Status(colour) == 0;
}

PlayerColour NextPlayingColour(const Tools& tools, PlayerColour colour, PlayerColour neverPassed) {
    PlayerColour next = NextColour(colour);
    // The fourth step comes back round to the colour itself, which may go on alone.
    for (std::int32_t step = 0; step < 4; ++step, next = NextColour(next)) {
        if (tools.Status(next) == 0 || next == neverPassed) {
            return next;
        }
    }
    return colour;
}

bool GameDecided(const Tools& tools, const std::array<bool, 5>& heldByPerson) {
    std::int32_t best = 0;
    // With no person's colour this stays 0, and the final test then ignores 0 == 0 as "all
    // finished"; only a third place decides.
    std::int32_t held = 0;
    std::int32_t heldFinished = 0;
    std::int32_t stillPlaying = 0;
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        best = std::max(best, tools.Status(colour));
        stillPlaying += tools.Status(colour) == 0;
        if (heldByPerson[static_cast<std::size_t>(colour)]) {
            ++held;
            heldFinished += tools.Status(colour) > 0;
        }
    }
    // A person's colour left to play alone can only come last: its place is decided too.
    return best >= 3 || (held > 0 && (heldFinished == held || (best > 0 && stillPlaying <= 1)));
}

} // namespace pulograd

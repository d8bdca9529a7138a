#pragma once

#include "game/colours.h"

#include <cstdint>
#include <string>

namespace pulograd {

// Hooks at the points where a game's story can be told: tools trace and check games through
// them, and the player's record counts games through them. Every hook does nothing unless
// overridden.
class GameObserver {
  public:
    virtual ~GameObserver() = default;

    // A colour has been picked and the colours are set up for a game on this board, with every
    // pawn in its yard but those the house rules start on the track; a restored position is laid
    // over it at once.
    virtual void GameStarted() {}
    // A position from a record has replaced the game's own: a loaded game, an undo or the game
    // the boss key kept.
    virtual void PositionRestored() {}
    // The die has stopped tumbling on a value.
    virtual void DieSettled(PlayerColour /*colour*/, std::int32_t /*value*/) {}
    // A pawn starts a move.
    virtual void MoveStarted(PlayerColour /*colour*/, std::int32_t /*number*/) {}
    // The move has made its last change to the pawn table, captures included, before any
    // finishing check or hand-on.
    virtual void MoveSettled() {}
    // A colour has finished in a place.
    virtual void PlaceGiven(PlayerColour /*colour*/, std::int32_t /*place*/) {}
    // The game-over call is being made.
    virtual void GameEnded(bool /*won*/) {}
    // The game's die has a secret, whose fingerprint is shown before its first throw.
    virtual void DiceCommitted(const std::string& /*fingerprint*/) {}
    // The die's secret is shown: at the game's end, or when the player asked.
    virtual void DiceRevealed(const std::string& /*seed*/) {}
};

} // namespace pulograd

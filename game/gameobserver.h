#pragma once

#include "game/colours.h"

#include <cstdint>

namespace pulograd {

// Hooks at the points where a game's story can be told: tools trace and check games through
// them. Every hook does nothing unless overridden.
class GameObserver {
  public:
    virtual ~GameObserver() = default;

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
};

} // namespace pulograd

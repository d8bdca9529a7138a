#pragma once

#include "game/tools.h"

#include <optional>
#include <string>

namespace pulograd {

// Checks each throw and move of a played game against the house rules in force, by a model of
// its own rather than the game's rule questions, so that a fault in those questions shows. Each
// call returns what went against the rules, or an empty text.
class HouseRuleCheck {
  public:
    // A game has been set up on the tables.
    std::string GameStarted(const Tools& tools);
    std::string DieSettled(PlayerColour colour, std::int32_t value);
    std::string MoveStarted(const Tools& tools, PlayerColour colour, std::int32_t number);
    std::string MoveSettled(const Tools& tools);

  private:
    // The colour whose throws are being counted, and its sixes in a row this turn.
    PlayerColour thrower_ = NoColour;
    std::int32_t sixes_ = 0;
    std::int32_t die_ = 0;
    // The tables as the move under way found them, and its pawn.
    std::optional<Tools> before_;
    PlayerColour mover_ = NoColour;
    std::int32_t number_ = 0;
};

} // namespace pulograd

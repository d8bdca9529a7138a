/*
 * Turns a turn phase into the line asking for a throw or a move; PersonPrompt puts a name in
 * front, and without one falls back on TurnPrompt, passing no time, so that no countdown shows.
 */
#include "game/turnprompt.h"

#include "game/game.h"

#include <algorithm>

namespace pulograd {

std::string TurnPrompt(std::int32_t turnPhase, std::optional<std::int64_t> millisecondsLeft) {
    if (turnPhase == 0) {
        return std::string(status::Throw);
    }
    if (turnPhase != 1) {
        return {};
    }
    std::string text(status::Move);
    if (millisecondsLeft && *millisecondsLeft <= CountdownFrom) {
        // Adding 999 rounds up: 9001 ms shows 10, 1 ms shows 1, and an overrun time shows 0.
        text += " (" + std::to_string((std::max<std::int64_t>(*millisecondsLeft, 0) + 999) / 1000) +
                ")";
    }
    return text;
}

std::string PersonPrompt(std::string_view name, std::int32_t turnPhase) {
    if (name.empty() || (turnPhase != 0 && turnPhase != 1)) {
        return TurnPrompt(turnPhase);
    }
    return std::string(name) + ", " +
           std::string(turnPhase == 0 ? status::ThrowNamed : status::MoveNamed);
}

} // namespace pulograd

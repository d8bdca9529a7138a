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
        text += " (" + std::to_string((std::max<std::int64_t>(*millisecondsLeft, 0) + 999) / 1000) +
                ")";
    }
    return text;
}

} // namespace pulograd

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pulograd {

// The prompt counts down the seconds left for a move from here on.
inline constexpr std::int64_t CountdownFrom = 10000;

// What the line over the board asks of the person at this computer whose colour is to move, in
// the game on one computer and at a table alike: to throw in the turn's first step (phase 0), to
// move a pawn in its second (phase 1; with the seconds left, rounded up, once `millisecondsLeft`
// of a time for the move is within the countdown), and nothing otherwise.
std::string TurnPrompt(std::int32_t turnPhase,
                       std::optional<std::int64_t> millisecondsLeft = std::nullopt);

// The same prompt calling one of several people at this computer by name: "Мария, хвърляй!",
// "Мария, мести!"; the plain prompt without a name.
std::string PersonPrompt(std::string_view name, std::int32_t turnPhase);

} // namespace pulograd

#pragma once

#include "game/colours.h"
#include "game/houserules.h"
#include "players/computerlevel.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

namespace pulograd {

struct SelfPlayOptions {
    std::int64_t games = 1;
    std::int32_t players = 4;
    std::int32_t human = 3;
    std::uint64_t seed = 0;
    bool trace = false;
    HouseRules rules{};
    // Per colour 1-4 (entry 0 unused), the human's seat too.
    std::array<ComputerLevel, 5> levels{ComputerLevel::Normal, ComputerLevel::Normal,
                                        ComputerLevel::Normal, ComputerLevel::Normal,
                                        ComputerLevel::Normal};
    // Per colour 1-4 (entry 0 unused): played by the strong level as it first played instead of
    // its level, to measure today's strong level against.
    std::array<bool, 5> previousStrong{};
    // The colours people hold, each played through the human's input handlers with its level's
    // pick, the first of them the first person, who picks the colour on the board; empty for the
    // one person on `human`.
    std::vector<PlayerColour> people{};
};

struct SelfPlayResult {
    std::int64_t games = 0;
    std::int64_t moves = 0;
    std::int64_t throws = 0;
    std::int64_t won = 0;
    std::int64_t lost = 0;
    // Per colour 1-4 (entry 0 unused), the games it finished first.
    std::array<std::int64_t, 5> firsts{};
    // Per colour 1-4 (entry 0 unused), whether it took part in the games.
    std::array<bool, 5> playing{};
    bool failed = false;
};

// A share of games with its 95 % confidence interval (Wilson's score interval, which stays inside
// 0 to 1 and holds for shares near either end), all in per cent.
struct ShareInterval {
    double percent = 0;
    double low = 0;
    double high = 0;
};
ShareInterval FirstPlaceShare(std::int64_t firsts, std::int64_t games);

// Plays whole games through the real turn chain, every person's seat by the human's input
// handlers with the pick of its colour's level, checking the table after every move. Trace lines go
// to `out`, broken invariants to `errors`; the run stops at the first one.
SelfPlayResult RunSelfPlay(const SelfPlayOptions& options, std::ostream& out, std::ostream& errors);

} // namespace pulograd

// pulograd-selfplay: plays whole games of Пулоград with the computer in every seat, through the
// same turn chain as the windowed game, and checks the board after every move.

#include "tools/headless/numberargument.h"
#include "tools/selfplay/selfplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view Usage =
    "usage: pulograd-selfplay [--games N] [--players 2|3|4] [--human 1-4] [--people C,C,...]\n"
    "                         [--seed S] [--trace]\n"
    "                         [--level C=easy|normal|strong|strong-old]...\n"
    "                         [--rules classic|safe-start,three-sixes,capture-bonus,home-bonus,"
    "walls,quick]\n";

// "C=LEVEL": a colour 1-4 and the level it plays at.
bool ParseLevel(std::string_view value, pulograd::SelfPlayOptions& options) {
    // Splits at the first equals sign, so "2=easy" gives seat 2 the easy level. A refused value
    // returns false before anything in the options has changed.
    const std::size_t equals = value.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    const std::optional<long long> colour = pulograd::NumberArgument(value.substr(0, equals), 1, 4);
    if (!colour) {
        return false;
    }
    const auto seat = static_cast<std::size_t>(*colour);
    const std::string_view name = value.substr(equals + 1);
    // Tested before the lookup by name because it sets two things: the level becomes Strong, and
    // the flag makes RunSelfPlay seat the earlier strong player there.
    if (name == "strong-old") {
        options.levels[seat] = pulograd::ComputerLevel::Strong;
        options.previousStrong[seat] = true;
        return true;
    }
    const std::optional<pulograd::ComputerLevel> level = pulograd::ComputerLevelNamed(name);
    if (!level) {
        return false;
    }
    options.levels[seat] = *level;
    // Cleared so that the last --level for a colour counts: 2=strong-old followed by 2=easy leaves
    // an easy seat.
    options.previousStrong[seat] = false;
    return true;
}

// "C,C,...": one to four different colours 1-4, the first person's first.
bool ParsePeople(std::string_view value, pulograd::SelfPlayOptions& options) {
    // Collected apart from the options, which change only once the whole list has been accepted.
    std::vector<pulograd::PlayerColour> people;
    // "1,2,3,4" returns from inside the loop, as no comma follows the 4. "1,2,3,4,1" still has one
    // there, so the loop runs out and the list is refused.
    while (people.size() < 4) {
        const std::size_t comma = value.find(',');
        // Without a comma, find gives npos and substr takes all that is left, so the last entry
        // needs no case of its own.
        const std::optional<long long> colour =
            pulograd::NumberArgument(value.substr(0, comma), 1, 4);
        if (!colour || std::find(people.begin(), people.end(), *colour) != people.end()) {
            return false;
        }
        people.push_back(static_cast<pulograd::PlayerColour>(*colour));
        if (comma == std::string_view::npos) {
            options.people = people;
            return true;
        }
        value.remove_prefix(comma + 1);
    }
    return false;
}

std::optional<pulograd::SelfPlayOptions> ParseOptions(int argc, char** argv) {
    pulograd::SelfPlayOptions options;
    // Taken from the clock so that runs differ unless --seed overrides it; main prints the value
    // used.
    options.seed =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--trace") {
            options.trace = true;
            continue;
        }
        if (i + 1 >= argc) {
            return std::nullopt;
        }
        const std::string_view value = argv[++i];
        std::optional<long long> number;
        // The number is assigned inside the condition, so a known flag with a refused value
        // matches no branch and ends in the last else like an unknown flag: "--players 5" brings
        // up the usage text.
        if (flag == "--games" && (number = pulograd::NumberArgument(value, 1, 1'000'000'000))) {
            options.games = *number;
        } else if (flag == "--players" && (number = pulograd::NumberArgument(value, 2, 4))) {
            options.players = static_cast<std::int32_t>(*number);
        } else if (flag == "--human" && (number = pulograd::NumberArgument(value, 1, 4))) {
            options.human = static_cast<std::int32_t>(*number);
        } else if (flag == "--seed" && (number = pulograd::NumberArgument(value, 0, INT64_MAX))) {
            options.seed = static_cast<std::uint64_t>(*number);
        } else if (flag == "--people" && ParsePeople(value, options)) {
            continue;
        } else if (flag == "--level" && ParseLevel(value, options)) {
            continue;
        } else if (const std::optional<pulograd::HouseRules> rules =
                       flag == "--rules" ? pulograd::HouseRules::FromCodes(value) : std::nullopt) {
            // Replaces the whole set, so a second --rules does not add to the first.
            options.rules = *rules;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<pulograd::SelfPlayOptions> options = ParseOptions(argc, argv);
    if (!options) {
        std::cerr << Usage;
        return 2;
    }
    // Printed ahead of the trace and the results, so that a run on a clock seed can be repeated
    // with --seed.
    std::cout << "seed=" << options->seed << '\n';
    const auto started = std::chrono::steady_clock::now();
    const pulograd::SelfPlayResult result = pulograd::RunSelfPlay(*options, std::cout, std::cerr);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (std::size_t seat = 1; seat <= 4; ++seat) {
        if (!result.playing[seat]) {
            continue;
        }
        // Wins are set against all games counted, a failed one included. 30 firsts in 100 games
        // print as "30.0 % [21.9, 39.6]".
        const pulograd::ShareInterval share =
            pulograd::FirstPlaceShare(result.firsts[seat], result.games);
        std::cout << std::fixed << std::setprecision(1) << "first " << seat << ' ' << share.percent
                  << " % [" << share.low << ", " << share.high << "]\n";
    }
    std::cout << std::fixed << std::setprecision(3) << "games=" << result.games
              << " moves=" << result.moves << " throws=" << result.throws << " won=" << result.won
              << " lost=" << result.lost << " seconds=" << seconds << std::setprecision(1)
              << " games_per_second=" << (seconds > 0 ? result.games / seconds : 0.0)
              << " firsts=" << result.firsts[1] << ',' << result.firsts[2] << ','
              << result.firsts[3] << ',' << result.firsts[4] << '\n';
    // 1 means a broken check during play; 2, above, means arguments that could not be read.
    return result.failed ? 1 : 0;
}

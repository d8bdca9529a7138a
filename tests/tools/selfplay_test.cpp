#include "tools/selfplay/selfplay.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace pulograd {
namespace {

TEST(SelfPlayTest, EverySeatAndPlayerCountPlaysWholeGamesWithoutABrokenInvariant) {
    for (std::int32_t players = 2; players <= 4; ++players) {
        for (std::int32_t human = 1; human <= 4; ++human) {
            std::ostringstream out;
            std::ostringstream errors;
            const SelfPlayResult result = RunSelfPlay(
                {.games = 20, .players = players, .human = human, .seed = 7}, out, errors);
            SCOPED_TRACE(::testing::Message() << players << " players, human " << human);
            EXPECT_FALSE(result.failed) << errors.str();
            EXPECT_EQ(result.games, 20);
            EXPECT_EQ(result.won + result.lost, 20);
            EXPECT_GT(result.moves, 0);
            EXPECT_GE(result.throws, result.moves);
        }
    }
}

TEST(SelfPlayTest, TraceTellsEachGameLineByLine) {
    std::ostringstream out;
    std::ostringstream errors;
    const SelfPlayResult result =
        RunSelfPlay({.games = 2, .players = 3, .human = 2, .seed = 99, .trace = true}, out, errors);
    ASSERT_FALSE(result.failed);
    const std::regex line(
        "game [12] players 3 human 2|throw [1-4] [1-6]|move [1-4] [1-4]|"
        "pos( [0-3]:[0-9]{1,2}){16} status( -?[0-3]){4}|place [1-4] [1-3]|end (won|lost)");
    std::istringstream lines(out.str());
    std::string text;
    std::int64_t moves = 0;
    std::int64_t positions = 0;
    std::int64_t ends = 0;
    std::string previous;
    while (std::getline(lines, text)) {
        EXPECT_TRUE(std::regex_match(text, line)) << text;
        moves += text.rfind("move ", 0) == 0;
        positions += text.rfind("pos ", 0) == 0;
        ends += text.rfind("end ", 0) == 0;
        // Every position line follows the move it settles, or a finishing line follows it.
        if (text.rfind("pos ", 0) == 0) {
            EXPECT_EQ(previous.rfind("move ", 0), 0u) << previous;
        }
        previous = text;
    }
    EXPECT_EQ(moves, result.moves);
    EXPECT_EQ(positions, result.moves);
    EXPECT_EQ(ends, 2);
    // Yellow, its partner blue and the next colour, green, play; red never throws.
    EXPECT_EQ(out.str().find("throw 1 "), std::string::npos);
    EXPECT_NE(out.str().find("throw 3 "), std::string::npos);
}

TEST(SelfPlayTest, TheSameSeedPlaysTheSameGames) {
    const auto trace = [](std::uint64_t seed) {
        std::ostringstream out;
        std::ostringstream errors;
        RunSelfPlay({.games = 3, .players = 4, .human = 3, .seed = seed, .trace = true}, out,
                    errors);
        return out.str();
    };
    EXPECT_EQ(trace(5), trace(5));
    EXPECT_NE(trace(5), trace(6));
}

} // namespace
} // namespace pulograd

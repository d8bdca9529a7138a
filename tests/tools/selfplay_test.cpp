/*
 * Plays whole games through RunSelfPlay with fixed seeds and checks the counts it returns, the
 * text trace it writes, or both. A run takes its options and two streams, one for the trace and
 * one for the errors, whose text explains a failed run. The trace tests lean on its line format:
 * they match it by pattern, replay its throws against the revealed seed, compare two runs as plain
 * strings or reduce it to a digest. A table test apart from the games checks the interval given
 * for a share of first places.
 */
#include "dice/qtdiekeys.h"
#include "tools/selfplay/selfplay.h"

#include <array>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

namespace pulograd {
namespace {

// Three player counts times four seats give 12 runs of 20 games each, all from the same seed, so
// that a failing combination can be played again by itself.
TEST(SelfPlayTest, EverySeatAndPlayerCountPlaysWholeGamesWithoutABrokenInvariant) {
    for (std::int32_t players = 2; players <= 4; ++players) {
        for (std::int32_t human = 1; human <= 4; ++human) {
            std::ostringstream out;
            std::ostringstream errors;
            const SelfPlayResult result = RunSelfPlay(
                {.games = 20, .players = players, .human = human, .seed = 7}, out, errors);
            // Names the combination in the failure messages of the checks after it; it must stand
            // before them, but may follow the run.
            SCOPED_TRACE(::testing::Message() << players << " players, human " << human);
            EXPECT_FALSE(result.failed) << errors.str();
            EXPECT_EQ(result.games, 20);
            EXPECT_EQ(result.won + result.lost, 20);
            EXPECT_GT(result.moves, 0);
            // A throw need not lead to a move, but a move needs a throw, so the throws may
            // outnumber the moves and not the other way round.
            EXPECT_GE(result.throws, result.moves);
        }
    }
}

// Several people at one computer, each through the human's input handlers: whole games end with
// no broken invariant, and one person alone plays exactly the game of one human on that colour.
TEST(SelfPlayTest, SeveralPeoplePlayWholeGamesAndOnePersonPlaysAsTheHuman) {
    struct Case {
        std::int32_t players;
        std::vector<PlayerColour> people;
    };
    // The lists vary in order as well as in length. For two players there are both a pair of
    // partners, 2 and 4, and a pair that is not, 1 and 2; the last case leaves two of the four
    // colours to the computer.
    const Case cases[] = {
        {2, {2, 4}}, {2, {1, 2}}, {3, {3, 1, 4}}, {4, {4, 3, 2, 1}}, {4, {1, 3}},
    };
    for (const Case& c : cases) {
        SelfPlayOptions options{.games = 10, .players = c.players, .seed = 13, .trace = true};
        options.people = c.people;
        std::ostringstream out;
        std::ostringstream errors;
        const SelfPlayResult result = RunSelfPlay(options, out, errors);
        SCOPED_TRACE(::testing::Message() << c.players << " players, " << c.people.size()
                                          << " people, first " << c.people.front());
        EXPECT_FALSE(result.failed) << errors.str();
        EXPECT_EQ(result.games, 10);
        EXPECT_EQ(result.won + result.lost, 10);
        for (const PlayerColour colour : c.people) {
            // The colours named as people must be seated even where the player count alone would
            // seat others: with one human on 2, a game of two is played by 2 and 4, yet the second
            // case asks for 1 and 2.
            EXPECT_TRUE(result.playing[static_cast<std::size_t>(colour)]) << "colour " << colour;
            // Being seated is not enough: the trace must also hold a move by this colour. The
            // space after the number closes the word.
            EXPECT_NE(out.str().find("move " + std::to_string(colour) + " "), std::string::npos);
        }
    }
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        std::ostringstream alone;
        std::ostringstream human;
        std::ostringstream errors;
        SelfPlayOptions options{
            .games = 3, .players = 3, .human = colour, .seed = 5, .trace = true};
        RunSelfPlay(options, human, errors);
        // The human seat is set to 3 whatever the colour, so for the other colours the traces can
        // agree only if the list of people decides who plays.
        options.human = 3;
        options.people = {colour};
        RunSelfPlay(options, alone, errors);
        // The two traces may differ only in how the game's header names the player, so that
        // wording is rewritten before they are compared: " human 2" becomes " people 2". The
        // search goes on from the place just replaced, and it ends because the new text does not
        // contain the old.
        const std::string header = " human " + std::to_string(colour);
        std::string expected = human.str();
        for (std::size_t at = expected.find(header); at != std::string::npos;
             at = expected.find(header, at)) {
            expected.replace(at, header.size(), " people " + std::to_string(colour));
        }
        EXPECT_EQ(alone.str(), expected) << "colour " << colour;
    }
}

TEST(SelfPlayTest, TraceTellsEachGameLineByLine) {
    std::ostringstream out;
    std::ostringstream errors;
    const SelfPlayResult result =
        RunSelfPlay({.games = 2, .players = 3, .human = 2, .seed = 99, .trace = true}, out, errors);
    ASSERT_FALSE(result.failed);
    // The pattern must fit the whole line, so an unknown line or trailing text fails. A position
    // line holds 16 pairs of state and square, four pawns for each of four colours, followed by
    // four status numbers that may be negative.
    const std::regex line(
        "game [12] players 3 human 2|throw [1-4] [1-6]|move [1-4] [1-4]|"
        "pos( [0-3]:[0-9]{1,2}){16} status( -?[0-3]){4}|place [1-4] [1-3]|end (won|lost)|"
        "(commit|seed) [0-9a-f]{64}");
    std::istringstream lines(out.str());
    std::string text;
    std::int64_t moves = 0;
    std::int64_t positions = 0;
    std::int64_t ends = 0;
    std::string previous;
    while (std::getline(lines, text)) {
        EXPECT_TRUE(std::regex_match(text, line)) << text;
        // Each comparison adds 1 for a line of that kind and 0 for any other.
        moves += text.rfind("move ", 0) == 0;
        positions += text.rfind("pos ", 0) == 0;
        ends += text.rfind("end ", 0) == 0;
        // Every position line follows the move it settles, or a finishing line follows it.
        if (text.rfind("pos ", 0) == 0) {
            EXPECT_EQ(previous.rfind("move ", 0), 0u) << previous;
        }
        previous = text;
    }
    // The trace and the returned result must agree: each counted move has one move line and one
    // position line.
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
    // Without this a run that ignored its seed would pass the check above.
    EXPECT_NE(trace(5), trace(6));
}

// Reads the trace as a sequence of games: a commitment opens one, its throws are collected, and
// the seed closes it and lets them be checked. An empty commitment means that no game is open,
// which is how a throw too early or a second commitment is noticed.
TEST(SelfPlayTest, EachGameCommitsBeforeItsFirstThrowAndItsRevealedSeedGivesEveryThrow) {
    std::ostringstream out;
    std::ostringstream errors;
    ASSERT_FALSE(
        RunSelfPlay({.games = 3, .players = 4, .human = 1, .seed = 21, .trace = true}, out, errors)
            .failed);
    const QtDieKeys keys;
    std::istringstream lines(out.str());
    std::string text;
    std::string commitment;
    std::vector<DieThrow> throws;
    std::int32_t checkedGames = 0;
    std::set<std::string> commitments;
    while (std::getline(lines, text)) {
        std::istringstream words(text);
        std::string word;
        words >> word;
        if (word == "commit") {
            EXPECT_TRUE(commitment.empty()) << "a second commitment before the seed";
            words >> commitment;
            commitments.insert(commitment);
            throws.clear();
        } else if (word == "throw") {
            ASSERT_FALSE(commitment.empty()) << "a throw before the commitment";
            DieThrow thrown;
            // Reads the colour first and then the face, so "throw 3 5" is a 5 thrown by colour 3.
            words >> thrown.colour >> thrown.face;
            throws.push_back(thrown);
        } else if (word == "seed") {
            std::string hex;
            words >> hex;
            const std::optional<DieSeed> seed = SeedFromHex(hex);
            // Must stop the test when the text is no seed, as the value is dereferenced next.
            ASSERT_TRUE(seed);
            // Checks two things at once: that the revealed seed belongs to the commitment made
            // before the throws, and that it gives every face in the order thrown. Leaving out a
            // throw or changing the order would upset the second check.
            const DiceCheck check = CheckThrows(keys, commitment, *seed, throws);
            EXPECT_TRUE(check.seedMatches);
            // Zero stands for no wrong throw.
            EXPECT_EQ(check.firstWrong, 0u);
            // Keeps the check from passing on an empty or very short list of throws.
            EXPECT_GT(throws.size(), 50u);
            commitment.clear();
            ++checkedGames;
        }
    }
    // The checks in the loop run only when a seed line turns up, so a trace without any would
    // otherwise pass unnoticed.
    EXPECT_EQ(checkedGames, 3);
    // Every game has a secret of its own.
    EXPECT_EQ(commitments.size(), 3u);
}

// FNV-1a, 64 bits: a digest of a whole trace that any build computes alike.
std::uint64_t Digest(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325U;
    for (const char c : text) {
        // The exclusive or comes before the multiplication, as FNV-1a demands. The cast keeps a
        // char above 127 from being sign-extended where char is signed, and the product wraps at
        // 64 bits, which is well defined for an unsigned type. An empty text gives the starting
        // value.
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3U;
    }
    return hash;
}

TEST(SelfPlayTest, TheNormalComputerPlaysAsItAlwaysHas) {
    // The traces of the computer's fixed rules in every seat, recorded when the faces came to
    // follow from each game's committed secret; a change to the normal computer's play, or to
    // the faces a seed gives, changes them. The game of two was recorded again when a game came
    // to end as soon as only the player's colour was left playing.
    struct Case {
        std::int32_t players;
        std::int32_t human;
        std::uint64_t seed;
        std::size_t size;
        std::uint64_t digest;
    };
    const Case cases[] = {{4, 3, 11, 100355, 0x07e7b057e037fe91U},
                          {2, 1, 12, 57110, 0x73f0112d8efca010U},
                          {3, 2, 13, 97837, 0xad40c2e8ec410659U}};
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.players << " players, seed " << test.seed);
        std::ostringstream out;
        std::ostringstream errors;
        const SelfPlayResult result = RunSelfPlay({.games = 2,
                                                   .players = test.players,
                                                   .human = test.human,
                                                   .seed = test.seed,
                                                   .trace = true},
                                                  out, errors);
        ASSERT_FALSE(result.failed) << errors.str();
        // Tells two kinds of change apart: another size means that text was added or lost, the
        // same size with another digest that the text itself differs.
        EXPECT_EQ(out.str().size(), test.size);
        EXPECT_EQ(Digest(out.str()), test.digest);
    }
}

TEST(SelfPlayTest, EveryLevelPlaysWholeGamesAndOneColourFinishesFirstInEach) {
    const ComputerLevel levels[] = {ComputerLevel::Easy, ComputerLevel::Normal,
                                    ComputerLevel::Strong};
    for (std::int32_t players = 2; players <= 4; ++players) {
        for (const ComputerLevel human : levels) {
            for (const ComputerLevel others : levels) {
                SelfPlayOptions options{.games = 6, .players = players, .human = 2, .seed = 3};
                // Filling comes first, since it would overwrite the level given to seat 2. The
                // levels are indexed by colour, and colour 2 is the human here.
                options.levels.fill(others);
                options.levels[2] = human;
                std::ostringstream out;
                std::ostringstream errors;
                const SelfPlayResult result = RunSelfPlay(options, out, errors);
                SCOPED_TRACE(::testing::Message()
                             << players << " players, human at " << static_cast<int>(human)
                             << ", others at " << static_cast<int>(others));
                EXPECT_FALSE(result.failed) << errors.str();
                EXPECT_EQ(result.won + result.lost, 6);
                // The sum over all colours must equal the number of games: a game without a first
                // place would make it less than 6, and one with two would make it more.
                std::int64_t firsts = 0;
                for (const std::int64_t count : result.firsts) {
                    firsts += count;
                }
                EXPECT_EQ(firsts, 6);
            }
        }
    }
}

TEST(SelfPlayTest, TheStrongLevelAsItFirstPlayedCanHoldAnySeat) {
    // Colours 1, 2 and 4 at the strong level as it first played, the human's seat 1 among them,
    // against today's strong level; the same seed with all four at today's level plays otherwise.
    const auto trace = [](bool previous) {
        SelfPlayOptions options{.games = 3, .players = 4, .human = 1, .seed = 21, .trace = true};
        options.levels.fill(ComputerLevel::Strong);
        // Seat 3 is left out and plays today's strong level in both runs. With the flag false the
        // loop changes nothing that matters, so the two runs differ only in these three seats.
        for (const std::size_t seat : {1, 2, 4}) {
            options.previousStrong[seat] = previous;
        }
        std::ostringstream out;
        std::ostringstream errors;
        const SelfPlayResult result = RunSelfPlay(options, out, errors);
        // An EXPECT fits here where an ASSERT would not compile, because a fatal assertion returns
        // without a value and this lambda returns a string.
        EXPECT_FALSE(result.failed) << errors.str();
        EXPECT_EQ(result.won + result.lost, 3);
        return out.str();
    };
    // Shows only that the switch has an effect on play; it says nothing about which of the two
    // plays better.
    EXPECT_NE(trace(true), trace(false));
}

TEST(SelfPlayTest, TellsWhichColoursTookPart) {
    for (std::int32_t players = 2; players <= 4; ++players) {
        std::ostringstream out;
        std::ostringstream errors;
        const SelfPlayResult result =
            RunSelfPlay({.games = 2, .players = players, .human = 2, .seed = 4}, out, errors);
        // Yellow, its partner blue, then green, then red.
        const std::array<bool, 5> expected{false, players == 4, true, players >= 3, true};
        // The array is indexed by colour, so place 0 stays false. Three players, for example, give
        // false, false, true, true, true: everyone but red.
        EXPECT_EQ(result.playing, expected) << players << " players";
    }
}

TEST(SelfPlayTest, FirstPlacesComeWithTheirNinetyFivePerCentInterval) {
    // Wilson's score interval with z = 1.96, worked out apart from the tool.
    struct Case {
        std::int64_t firsts;
        std::int64_t games;
        double percent;
        double low;
        double high;
    };
    // The edge cases matter most. None of 100 still has an upper bound, 3.8416 / 103.8416 or about
    // 3.699 per cent, and 100 of 100 mirrors it at 96.301. No games at all must give zeros instead
    // of a division by zero.
    const Case cases[] = {
        {50, 100, 50.0, 40.383, 59.617},     {0, 100, 0.0, 0.0, 3.699},
        {100, 100, 100.0, 96.301, 100.0},    {1, 4, 25.0, 4.559, 69.936},
        {5280, 12000, 44.0, 43.114, 44.890}, {0, 0, 0.0, 0.0, 0.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.firsts << " of " << test.games);
        const ShareInterval share = FirstPlaceShare(test.firsts, test.games);
        // The table is rounded to three decimals, so the tolerance is one unit of the last.
        EXPECT_NEAR(share.percent, test.percent, 0.001);
        EXPECT_NEAR(share.low, test.low, 0.001);
        EXPECT_NEAR(share.high, test.high, 0.001);
    }
}

} // namespace
} // namespace pulograd

namespace pulograd {
namespace {

// Whole games under each house rule alone and under all of them, at every level, the human's seat
// too, each move checked by the rules' own model beside the table's invariants.
TEST(SelfPlayTest, EveryLevelPlaysWholeGamesByEveryHouseRule) {
    // Each code stands alone once, so that a failure points at a single rule; the last entry joins
    // all six with commas to catch rules that disturb each other.
    const std::string_view ruleSets[] = {
        "safe-start",
        "three-sixes",
        "capture-bonus",
        "home-bonus",
        "walls",
        "quick",
        "safe-start,three-sixes,capture-bonus,home-bonus,walls,quick"};
    // The number of games differs by level: a rule set gets 6 + 6 + 1 + 2 = 15 games, so the seven
    // sets make 105.
    const struct {
        ComputerLevel level;
        bool previousStrong;
        std::int64_t games;
    } levels[] = {{ComputerLevel::Easy, false, 6},
                  {ComputerLevel::Normal, false, 6},
                  {ComputerLevel::Strong, false, 1},
                  {ComputerLevel::Strong, true, 2}};
    for (const std::string_view codes : ruleSets) {
        for (const auto& level : levels) {
            SCOPED_TRACE(::testing::Message() << codes << " level " << static_cast<int>(level.level)
                                              << (level.previousStrong ? " (previous)" : ""));
            SelfPlayOptions options{.games = level.games, .players = 4, .human = 2, .seed = 11};
            // Asking for the value throws when the codes give no rules, so a misspelt code fails
            // the test and does not quietly play without the rule.
            options.rules = HouseRules::FromCodes(codes).value();
            options.levels.fill(level.level);
            // Goes with the level set above: the last row fills every seat with the strong level
            // as it first played, the human's included.
            options.previousStrong.fill(level.previousStrong);
            std::ostringstream out;
            std::ostringstream errors;
            const SelfPlayResult result = RunSelfPlay(options, out, errors);
            EXPECT_FALSE(result.failed) << errors.str();
            EXPECT_EQ(result.games, level.games);
            EXPECT_EQ(result.won + result.lost, level.games);
        }
    }
}

} // namespace
} // namespace pulograd

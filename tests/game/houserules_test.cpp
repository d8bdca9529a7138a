/*
 * Checks the optional house rules at three levels. First comes the set of switches with its codes,
 * bits and names; then the rule functions that read the set from a table: who may move, who can be
 * hit, who throws next and how pawns start. Last come whole games in which a human on green
 * presses pawns and the computers answer. Table tests write the rules straight into the table,
 * while game tests choose them before picking a colour, because a running game keeps the rules it
 * started with. Most cases pair a rule with the classic game, to show that the rule alone makes
 * the difference.
 */
#include "game/houserules.h"
#include "game/moverules.h"
#include "game/turnrules.h"
#include "players/pawnchooser.h"
#include "tests/support/gamefixture.h"
#include "tests/support/tablefixture.h"

#include <functional>
#include <optional>
#include <string>

namespace pulograd {
namespace {

// Turns codes into a rule set for the tests. Unknown codes are reported as a failure, and the
// classic rules stand in for them, so the test can run on without reading an empty optional.
HouseRules Rules(std::string_view codes) {
    const std::optional<HouseRules> rules = HouseRules::FromCodes(codes);
    EXPECT_TRUE(rules.has_value()) << codes;
    return rules.value_or(HouseRules{});
}

TEST(HouseRulesTest, CodesAndBitsReadBackAndNothingUnknownIsTaken) {
    const struct {
        std::string_view codes;
        std::uint8_t bits;
        std::string_view names;
    } known[] = {
        {"classic", 0, "Класически"},
        {"walls", 16, "Стена"},
        {"three-sixes,walls", 18, "Три шестици, Стена"},
        {"safe-start,three-sixes,capture-bonus,home-bonus,walls,quick", 63,
         "Безопасни полета, Три шестици, Бонус за удар, Бонус за дом, Стена, Бърза игра"},
    };
    // Each set is read from its codes and must give the same codes back, then is rebuilt from its
    // bits alone. An empty set is written as "classic".
    for (const auto& c : known) {
        SCOPED_TRACE(c.codes);
        const HouseRules rules = Rules(c.codes);
        EXPECT_EQ(rules.Bits(), c.bits);
        EXPECT_EQ(rules.Codes(), c.codes);
        EXPECT_EQ(rules.Names(), c.names);
        EXPECT_EQ(HouseRules::FromBits(c.bits), rules);
    }
    // The order of the codes does not matter; a code named twice is one switch.
    EXPECT_EQ(Rules("walls,three-sixes,walls").Bits(), 18);
    for (const std::string_view bad :
         {"", "walls,", ",walls", "wall", "WALLS", "classic,walls", "walls, quick", "none"}) {
        // Codes must match exactly: case counts, a space after the comma is not skipped, a stray
        // comma is an error, and "classic" cannot be combined with a rule.
        EXPECT_FALSE(HouseRules::FromCodes(bad).has_value()) << '"' << bad << '"';
    }
    // 64 is the first bit without a rule. 256 and 0x80000000 do not fit in a byte; if they were
    // cut down to one before the check, they would become 0 and pass as classic.
    for (const std::uint32_t bits : {64U, 128U, 255U, 256U, 0x80000000U}) {
        EXPECT_FALSE(HouseRules::FromBits(bits).has_value()) << bits;
    }
}

// Green enters on 1 and turns in after 56; blue enters on 15, red on 29, yellow on 43.
using HouseMoveRulesTest = testing::TableFixture;

TEST_F(HouseMoveRulesTest, WallsStopOtherColoursFromLandingOnOrPassingThem) {
    // State, square and die describe green pawn 1, the pawn under test; setUp places the others.
    struct Case {
        const char* what;
        std::string_view rules;
        std::function<void()> setUp;
        PawnState state;
        std::int32_t square;
        std::int32_t die;
        bool canMove;
    };
    // Two blue pawns on one square, which form a wall only when the "walls" rule is on.
    const auto blueWallOn = [this](std::int32_t square) {
        Put(Blue, 1, Track, square);
        Put(Blue, 2, Track, square);
    };
    // From square 1, a 4 would pass the wall on 3, a 2 would land on it and a 1 stops short on 2.
    // From 54, a 4 has to cross 56 before turning in, so a wall there blocks it. From 55, a 4 goes
    // over 56 to home-row square 3, and the wall on 2 is not on that path, although it would be if
    // the count wrapped round the track.
    const Case cases[] = {
        {"classic: a pair is passed", "classic", [&] { blueWallOn(3); }, Track, 1, 4, true},
        {"passing a wall", "walls", [&] { blueWallOn(3); }, Track, 1, 4, false},
        {"landing on a wall", "walls", [&] { blueWallOn(3); }, Track, 1, 2, false},
        {"stopping before a wall", "walls", [&] { blueWallOn(3); }, Track, 1, 1, true},
        {"a single pawn is no wall", "walls", [&] { Put(Blue, 1, Track, 3); }, Track, 1, 4, true},
        {"an own wall is passed", "walls",
         [&] {
             Put(Green, 2, Track, 3);
             Put(Green, 3, Track, 3);
         },
         Track, 1, 4, true},
        {"two colours on a square are no wall", "walls",
         [&] {
             // There are two pawns on square 3 but only one of each colour, so neither colour
             // forms a wall.
             Put(Blue, 1, Track, 3);
             Put(Red, 1, Track, 3);
         },
         Track, 1, 4, true},
        {"a wall on the last track square", "walls", [&] { blueWallOn(56); }, Track, 54, 4, false},
        {"a wall past the turn into the home row", "walls", [&] { blueWallOn(2); }, Track, 55, 4,
         true},
        {"a wall on the start square keeps the yard shut", "walls", [&] { blueWallOn(1); }, Yard, 1,
         6, false},
        {"classic: entering onto a pair", "classic", [&] { blueWallOn(1); }, Yard, 1, 6, true},
        {"the home row knows no walls", "walls", [&] { blueWallOn(56); }, HomeRow, 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sends all sixteen pawns back to the yard, so that no wall from an earlier case remains.
        for (PlayerColour colour = Red; colour <= Blue; ++colour) {
            for (std::int32_t number = 1; number <= 4; ++number) {
                Put(colour, number, Yard, number);
            }
        }
        tools.Rules = Rules(c.rules);
        c.setUp();
        // Placed after setUp, which uses other green pawns only, so the two never overwrite each
        // other.
        const PawnRecord& pawn = Put(Green, 1, c.state, c.square);
        EXPECT_EQ(CanMove(tools, pawn, c.die), c.canMove);
        // The answer for the whole colour has to match. In the refused cases green's other pawns
        // are in the yard: they cannot enter without a six, and where a six is thrown the wall on
        // the start square stops them as well.
        EXPECT_EQ(AnyPawnCanMove(tools, Green, c.die), c.canMove);
    }
}

TEST_F(HouseMoveRulesTest, WhoCanBeHit) {
    struct Case {
        const char* what;
        std::string_view rules;
        PlayerColour colour;
        std::int32_t square;
        bool partner; // a second pawn of the colour on the square
        PlayerColour mover;
        bool hit;
    };
    // Blue starts on 15 and green on 1, so the safe square belongs to one colour only: blue can
    // still be hit on green's start, and on 16, one step past its own.
    const Case cases[] = {
        {"classic: on its own start square", "classic", Blue, 15, false, Green, true},
        {"safe on its own start square", "safe-start", Blue, 15, false, Green, false},
        {"safe from every colour", "safe-start", Blue, 15, false, Red, false},
        {"not safe one square on", "safe-start", Blue, 16, false, Green, true},
        {"not safe on another colour's start", "safe-start", Blue, 1, false, Green, true},
        {"classic: a pair is hit", "classic", Blue, 20, true, Green, true},
        {"a wall is not hit", "walls", Blue, 20, true, Green, false},
        {"a wall's rule leaves single pawns", "walls", Blue, 20, false, Green, true},
        {"never by its own colour", "classic", Blue, 20, false, Blue, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tools.Rules = Rules(c.rules);
        // Pawn 2 is placed anew in each case, either beside pawn 1 or in the yard; otherwise a
        // pair from an earlier case would still stand.
        Put(c.colour, 2, c.partner ? Track : Yard, c.partner ? c.square : 2);
        EXPECT_EQ(CanBeHit(tools, Put(c.colour, 1, Track, c.square), c.mover), c.hit);
    }
    // Pawns off the track are never hit.
    tools.Rules = HouseRules{};
    // The rules are back to classic here, so neither a safe square nor a wall can be the reason
    // for the refusal.
    EXPECT_FALSE(CanBeHit(tools, Put(Blue, 1, HomeRow, 3), Green));
    EXPECT_FALSE(CanBeHit(tools, Put(Blue, 1, Yard, 1), Green));
}

TEST_F(HouseMoveRulesTest, WhoThrowsNext) {
    struct Case {
        std::string_view rules;
        MoveOutcome outcome;
        std::int32_t thrown;
        std::int32_t standing;
        bool again;
    };
    // The fields not named in an outcome keep their defaults, so each outcome differs from the
    // plain one in a single field.
    const MoveOutcome plain{};
    const MoveOutcome capture{.captured = true};
    const MoveOutcome home{.reachedHome = true};
    // A six or a bonus earns another throw only while the colour is still playing, with standing
    // 0. Once it has taken a place, even a capture made with a six earns nothing.
    const Case cases[] = {
        {"classic", capture, 3, 0, false},
        {"capture-bonus", capture, 3, 0, true},
        {"capture-bonus", plain, 3, 0, false},
        {"capture-bonus", home, 3, 0, false},
        {"classic", home, 2, 0, false},
        {"home-bonus", home, 2, 0, true},
        {"home-bonus", capture, 2, 0, false},
        {"home-bonus", home, 2, 1, false},
        {"capture-bonus,home-bonus", plain, 6, 0, true},
        {"capture-bonus", capture, 6, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rules << " captured " << c.outcome.captured
                                          << " home " << c.outcome.reachedHome << " thrown "
                                          << c.thrown << " standing " << c.standing);
        tools.Rules = Rules(c.rules);
        tools.Status(Green) = c.standing;
        EXPECT_EQ(ThrowsAgain(tools, Green, c.outcome, c.thrown), c.again);
    }
}

TEST_F(HouseMoveRulesTest, TheThirdSixInARowEndsTheTurnUnderThreeSixesOnly) {
    // A pawn on the track can use either a 4 or a 6, so when the turn passes on, it is the third
    // six that causes it and not a lack of moves.
    Put(Green, 1, Track, 10);
    const struct {
        std::string_view rules;
        std::int32_t die;
        std::int32_t sixesInRow;
        AfterThrow expected;
    } cases[] = {
        {"three-sixes", 6, 1, AfterThrow::MoveDue},    {"three-sixes", 6, 2, AfterThrow::MoveDue},
        {"three-sixes", 6, 3, AfterThrow::NextColour}, {"classic", 6, 3, AfterThrow::MoveDue},
        {"three-sixes", 4, 0, AfterThrow::MoveDue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rules << " sixes " << c.sixesInRow);
        tools.Rules = Rules(c.rules);
        // The count passed in already includes this throw: the third six arrives as 3, not as 2.
        EXPECT_EQ(WhatFollowsThrow(tools, Green, c.die, c.sixesInRow), c.expected);
    }
    // Counted up to three, and any other number starts the count again.
    EXPECT_EQ(SixesInRowAfter(0, 6), 1);
    EXPECT_EQ(SixesInRowAfter(2, 6), 3);
    // The count stops at 3, which is also the highest value a saved record may hold.
    EXPECT_EQ(SixesInRowAfter(3, 6), 3);
    EXPECT_EQ(SixesInRowAfter(2, 5), 0);
}

TEST_F(HouseMoveRulesTest, AQuickGameStartsEveryPlayingColoursFirstPawnOnItsStartSquare) {
    // Yellow is out of this game, so its first pawn must stay in the yard even under the quick
    // rule.
    tools.Status(Yellow) = -1;
    // This first call runs with the table's classic rules and must leave all pawns in the yard;
    // the second runs on the same table with the quick rule.
    PlaceStartingPawns(tools);
    for (const PawnRecord& pawn : tools.Pawns) {
        EXPECT_EQ(pawn.state, Yard);
    }
    tools.Rules = Rules("quick");
    PlaceStartingPawns(tools);
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        SCOPED_TRACE(colour);
        const PawnRecord& first = tools.Pawn(colour, 1);
        EXPECT_EQ(first.state, colour == Yellow ? Yard : Track);
        EXPECT_EQ(first.square, colour == Yellow ? 1 : tools.StartSquare(colour));
        EXPECT_EQ(tools.Pawn(colour, 2).state, Yard);
    }
}

// The rules as the game plays them: the human on green against the computer.
class HouseRulesGameTest : public testing::GameFixture {
  protected:
    // Begins a game with the given rules. They are set before the colour is picked, since rules
    // chosen during a game only count from the next one. Calling this again within a test needs a
    // ResetGame first.
    void Start(std::string_view rules) {
        game.SetHouseRules(Rules(rules));
        PickColour(Green);
    }
};

TEST_F(HouseRulesGameTest, ASafeStartSquareKeepsItsOwnPawnAndHitsTheOthers) {
    Start("safe-start");
    Put(Green, 1, Track, 12);
    Put(Blue, 1, Track, 15);
    Put(Yellow, 3, Track, 15);
    // 12 + 3 = 15, blue's start square. Blue and yellow both stand there, and each is judged
    // separately: yellow goes back to the yard, while blue stays and shares the square with green.
    SetMove(Green, 3);
    game.PawnMouseDown(1, true);
    ASSERT_TRUE(probe.settled);
    EXPECT_EQ(probe.settled->Pawn(Blue, 1).state, Track);
    EXPECT_EQ(probe.settled->Pawn(Yellow, 3).state, Yard);
    EXPECT_EQ(probe.settled->Pawn(Green, 1).square, 15);
}

TEST_F(HouseRulesGameTest, BonusThrowsFollowACaptureAndAPawnReachingHome) {
    struct Case {
        std::string_view rules;
        bool capture; // else the pawn walks home from its home row
        bool again;
    };
    const Case cases[] = {
        {"classic", true, false},  {"capture-bonus", true, true}, {"home-bonus", true, false},
        {"classic", false, false}, {"home-bonus", false, true},   {"capture-bonus", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rules << (c.capture ? " capture" : " home"));
        // Without the reset, the rules of the previous case would still be in force.
        game.ResetGame(false);
        Start(c.rules);
        if (c.capture) {
            Put(Green, 1, Track, 10);
            Put(Red, 1, Track, 12);
            // 10 + 2 = 12 hits red. In the other branch, home-row square 4 plus 2 reaches home. A
            // 2 is not a six, so only a bonus can give green another throw.
            SetMove(Green, 2);
        } else {
            Put(Green, 1, HomeRow, 4);
            SetMove(Green, 2);
        }
        // The computers' turns would follow at once: the human's own next throw is what counts.
        probe.events.clear();
        game.PawnMouseDown(1, true);
        ASSERT_FALSE(probe.events.empty());
        EXPECT_EQ(probe.events[0], "move 3 1");
        // The state by itself cannot tell the cases apart: when the turn passes, the computers
        // finish theirs within the same call and green is to throw again. The second event
        // decides. Either there is none and green is waiting, or it is a throw by colour 3.
        // Calling rfind with position 0 tests for a prefix.
        const bool greenThrowsNext =
            game.ColourToMove == Green && game.TurnPhase == 0 &&
            (probe.events.size() == 1 || probe.events[1].rfind("throw 3 ", 0) == 0);
        EXPECT_EQ(greenThrowsNext, c.again);
        if (c.capture) {
            EXPECT_EQ(game.tools.Pawn(Red, 1).state, Yard);
        } else {
            EXPECT_EQ(game.tools.Pawn(Green, 1).state, Home);
        }
    }
}

TEST_F(HouseRulesGameTest, ThreeSixesEndTheTurnWithoutTheThirdMove) {
    for (const std::string_view rules : {"classic", "three-sixes"}) {
        SCOPED_TRACE(rules);
        game.ResetGame(false);
        Start(rules);
        RigThrows({6, 6, 6});
        probe.events.clear();
        // Two rounds of throw and move fill events 0 to 3, so the third six is event 4. Pawn 1
        // leaves the yard with the first six and walks on with the second.
        for (int press = 0; press < 2; ++press) {
            game.ImageClick();
            ASSERT_EQ(game.TurnPhase, 1);
            game.PawnMouseDown(1, true);
        }
        game.ImageClick();
        ASSERT_GE(probe.events.size(), 5u);
        EXPECT_EQ(probe.events[4], "throw 3 6");
        if (rules == "classic") {
            EXPECT_EQ(game.ColourToMove, Green);
            EXPECT_EQ(game.TurnPhase, 1);
        } else {
            // The turn went on to the computers, and the human's next throw starts a new count.
            ASSERT_GE(probe.events.size(), 6u);
            // The throw after the third six belongs to another colour, and there is no move by
            // green in between.
            EXPECT_NE(probe.events[5].rfind("throw 3 ", 0), 0u);
            EXPECT_EQ(game.ColourToMove, Green);
            EXPECT_EQ(game.TurnPhase, 0);
            EXPECT_EQ(game.SixesInRow, 0);
        }
    }
}

TEST_F(HouseRulesGameTest, AQuickGameShowsTheFirstPawnsOnTheBoard) {
    Start("quick");
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        EXPECT_EQ(game.tools.Pawn(colour, 1).state, Track) << colour;
    }
    // The entry reads as green pawn 1 in state 1, the track, on square 1, which is the start
    // square for a human on green.
    EXPECT_EQ(view.Lines("DrawPawn 3/1").back(), "DrawPawn 3/1 1:1 rest");
}

TEST_F(HouseRulesGameTest, RulesChosenDuringAGameHoldFromTheNextOne) {
    Start("walls");
    // The new choice is only kept for later: the table still has walls here, and changes once the
    // game is reset and a colour is picked again.
    game.SetHouseRules(Rules("quick"));
    EXPECT_EQ(game.tools.Rules, Rules("walls"));
    game.ResetGame(false);
    PickColour(Green);
    EXPECT_EQ(game.tools.Rules, Rules("quick"));
}

} // namespace
} // namespace pulograd

namespace pulograd {
namespace {

// Every level, and the hint that asks "Силен", chooses among the moves the rules allow: a wall
// takes out of the choice the pawn that would hit beyond it, which the normal level picks by the
// classic rules.
TEST_F(HouseRulesGameTest, EveryLevelAndTheHintPickOnlyAPawnTheRulesLetMove) {
    // Green 2 would go from 20 to 24 and hit yellow 3, but the blue pair on 22 stands in between.
    // Green 1 (46 to 50) and green 3 (30 to 34) are free, so there is still a real choice, without
    // which no hint would be shown.
    Start("walls");
    Put(Yellow, 1, Track, 48);
    Put(Green, 1, Track, 46);
    Put(Green, 2, Track, 20);
    Put(Green, 3, Track, 30);
    Put(Blue, 1, Track, 22);
    Put(Blue, 2, Track, 22);
    Put(Yellow, 3, Track, 24);
    SetMove(Green, 4);
    // A copy of the same position under classic rules. It confirms that the normal level does
    // prefer pawn 2 there, so leaving it out later is the work of the wall.
    Tools classic = game.tools;
    classic.Rules = HouseRules{};
    ASSERT_EQ(MakeComputerPlayer(ComputerLevel::Normal)->ChoosePawn(classic, Green, 4), 2);
    ASSERT_FALSE(CanMove(game.tools, game.tools.Pawn(Green, 2), 4));
    for (const ComputerLevel level :
         {ComputerLevel::Easy, ComputerLevel::Normal, ComputerLevel::Strong}) {
        SCOPED_TRACE(static_cast<int>(level));
        const std::int32_t pick = MakeComputerPlayer(level)->ChoosePawn(game.tools, Green, 4);
        // The number has to be a real pawn before it is used to look one up on the next line.
        ASSERT_GE(pick, 1);
        EXPECT_TRUE(CanMove(game.tools, game.tools.Pawn(Green, pick), 4)) << pick;
    }
    game.miHintClick();
    const std::vector<std::string> hints = view.Lines("ShowHint");
    ASSERT_EQ(hints.size(), 1u);
    // Hints are logged as colour/number, so 3/2 would be the blocked pawn.
    EXPECT_NE(hints[0], "ShowHint 3/2");
}

} // namespace
} // namespace pulograd

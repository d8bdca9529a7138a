#include "game/gamesnapshot.h"
#include "players/computerplayer.h"
#include "tests/support/gamefixture.h"

#include <functional>
#include <map>

namespace pulograd::testing {
namespace {

class PeopleTest : public GameFixture {
  protected:
    // Starts a game with these colours people, by a press in the first one's corner.
    void StartPeople(PeopleColours people, PlayerColour first, std::int32_t players = 4) {
        game.SetPeopleChoice(people);
        PickColour(first, players);
    }

    // Throws for the person whose turn it is, by a click on the board.
    void Throw(const std::vector<std::int32_t>& values) {
        RigThrows(values);
        game.ImageClick();
    }
};

constexpr PeopleColours RedAndGreen = ColourBit(Red) | ColourBit(Green);

TEST_F(PeopleTest, AGameOfSeveralStartsOnlyOnAPersonsCornerAndSeatsEveryPerson) {
    struct Case {
        PeopleColours people;
        PlayerColour pressed;
        std::int32_t checkedPlayers;
        bool starts;
        std::int32_t players;
    };
    const Case cases[] = {
        // A computer's corner starts nothing.
        {RedAndGreen, Yellow, 4, false, 0},
        // Red and green are partners: a game of two seats both.
        {RedAndGreen, Green, 2, true, 2},
        // Red's game of three holds yellow, the colour after it; yellow's would not hold red.
        {ColourBit(Red) | ColourBit(Yellow), Red, 2, true, 3},
        {ColourBit(Red) | ColourBit(Yellow), Yellow, 2, true, 4},
        // One person chosen is the game of one: any corner, as ever.
        {ColourBit(Blue), Yellow, 2, true, 2},
    };
    for (const Case& c : cases) {
        game.ResetGame(false);
        StartPeople(c.people, c.pressed, c.checkedPlayers);
        const bool several = PeopleCount(c.people) >= 2;
        if (!c.starts) {
            EXPECT_EQ(game.ColourToMove, NoColour);
            EXPECT_EQ(window.status, "Избери цвета на човек!");
            continue;
        }
        EXPECT_EQ(game.ColourToMove, c.pressed);
        EXPECT_EQ(game.HumanColour, c.pressed);
        EXPECT_EQ(game.People, several ? c.people : 0);
        EXPECT_EQ(game.PlayerCount, c.players);
        EXPECT_EQ(window.checkedPlayers, c.players);
        EXPECT_EQ(game.BoardRotation, BoardRotationFor(c.pressed));
        for (PlayerColour colour = Red; colour <= Blue; ++colour) {
            const bool person = colour == c.pressed || (several && HoldsColour(c.people, colour));
            EXPECT_EQ(game.WhoPicks(colour),
                      person ? SeatHolder::PersonHere : SeatHolder::Computer);
            if (person) {
                EXPECT_EQ(game.tools.Status(colour), 0) << "colour " << colour;
            }
        }
    }
}

TEST_F(PeopleTest, EachPersonIsCalledByNameAndMovesOnlyAtTheirTurn) {
    game.SetPersonName(Red, "Мария");
    StartPeople(RedAndGreen, Green);
    EXPECT_EQ(window.status, "Зелен, хвърляй!");
    ASSERT_EQ(game.ColourToMove, Green);
    // Green throws a 6, enters pawn 1; then a 2 it walks; blue throws a 2 and cannot move, red
    // comes up.
    Throw({6});
    EXPECT_EQ(window.status, "Зелен, мести!");
    EXPECT_EQ(game.InputColour(), Green);
    // A press on red's pawn is not green's move.
    game.PawnMouseDown(Red, 1, true);
    EXPECT_EQ(game.tools.Pawn(Red, 1).state, Yard);
    EXPECT_EQ(game.tools.Pawn(Green, 1).state, Yard);
    game.PawnMouseDown(Green, 1, true);
    ASSERT_EQ(game.tools.Pawn(Green, 1).state, Track);
    Throw({2, 2});
    game.PawnMouseDown(Green, 1, true);
    ASSERT_EQ(game.ColourToMove, Red);
    EXPECT_EQ(game.TurnPhase, 0);
    EXPECT_EQ(window.status, "Мария, хвърляй!");
    EXPECT_EQ(game.InputColour(), Red);
    EXPECT_TRUE(window.reminderRunning);
    // Red's turn builds its own record to save.
    EXPECT_TRUE(game.SaveApplies());
    EXPECT_EQ(game.CurrentSnapshot.PersonToMove(), Red);
    EXPECT_EQ(game.CurrentSnapshot.People(), RedAndGreen);
    Throw({6});
    EXPECT_EQ(window.status, "Мария, мести!");
    // Green's pawns take no press, nor the pointer, on red's turn.
    game.PawnMouseDown(Green, 1, true);
    game.HoverPawn(Green, 1);
    EXPECT_EQ(game.tools.Pawn(Green, 1).square, 3);
    game.SpacePressed();
    EXPECT_EQ(game.tools.Pawn(Red, 1).state, Track);
}

TEST_F(PeopleTest, TheMarksTheHintAndTheChimeServeWhoeverIsToAct) {
    StartPeople(RedAndGreen, Green);
    // Red, the second person, must move a 4 with pawns on 10 and 20; green's pawn waits.
    Put(Red, 1, Track, 10);
    Put(Red, 2, Track, 20);
    Put(Green, 1, Track, 5);
    SetMove(Red, 4);
    game.RefreshMoveMarks();
    EXPECT_EQ(view.marks.colour, Red);
    EXPECT_TRUE(view.marks.movable[1] && view.marks.movable[2]);
    EXPECT_EQ(game.SelectedPawn(), 1);
    game.SelectNextPawn(1);
    EXPECT_EQ(game.SelectedPawn(), 2);
    // Green's pawn under the pointer selects nothing of red's.
    game.HoverPawn(Green, 1);
    game.HoverPawn(Red, 1);
    EXPECT_EQ(game.SelectedPawn(), 1);
    game.miHintClick();
    const std::vector<std::string> hints = view.Lines("ShowHint");
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].substr(0, 11), "ShowHint 1/");
    // The reminder chimes for red while it keeps the game waiting.
    game.RestartReminder();
    window.clock += Reminder::FirstAfter + 100;
    game.tDelayTimer();
    EXPECT_EQ(view.Lines("PlayCue 4").size(), 1u);
}

TEST_F(PeopleTest, UndoTakesBackTheLatestPersonsLatestThrow) {
    StartPeople(RedAndGreen, Green);
    Throw({6});
    game.PawnMouseDown(Green, 1, true);
    // Green walks 2, blue cannot move, red throws a 6.
    Throw({2, 2, 6});
    game.PawnMouseDown(Green, 1, true);
    ASSERT_EQ(game.ColourToMove, Red);
    Throw({6});
    ASSERT_EQ(game.TurnPhase, 1);
    game.PawnMouseDown(Red, 1, true);
    ASSERT_EQ(game.tools.Pawn(Red, 1).state, Track);
    ASSERT_EQ(game.ColourToMove, Red);
    ASSERT_TRUE(game.UndoApplies());
    game.Undo();
    // Back to red's six, red's move due again, green's walk kept.
    EXPECT_EQ(game.ColourToMove, Red);
    EXPECT_EQ(game.TurnPhase, 1);
    EXPECT_EQ(game.DieValue, 6);
    EXPECT_EQ(game.tools.Pawn(Red, 1).state, Yard);
    EXPECT_EQ(game.tools.Pawn(Green, 1).square, 3);
    EXPECT_EQ(game.People, RedAndGreen);
    EXPECT_EQ(game.HumanColour, Green);
    EXPECT_EQ(game.BoardRotation, BoardRotationFor(Green));
    EXPECT_EQ(window.status, "Червен, мести!");
}

TEST_F(PeopleTest, ARecordKeepsThePeopleAndWhoseTurnItIsInTheByteAfterThePhase) {
    StartPeople(RedAndGreen, Green);
    game.PutColourToMove(Red);
    GameSnapshot record;
    game.BuildSnapshot(record, 0);
    EXPECT_EQ(record.bytes[441], 0x05 | (0 << 4));
    EXPECT_EQ(record.PersonToMove(), Red);
    EXPECT_EQ(record.HumanColour(), Green);
    for (std::size_t offset = 442; offset < 448; ++offset) {
        EXPECT_EQ(record.bytes[offset], 0);
    }
    ASSERT_TRUE(IsValidSnapshot(record));

    // Loaded into a game of one, the record brings the people back, red to throw, the board
    // turned for green.
    game.ResetGame(false);
    game.SetPeopleChoice(0);
    game.Load(record);
    EXPECT_EQ(game.People, RedAndGreen);
    EXPECT_EQ(game.ColourToMove, Red);
    EXPECT_EQ(game.HumanColour, Green);
    EXPECT_EQ(game.BoardRotation, BoardRotationFor(Green));
    EXPECT_EQ(window.status, "Червен, хвърляй!");

    // A record of one person keeps the byte 0, and loading it ends the game of several.
    game.ResetGame(false);
    PickColour(Blue);
    GameSnapshot single;
    game.BuildSnapshot(single, 0);
    EXPECT_EQ(single.bytes[441], 0);
    game.Load(record);
    game.Load(single);
    EXPECT_EQ(game.People, 0);
    EXPECT_EQ(game.ColourToMove, Blue);
    EXPECT_EQ(window.status, "Хвърляй!");
}

TEST_F(PeopleTest, ThePeoplesByteIsCheckedLikeEveryOtherField) {
    // Green's game of three: green, red and blue play, yellow does not.
    PickColour(Green, 3);
    GameSnapshot valid;
    game.BuildSnapshot(valid, 0);
    ASSERT_TRUE(IsValidSnapshot(valid));
    const auto flags = [](std::uint8_t value) {
        return [value](GameSnapshot& r) { r.bytes[441] = value; };
    };
    struct Case {
        const char* what;
        std::function<void(GameSnapshot&)> change;
        bool valid;
    };
    const Case cases[] = {
        {"one person", flags(0), true},
        {"green and red, red to move", flags(0x05 | 0x00), true},
        {"green and blue, green to move", flags(0x0C | 0x20), true},
        {"green alone", flags(0x04 | 0x20), false},
        {"red and blue without green", flags(0x09), false},
        {"yellow, who does not play", flags(0x06 | 0x20), false},
        {"blue to move, not a person", flags(0x05 | 0x30), false},
        {"a bit beyond the colour to move", flags(0x45), false},
        {"the top bit", flags(0x85), false},
        {"red to move but finished",
         [](GameSnapshot& r) {
             r.bytes[441] = 0x05;
             r.SetColourStatus(Red, 1);
         },
         false},
        {"green finished, red to move",
         [](GameSnapshot& r) {
             r.bytes[441] = 0x05;
             r.SetColourStatus(Green, 1);
         },
         true},
    };
    for (const Case& c : cases) {
        GameSnapshot record = valid;
        c.change(record);
        EXPECT_EQ(IsValidSnapshot(record), c.valid) << c.what;
    }
}

TEST_F(PeopleTest, AFinishedPersonIsPassedOverUntilEveryPersonHasFinished) {
    StartPeople(RedAndGreen, Green);
    game.PutStanding(Green, 1);
    // Green has finished: blue throws, then red, a person still playing.
    game.PutPhase(0);
    RigThrows({2, 2});
    game.GiveTurn(Blue);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"throw 4 2"}));
    EXPECT_EQ(game.ColourToMove, Red);
    EXPECT_FALSE(game.GameOver);
    // Red throws nothing useful; blue, yellow come and the round passes green by.
    probe.events.clear();
    Throw({2, 2, 2, 2});
    EXPECT_EQ(probe.events, (std::vector<std::string>{"throw 1 2", "throw 2 2", "throw 4 2"}));
    EXPECT_EQ(game.ColourToMove, Red);
}

TEST_F(PeopleTest, AWholeGameOfTwoPeopleAndTwoComputersRunsToItsEnd) {
    game.SetPersonName(Red, "Мария");
    game.SetPersonName(Green, "Иван");
    StartPeople(RedAndGreen, Red);
    std::map<PlayerColour, std::int32_t> presses;
    std::int32_t steps = 0;
    while (!game.GameOver && steps++ < 20000) {
        const PlayerColour colour = game.ColourToMove;
        ASSERT_TRUE(colour == Red || colour == Green) << "the chain waits for colour " << colour;
        ASSERT_EQ(game.tools.Status(colour), 0);
        const std::string name = colour == Red ? "Мария" : "Иван";
        if (game.TurnPhase == 0) {
            ASSERT_EQ(window.status, name + ", хвърляй!");
            game.SpacePressed();
            continue;
        }
        ASSERT_EQ(game.TurnPhase, 1);
        ASSERT_EQ(window.status, name + ", мести!");
        const std::int32_t pawn = ChooseComputerPawn(game.tools, colour, game.DieValue);
        ASSERT_TRUE(game.MayPick(pawn));
        // The other person's press on the same pawn number moves nothing.
        const Tools before = game.tools;
        game.PawnMouseDown(colour == Red ? Green : Red, pawn, true);
        ASSERT_EQ(game.tools.Pawns, before.Pawns);
        game.PawnMouseDown(colour, pawn, true);
        ++presses[colour];
    }
    ASSERT_TRUE(game.GameOver);
    EXPECT_GT(presses[Red], 0);
    EXPECT_GT(presses[Green], 0);
    // The game ends when both people have finished, or only one colour is left playing.
    std::int32_t playing = 0;
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        playing += game.tools.Status(colour) == 0;
    }
    const bool peopleDone = game.tools.Status(Red) > 0 && game.tools.Status(Green) > 0;
    EXPECT_TRUE(peopleDone || playing == 1);
    // Every move of a person's colour came from that person's press.
    std::map<PlayerColour, std::int32_t> moves;
    for (const std::string& event : probe.events) {
        if (event.rfind("move ", 0) == 0) {
            ++moves[event[5] - '0'];
        }
    }
    EXPECT_EQ(moves[Red], presses[Red]);
    EXPECT_EQ(moves[Green], presses[Green]);
    EXPECT_GT(moves[Yellow] + moves[Blue], 0);
}

} // namespace
} // namespace pulograd::testing

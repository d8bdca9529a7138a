/*
 * Checks the 448-byte record that holds a saved game: how a running game is written into it, which
 * records are accepted, and how one is taken up again. The layout tests read raw bytes at fixed
 * offsets, so they do not depend on the accessors that the other tests use. The validation tests
 * start from a record the game built itself and change it a little for each case. The resume tests
 * build a record, often reset or play on, then apply it and compare the game's state with what the
 * recorded view, window and probe saw. Expected values follow the colour numbers red 1, yellow 2,
 * green 3 and blue 4.
 */
#include "game/gamesnapshot.h"
#include "tests/support/gamefixture.h"

#include <algorithm>
#include <functional>

namespace pulograd::testing {
namespace {

using SnapshotTest = GameFixture;

TEST(SnapshotLayoutTest, TheSignatureIsSeventyTwoWindows1251Characters) {
    const auto signature = SnapshotSignature();
    // One length byte comes before the 72 characters, so character n sits at index n and the whole
    // signature takes 73 bytes.
    ASSERT_EQ(signature.size(), 73u);
    EXPECT_EQ(signature[0], 72);
    // "Пулоград:" in Windows-1251.
    const std::uint8_t start[] = {0xCF, 0xF3, 0xEB, 0xEE, 0xE3, 0xF0, 0xE0, 0xE4, ':'};
    // The comparison starts at index 1 to step over the length byte.
    EXPECT_TRUE(std::equal(std::begin(start), std::end(start), signature.begin() + 1));
    // "... версия 1.01"
    EXPECT_EQ(signature[72], '1');
    // The version text ends at character 72, so its four characters "1.01" take up indexes 69 to
    // 72.
    EXPECT_EQ(signature[69], '1');
    EXPECT_EQ(signature[70], '.');
}

// The bytes of the record from an offset on, as a file holds them.
std::vector<std::uint8_t> BytesAt(const GameSnapshot& record, std::size_t offset,
                                  std::size_t count = 4) {
    // The range is half-open, and offset plus count must stay within the 448 bytes of the record,
    // as nothing here checks it. The casts are there because iterator arithmetic takes a signed
    // distance.
    return {record.bytes.begin() + static_cast<std::ptrdiff_t>(offset),
            record.bytes.begin() + static_cast<std::ptrdiff_t>(offset + count)};
}

using Bytes = std::vector<std::uint8_t>;

TEST_F(SnapshotTest, BuildWritesEveryFieldAtItsOffset) {
    // The setup gives neighbouring fields different values where it can: 3 players, human colour
    // 2, die face 5, die owner 1, phase 1. Two swapped fields would then show up as a mismatch.
    PickColour(Yellow, 3);
    Put(Yellow, 2, Track, 17);
    Put(Red, 4, Home, 3);
    game.PutStanding(Blue, 2);
    game.PutDieFace(5, Red);
    GameSnapshot record;
    game.BuildSnapshot(record, 1);

    // Every integer little-endian, lowest byte first, read here byte by byte.
    EXPECT_EQ(record.bytes[0], 72);
    EXPECT_EQ(BytesAt(record, 88), (Bytes{3, 0, 0, 0}));
    EXPECT_EQ(BytesAt(record, 92), (Bytes{2, 0, 0, 0}));
    EXPECT_EQ(BytesAt(record, 96), (Bytes{5, 0, 0, 0}));
    EXPECT_EQ(BytesAt(record, 100), (Bytes{1, 0, 0, 0}));
    EXPECT_EQ(record.bytes[440], 1);
    // The window's date, 46371.5 days, as a little-endian IEEE 754 double.
    EXPECT_EQ(BytesAt(record, 80, 8), (Bytes{0x00, 0x00, 0x00, 0x00, 0x70, 0xA4, 0xE6, 0x40}));
    // Yellow pawn 2 is record 5 (104 + 5 * 20): track, square 17, yellow, number 2.
    EXPECT_EQ(BytesAt(record, 104 + 5 * 20 + 4, 16),
              (Bytes{1, 0, 0, 0, 17, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0}));
    // Red pawn 4 is record 3: home, slot 3, red, number 4.
    EXPECT_EQ(BytesAt(record, 104 + 3 * 20 + 4, 16),
              (Bytes{3, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0}));
    // Sprite fields are never written as anything but 0.
    for (std::size_t index = 0; index < 16; ++index) {
        // The pawns on the board must have real sprites here; if they were 0 as well, the zeros in
        // the record would prove nothing.
        EXPECT_NE(game.tools.Pawns[index].sprite, 0);
        EXPECT_EQ(BytesAt(record, 104 + index * 20), (Bytes{0, 0, 0, 0}));
    }
    // Yellow, its partner blue and the next colour, green, play, blue in second place; red does
    // not.
    EXPECT_EQ(BytesAt(record, 424, 16),
              (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}));
    // The gaps stay zero.
    for (std::size_t offset = 73; offset < 80; ++offset) {
        // Bytes 73 and 74 belong to this gap but carry the house rules and the count of sixes.
        // They are 0 here because the game is classic and no sixes are counted.
        EXPECT_EQ(record.bytes[offset], 0);
    }
    // The phase byte at 440 is the last one in use; these seven fill the record up to 448 bytes.
    for (std::size_t offset = 441; offset < 448; ++offset) {
        EXPECT_EQ(record.bytes[offset], 0);
    }
    // The program's own reader agrees.
    EXPECT_EQ(record.PlayerCount(), 3);
    // Red takes no part in yellow's game of three, and -1 marks a colour that is out. The raw
    // bytes at 424 show the same value as four times 0xFF.
    EXPECT_EQ(record.ColourStatus(Red), -1);
    EXPECT_EQ(record.DateTime(), window.dateTime);
    EXPECT_TRUE(IsValidSnapshot(record));
}

// Each case breaks or bends one thing in an accepted record. The accepted cases matter as much as
// the refused ones, because they fix the exact limits: track squares up to 56, home slots up to 4,
// standings up to 3.
TEST_F(SnapshotTest, ValidationRejectsEveryValueThatCouldLeadOutsideATable) {
    PickColour(Green);
    GameSnapshot valid;
    game.BuildSnapshot(valid, 0);
    ASSERT_TRUE(IsValidSnapshot(valid));

    // Gives the offset of one of a pawn's five integers: 0 sprite, 1 state, 2 square, 3 colour, 4
    // number. For example, pawnField(6, 3) is 104 + 120 + 12 = 236, the colour of yellow pawn 3.
    const auto pawnField = [](std::size_t index, std::size_t field) {
        return 104 + index * 20 + field * 4;
    };
    struct Case {
        const char* what;
        // A std::function can hold both the lambdas that capture nothing and those that capture
        // pawnField.
        std::function<void(GameSnapshot&)> change;
        bool valid;
    };
    const Case cases[] = {
        {"length byte 71", [](GameSnapshot& r) { r.bytes[0] = 71; }, false},
        {"empty record", [](GameSnapshot& r) { r.bytes[0] = 0; }, false},
        {"one letter off", [](GameSnapshot& r) { r.bytes[5] ^= 1; }, false},
        {"last letter off", [](GameSnapshot& r) { r.bytes[72] = '2'; }, false},
        {"players 1", [](GameSnapshot& r) { r.WriteInt32(88, 1); }, false},
        {"players 5", [](GameSnapshot& r) { r.WriteInt32(88, 5); }, false},
        {"players 2, yellow and blue out",
         [](GameSnapshot& r) {
             r.WriteInt32(88, 2);
             // Offsets 428 and 436 are the standings of yellow and blue. They have to go out
             // together with the change to two players, or the count and the standings would
             // contradict each other.
             r.WriteInt32(428, -1);
             r.WriteInt32(436, -1);
         },
         true},
        {"human 0", [](GameSnapshot& r) { r.WriteInt32(92, 0); }, false},
        {"human 5", [](GameSnapshot& r) { r.WriteInt32(92, 5); }, false},
        {"die face 7", [](GameSnapshot& r) { r.WriteInt32(96, 7); }, false},
        {"die face -1", [](GameSnapshot& r) { r.WriteInt32(96, -1); }, false},
        {"die face 0", [](GameSnapshot& r) { r.WriteInt32(96, 0); }, true},
        {"die owner 5", [](GameSnapshot& r) { r.WriteInt32(100, 5); }, false},
        {"die owner -1", [](GameSnapshot& r) { r.WriteInt32(100, -1); }, false},
        {"pawn of another colour", [&](GameSnapshot& r) { r.WriteInt32(pawnField(6, 3), Red); },
         false},
        {"pawn of another number", [&](GameSnapshot& r) { r.WriteInt32(pawnField(6, 4), 1); },
         false},
        {"track square 0",
         [&](GameSnapshot& r) {
             // The allowed range of the square depends on the state, so the state is written along
             // with the square. Pawn index 0 is red pawn 1.
             r.WriteInt32(pawnField(0, 1), Track);
             r.WriteInt32(pawnField(0, 2), 0);
         },
         false},
        {"track square 57",
         [&](GameSnapshot& r) {
             r.WriteInt32(pawnField(0, 1), Track);
             r.WriteInt32(pawnField(0, 2), 57);
         },
         false},
        {"track square 56",
         [&](GameSnapshot& r) {
             r.WriteInt32(pawnField(0, 1), Track);
             r.WriteInt32(pawnField(0, 2), 56);
         },
         true},
        {"home-row square 6",
         [&](GameSnapshot& r) {
             // Home-row squares have a shorter range than the track: both 6 and 0 are refused
             // here.
             r.WriteInt32(pawnField(1, 1), HomeRow);
             r.WriteInt32(pawnField(1, 2), 6);
         },
         false},
        {"home-row square 0",
         [&](GameSnapshot& r) {
             r.WriteInt32(pawnField(1, 1), HomeRow);
             r.WriteInt32(pawnField(1, 2), 0);
         },
         false},
        {"home slot 5",
         [&](GameSnapshot& r) {
             r.WriteInt32(pawnField(2, 1), Home);
             r.WriteInt32(pawnField(2, 2), 5);
         },
         false},
        {"home slot 4",
         [&](GameSnapshot& r) {
             r.WriteInt32(pawnField(2, 1), Home);
             r.WriteInt32(pawnField(2, 2), 4);
         },
         true},
        {"unknown state with any square",
         [&](GameSnapshot& r) {
             // With a state that is none of the known ones, the square is not checked against a
             // range, so even 1000 is accepted.
             r.WriteInt32(pawnField(3, 1), 9);
             r.WriteInt32(pawnField(3, 2), 1000);
         },
         true},
        {"a sprite address", [&](GameSnapshot& r) { r.WriteInt32(pawnField(3, 0), 0x1234); }, true},
        {"standing -2", [](GameSnapshot& r) { r.WriteInt32(424, -2); }, false},
        {"standing 4", [](GameSnapshot& r) { r.WriteInt32(428, 4); }, false},
        {"standing 3", [](GameSnapshot& r) { r.WriteInt32(428, 3); }, true},
        {"phase byte 7 after a throw",
         [](GameSnapshot& r) {
             // A phase byte other than 0 counts as thrown, not just 1. The die face is set as well
             // because a thrown phase without a die is refused, as the next test shows.
             r.bytes[440] = 7;
             r.WriteInt32(96, 4);
         },
         true},
        {"gap bytes set", [](GameSnapshot& r) { r.bytes[75] = r.bytes[445] = 0xFF; }, true},
    };
    for (const Case& c : cases) {
        // Every case gets a fresh copy, so one change cannot carry over into the next.
        GameSnapshot record = valid;
        c.change(record);
        EXPECT_EQ(IsValidSnapshot(record), c.valid) << c.what;
    }
}

// The values in these records are each within range; what is tested is whether they fit together.
// A phase after the throw needs a die face, and the colours in the game must be the ones that
// follow from the human colour and the number of players.
TEST_F(SnapshotTest, ValidationRefusesRecordsThatWouldLeaveABrokenGame) {
    // Green's game of three: green, its partner red and the next colour, blue, play.
    PickColour(Green, 3);
    game.PutDieFace(4, Green);
    GameSnapshot valid;
    game.BuildSnapshot(valid, 1);
    ASSERT_TRUE(IsValidSnapshot(valid));

    const auto standings = [](std::int32_t red, std::int32_t yellow, std::int32_t green,
                              std::int32_t blue) {
        // The inner lambda captures the four numbers by value, since it runs long after this call
        // has ended. A standing of -1 means out, 0 still playing, and 1 to 3 the place taken.
        return [=](GameSnapshot& r) {
            r.SetColourStatus(Red, red);
            r.SetColourStatus(Yellow, yellow);
            r.SetColourStatus(Green, green);
            r.SetColourStatus(Blue, blue);
        };
    };
    struct Case {
        const char* what;
        std::function<void(GameSnapshot&)> change;
        bool valid;
    };
    const Case cases[] = {
        {"thrown without a die", [](GameSnapshot& r) { r.SetDieFace(0); }, false},
        {"thrown, phase byte 7, without a die",
         [](GameSnapshot& r) {
             r.SetDieFace(0);
             r.SetPhase(7);
         },
         false},
        {"to throw without a die",
         [](GameSnapshot& r) {
             // The same missing die is accepted before the throw, because phase 0 does not need a
             // face.
             r.SetDieFace(0);
             r.SetPhase(0);
         },
         true},
        {"finished colours", standings(1, -1, 0, 2), true},
        {"the human's own colour out of the game", standings(0, -1, -1, 0), false},
        {"every colour playing in a game of three", standings(0, 0, 0, 0), false},
        {"the wrong third colour", standings(0, 0, 0, -1), false},
        {"the partner out of the game", standings(-1, 0, 0, 0), false},
        {"two players, four colours playing",
         [&](GameSnapshot& r) {
             r.SetPlayerCount(2);
             // The helper returns a change, which is applied on the spot with the trailing (r),
             // after the player count has been set.
             standings(0, 0, 0, 0)(r);
         },
         false},
        {"two players, green and red",
         [&](GameSnapshot& r) {
             r.SetPlayerCount(2);
             // With two players, the human's partner is the only opponent: green plays red, while
             // yellow and blue stay out.
             standings(0, -1, 0, -1)(r);
         },
         true},
        {"four players, one colour out",
         [&](GameSnapshot& r) {
             r.SetPlayerCount(4);
             standings(0, 0, 0, -1)(r);
         },
         false},
        {"four players, all in",
         [&](GameSnapshot& r) {
             r.SetPlayerCount(4);
             // In a game of four no colour may be -1, but places already taken, such as yellow's 3
             // and blue's 1, are fine.
             standings(0, 3, 0, 1)(r);
         },
         true},
        {"another human colour, the same standings", [](GameSnapshot& r) { r.SetHumanColour(Red); },
         false},
        {"blue as the human, green's standings", [](GameSnapshot& r) { r.SetHumanColour(Blue); },
         false},
    };
    // The standings of green's game have yellow out. Red as the human would need yellow as the
    // third colour, and blue would need it as the partner, so both changes of the human colour are
    // refused.
    for (const Case& c : cases) {
        GameSnapshot record = valid;
        c.change(record);
        EXPECT_EQ(IsValidSnapshot(record), c.valid) << c.what;
    }
}

// Reading looks at the length only. A buffer filled with 0x11 is taken although its first byte is
// not 72, so a successful read says nothing about whether the record is valid; that is left to
// IsValidSnapshot.
TEST(SnapshotReadTest, TakesTheFirst448BytesAndRefusesFewer) {
    std::vector<std::uint8_t> data(449, 0x11);
    GameSnapshot record;
    EXPECT_TRUE(ReadSnapshot(data, record));
    EXPECT_EQ(record.bytes[447], 0x11);
    data.resize(447);
    EXPECT_FALSE(ReadSnapshot(data, record));
}

TEST_F(SnapshotTest, AThrowPromptRecordResumesWithTheHumanToThrow) {
    PickColour(Blue);
    // Red 2 and red 3 share square 30, which gives the stack needed further down. The die belongs
    // to red although blue is to throw, so owner and colour to move can be told apart.
    Put(Blue, 1, Track, 5);
    Put(Red, 2, Track, 30);
    Put(Red, 3, Track, 30);
    game.PutDieFace(4, Red);
    GameSnapshot record;
    game.BuildSnapshot(record, 0);

    // The reset leaves the game without a picked colour, and clearing the log drops the drawing
    // done during setup, so the lines counted below come from ApplySnapshot alone.
    game.ResetGame(false);
    view.log.clear();
    window.checkedPlayers = 4;
    game.ApplySnapshot(record);
    // Applied before a colour was picked: the board turns for the stored colour.
    EXPECT_EQ(view.Lines("AnimateBoardTurn"), std::vector<std::string>{"AnimateBoardTurn 270"});
    EXPECT_EQ(game.ColourToMove, Blue);
    EXPECT_EQ(game.TurnPhase, 0);
    EXPECT_EQ(window.status, "Хвърляй!");
    EXPECT_FALSE(window.colourLabelVisible);
    EXPECT_EQ(game.tools.Pawn(Red, 3).square, 30);
    EXPECT_EQ(game.tools.Pawn(Blue, 1).state, Track);
    // The die is drawn anew with the stored face at its owner's spot.
    const std::vector<std::string> die = view.Lines("DrawDie");
    ASSERT_EQ(die.size(), 1u);
    EXPECT_EQ(die[0].substr(0, 10), "DrawDie 4 ");
    EXPECT_EQ(die[0].back(), '1');
    // Pawns are placed at rest, stacks included.
    EXPECT_EQ(view.Lines("DrawPawn 1/3"), std::vector<std::string>{"DrawPawn 1/3 1:30 rest"});
    // The record built anew at the prompt is the one applied, to the byte.
    EXPECT_EQ(game.CurrentSnapshot, record);
}

TEST_F(SnapshotTest, AResumedGameShowsThePlacesOfTheColoursThatFinished) {
    // Blue's game, in which red finished first and yellow second.
    PickColour(Blue);
    PutAllHome(Red);
    PutAllHome(Yellow);
    game.PutStanding(Red, 1);
    game.PutStanding(Yellow, 2);
    GameSnapshot record;
    game.BuildSnapshot(record, 0);

    // The second pass goes on with the game that the first one left, so it applies the record
    // while a game is running. The board turn is expected again even though blue is already the
    // human colour.
    for (const bool duringAGame : {false, true}) {
        SCOPED_TRACE(duringAGame ? "during a game" : "before a colour was picked");
        if (!duringAGame) {
            game.ResetGame(false);
        }
        view.log.clear();
        const std::int64_t before = window.clock;
        game.ApplySnapshot(record);
        EXPECT_EQ(view.Lines("ShowPlaceNumber"),
                  (std::vector<std::string>{"ShowPlaceNumber 1 1", "ShowPlaceNumber 2 2"}));
        // Shown on the turned board, at once.
        const auto turn = std::find(view.log.begin(), view.log.end(), "AnimateBoardTurn 270");
        const auto first = std::find(view.log.begin(), view.log.end(), "ShowPlaceNumber 1 1");
        EXPECT_LT(turn, first);
        // The clock must not move, which shows that the places appear without a timed animation.
        EXPECT_EQ(window.clock, before);
        EXPECT_EQ(game.ColourToMove, Blue);
    }
}

TEST_F(SnapshotTest, ARecordWithoutADieShowsNone) {
    PickColour(Green);
    GameSnapshot record;
    game.BuildSnapshot(record, 0);
    EXPECT_EQ(record.DieFace(), 0);
    view.log.clear();
    game.ApplySnapshot(record);
    // The sprite for the die is still created once, but with face 0 nothing is drawn on it.
    EXPECT_EQ(view.Lines("NewDieSprite").size(), 1u);
    EXPECT_TRUE(view.Lines("DrawDie").empty());
}

TEST_F(SnapshotTest, ARecordAfterASixWithEveryPawnInTheYardLeavesTheHumanToMove) {
    // With all four pawns in the yard a six is the throw that lets one out, so a move is still due
    // and the turn must not pass on.
    PickColour(Green);
    RigThrows({6});
    game.ImageClick();
    // The record is copied because the game's own UndoSnapshot does not last: applying a record
    // leaves it empty, as checked below.
    const GameSnapshot afterThrow = game.UndoSnapshot;
    ASSERT_EQ(afterThrow.Phase(), 1);
    game.PawnMouseDown(1, true);
    // The move just made has already filled this; without the reset the final check could pass on
    // the old value.
    probe.settled.reset();

    game.ApplySnapshot(afterThrow);
    EXPECT_EQ(game.TurnPhase, 1);
    EXPECT_EQ(game.DieValue, 6);
    EXPECT_EQ(window.status, "Мести!");
    // The position taken up is what a save and the boss key keep; there is nothing to undo.
    EXPECT_EQ(game.CurrentSnapshot.Phase(), 1);
    EXPECT_EQ(game.CurrentSnapshot.DieFace(), 6);
    for (std::size_t index = 0; index < 16; ++index) {
        EXPECT_EQ(game.CurrentSnapshot.Pawn(index), afterThrow.Pawn(index)) << index;
    }
    EXPECT_TRUE(game.UndoSnapshot.Empty());
    game.PawnMouseDown(1, true);
    ASSERT_TRUE(probe.settled);
    EXPECT_EQ(probe.settled->Pawn(Green, 1).state, Track);
}

TEST_F(SnapshotTest, ARecordWhoseThrowCannotBeUsedPassesTheTurnOn) {
    PickColour(Green);
    // A 3 brings no pawn out of the yard, so although the record says thrown, there is nothing to
    // move.
    game.PutDieFace(3, Green);
    GameSnapshot record;
    game.BuildSnapshot(record, 1);
    probe.events.clear();
    game.ApplySnapshot(record);
    ASSERT_FALSE(probe.events.empty());
    EXPECT_EQ(probe.events.front().substr(0, 7), "throw 4");
    // Blue, colour 4, throws first. The computers then play their turns within the same call, so
    // green is to move again by the time it returns.
    EXPECT_EQ(game.ColourToMove, Green);

    // A six that cannot be used gives the human another throw.
    game.PutDieFace(6, game.DieOwner);
    for (std::int32_t number = 1; number <= 4; ++number) {
        Put(Green, number, Home, number);
    }
    // Pawn 4 goes back from its home slot to home-row square 3. Home is three steps away (a pawn
    // on square 4 gets there with a 2), so a six overshoots and no green pawn can use it.
    Put(Green, 4, HomeRow, 3);
    game.BuildSnapshot(record, 1);
    probe.events.clear();
    game.ApplySnapshot(record);
    EXPECT_TRUE(probe.events.empty());
    EXPECT_EQ(game.TurnPhase, 0);
    EXPECT_EQ(window.status, "Хвърляй!");
}

TEST_F(SnapshotTest, AppliedDuringAGameTheRecordsPlayerCountIsChecked) {
    PickColour(Green, 4);
    GameSnapshot record;
    game.BuildSnapshot(record, 0);
    // The standings of yellow and blue change along with the count, leaving green against its
    // partner red.
    record.SetPlayerCount(2);
    record.SetColourStatus(Yellow, -1);
    record.SetColourStatus(Blue, -1);
    game.ApplySnapshot(record);
    EXPECT_EQ(window.checkedPlayers, 2);
    EXPECT_EQ(game.PlayerCount, 2);
    EXPECT_EQ(game.tools.Status(Yellow), -1);
    EXPECT_EQ(game.tools.Status(Red), 0);
    EXPECT_EQ(view.Lines("ResetBoardView").size(), 1u);
}

TEST_F(SnapshotTest, AnotherColoursRecordTurnsTheBoardForThatColour) {
    PickColour(Green);
    GameSnapshot record;
    game.BuildSnapshot(record, 0);
    record.SetHumanColour(Red);
    view.log.clear();
    game.ApplySnapshot(record);
    EXPECT_EQ(game.HumanColour, Red);
    EXPECT_EQ(game.ColourToMove, Red);
    EXPECT_EQ(view.Lines("AnimateBoardTurn"), std::vector<std::string>{"AnimateBoardTurn 180"});
    // Squares are numbered from the human's seat. Once red is the human its start square becomes
    // 1, and its pawns are the ones that can be pressed.
    EXPECT_EQ(game.tools.StartSquare(Red), 1);
    EXPECT_NE(view.Lines("CreatePawnSprite 1/1")[0].find("pressable"), std::string::npos);
}

TEST_F(SnapshotTest, AnImpossiblePlayerCountIsRefusedWithTheMessage) {
    PickColour(Green);
    GameSnapshot record;
    game.BuildSnapshot(record, 0);
    // ApplySnapshot refuses the count itself, without a call to IsValidSnapshot here. The running
    // game must stay as it was: the window still shows four players and green is still to move.
    record.SetPlayerCount(7);
    game.ApplySnapshot(record);
    EXPECT_EQ(window.messages, std::vector<std::string>{"Не мога да разбера какъв е този файл!"});
    EXPECT_EQ(window.checkedPlayers, 4);
    EXPECT_EQ(game.ColourToMove, Green);
}

} // namespace
} // namespace pulograd::testing

namespace pulograd::testing {
namespace {

HouseRules WallsAndThreeSixes() {
    HouseRules rules;
    rules.Set(HouseRule::Walls, true);
    rules.Set(HouseRule::ThreeSixes, true);
    return rules;
}

TEST_F(SnapshotTest, TheHouseRulesAndTheSixesInARowTravelInTheGapAfterTheSignature) {
    // The rules are set before the colour is picked, because a change made during a game waits for
    // the next one.
    game.SetHouseRules(WallsAndThreeSixes());
    PickColour(Green);
    game.SixesInRow = 2;
    GameSnapshot record;
    game.BuildSnapshot(record, 0);
    // Byte 73 holds the rules as bits, 16 for walls plus 2 for three sixes, which makes 18. Byte
    // 74 holds the sixes in a row.
    EXPECT_EQ(BytesAt(record, 73, 2), (Bytes{18, 2}));
    ASSERT_TRUE(IsValidSnapshot(record));

    // Loaded into a game whose player has chosen other rules, the record's hold.
    game.ResetGame(false);
    game.SetHouseRules(HouseRules{});
    game.Load(record);
    EXPECT_EQ(game.tools.Rules, WallsAndThreeSixes());
    EXPECT_EQ(game.SixesInRow, 2);
    EXPECT_EQ(game.CurrentSnapshot, record);
}

TEST_F(SnapshotTest, AnOlderRecordLoadsAsAClassicGame) {
    PickColour(Green);
    GameSnapshot older;
    game.BuildSnapshot(older, 0);
    // Seven zero bytes after the signature read as no rule switched on and no sixes counted, so
    // such a record needs no special treatment.
    ASSERT_EQ(BytesAt(older, 73, 7), Bytes(7, 0));
    game.ResetGame(false);
    game.SetHouseRules(WallsAndThreeSixes());
    game.Load(older);
    EXPECT_TRUE(game.tools.Rules.Classic());
    EXPECT_EQ(game.SixesInRow, 0);
}

TEST_F(SnapshotTest, ValidationRefusesUnknownRuleBitsAndTooManySixes) {
    PickColour(Green);
    GameSnapshot valid;
    game.BuildSnapshot(valid, 0);
    const struct {
        std::size_t offset;
        std::uint8_t value;
        bool valid;
    } cases[] = {
        {73, 63, true},    {73, 1, true}, {73, 64, false}, {73, 128, false},
        {73, 0xFF, false}, {74, 3, true}, {74, 4, false},  {74, 0xFF, false},
    };
    for (const auto& c : cases) {
        GameSnapshot record = valid;
        record.bytes[c.offset] = c.value;
        // The value is widened to int because a std::uint8_t would be streamed as a character.
        EXPECT_EQ(IsValidSnapshot(record), c.valid) << "byte " << c.offset << " = " << int{c.value};
    }
}

} // namespace
} // namespace pulograd::testing

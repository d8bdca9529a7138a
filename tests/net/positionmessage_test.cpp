/*
 * Checks the text message that carries a whole position, by writing positions and reading them
 * back. Some positions are made by hand and compared with their exact bytes; others are gathered
 * by PositionLog while whole games are played on a MemoryTable. Numbers and Join take a message
 * apart and put it together again, so that the refusal test can spoil one field of a good message.
 * The square numbering the messages rely on has its own test, since it must agree however a seat's
 * board is turned.
 */
#include "memorytable.h"
#include "net/protocol/gamereader.h"
#include "net/protocol/positionmessage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pulograd {
namespace {

// Every position a game passes through, in the table's numbering, with the die it was made with.
class PositionLog : public GameObserver {
  public:
    explicit PositionLog(const Game& game) : game_(game) {}
    std::vector<NetworkPosition> positions;

    void MoveSettled() override {
        positions.push_back(TakeNetworkPosition(game_.tools, game_.DieFace, game_.DieOwner));
    }
    // A place changes the standings without a pawn moving, so it is logged as a position of its
    // own.
    void PlaceGiven(PlayerColour, std::int32_t) override { MoveSettled(); }

  private:
    const Game& game_;
};

// The message's fields after "POSITION+", without the ";".
QByteArray Fields(const NetworkPosition& position) {
    // ReadPosition takes the bare fields while WritePosition gives the whole message, so both ends
    // come off.
    return WritePosition(position).sliced(PositionPrefix.size()).chopped(1);
}

std::vector<std::int32_t> Numbers(const NetworkPosition& position) {
    std::vector<std::int32_t> numbers;
    for (const QByteArray& field : Fields(position).split('+')) {
        // toInt gives 0 for text that is no number, so this suits only messages known to be good.
        numbers.push_back(field.toInt());
    }
    return numbers;
}

QByteArray Join(const std::vector<std::int32_t>& numbers) {
    QByteArray fields;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        fields += (i == 0 ? "" : "+") + QByteArray::number(numbers[i]);
    }
    return fields;
}

// A game the host's computer plays alone to its end, every position kept.
std::vector<NetworkPosition> PlayedPositions(std::uint64_t seed, PlayerColour hostColour) {
    testing::MemoryTable table(seed);
    PositionLog log(table.host.game);
    table.host.game.SetObserver(&log);
    table.host.session.ColourClick(1, hostColour);
    table.host.session.NewGameClick();
    // The host's own colour waits for its presses.
    for (int step = 0; step < 5000 && !table.host.game.GameOver; ++step) {
        // With NoColour this presses nothing, and the game has to reach its end without the loop's
        // help. The step limit turns a stalled game into a failed check below instead of a hang.
        table.PressDueMoves();
    }
    EXPECT_TRUE(table.host.game.GameOver);
    return log.positions;
}

TEST(PositionMessageTest, TheStartingPositionHasItsBytes) {
    NetworkPosition start;
    for (std::size_t index = 0; index < start.Pawns.size(); ++index) {
        // Pawns stand in fours by colour, and a yard pawn's slot is its place in its four: index 6
        // gives 6 % 4 + 1 = 3.
        start.Pawns[index] = {Yard, static_cast<std::int32_t>(index % 4) + 1};
    }
    EXPECT_EQ(WritePosition(start), QByteArray("POSITION+0+1+0+2+0+3+0+4+0+1+0+2+0+3+0+4+0+1+0+2+0+"
                                               "3+0+4+0+1+0+2+0+3+0+4+0+0+0+0+0+0;"));
    NetworkPosition later = start;
    // Pawn i fills fields 2i and 2i + 1, state then square, so pawn 6 shows as 2+5 in fields 12
    // and 13. The four standings follow from field 32, then the die's face and its owner.
    later.Pawns[0] = {Track, 56};
    later.Pawns[6] = {HomeRow, 5};
    later.Pawns[15] = {Home, 4};
    later.ColourStatus = {0, 2, 1, 3};
    later.DieFace = 6;
    later.DieOwner = Blue;
    EXPECT_EQ(WritePosition(later),
              QByteArray("POSITION+1+56+0+2+0+3+0+4+0+1+0+2+2+5+0+4+0+1+0+2+0+"
                         "3+0+4+0+1+0+2+0+3+3+4+0+2+1+3+6+4;"));
    for (const NetworkPosition& position : {start, later}) {
        EXPECT_EQ(ReadPosition(Fields(position)), position);
    }
}

TEST(PositionMessageTest, EveryPositionOfPlayedGamesReadsBackAlike) {
    const struct {
        std::uint64_t seed;
        PlayerColour host;
    } games[] = {{1, NoColour}, {2, Red}, {3, Yellow}, {4, Green}, {5, Blue}, {6, NoColour}};
    std::size_t checked = 0;
    bool sawHome = false;
    bool sawPlace = false;
    for (const auto& [seed, host] : games) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        for (const NetworkPosition& position : PlayedPositions(seed, host)) {
            // Asked before the reading, so that a bad position from the game is not taken for a
            // fault of the message.
            ASSERT_TRUE(IsTablePosition(position)) << WritePosition(position).toStdString();
            const GameMessage read = ReadGameMessage(WritePosition(position).chopped(1));
            ASSERT_EQ(read.kind, GameMessage::Kind::Position);
            ASSERT_EQ(read.Position, position);
            ++checked;
            sawHome = sawHome || position.Pawns[0].state == Home;
            sawPlace = sawPlace || position.ColourStatus[2] > 0;
        }
    }
    // Reading back alike would prove little on positions that hardly differ, so the games must
    // also have brought a pawn home and given a place.
    EXPECT_GT(checked, 1000U);
    EXPECT_TRUE(sawHome);
    EXPECT_TRUE(sawPlace);
}

TEST(PositionMessageTest, TheTableNumbersTheTrackFromGreensStartOnEveryBoard) {
    for (const PlayerColour seat : {NoColour, Red, Yellow, Green, Blue}) {
        SCOPED_TRACE(seat);
        Tools tools;
        tools.Geometry.BuildBoardGeometry(BoardRotationFor(seat));
        EXPECT_EQ(TableSquare(tools, tools.StartSquare(Green)), 1);
        // Each colour's start lies a quarter of the ring after the colour before it.
        for (PlayerColour colour = Red; colour <= Blue; ++colour) {
            // Green, colour 3, gives 4 % 4 * 14 + 1 = 1; Blue follows at 15, Red at 29 and Yellow
            // at 43.
            EXPECT_EQ(TableSquare(tools, tools.StartSquare(colour)), (colour + 1) % 4 * 14 + 1);
        }
        for (std::int32_t square = 1; square <= TrackLength; ++square) {
            const std::int32_t table = TableSquare(tools, square);
            EXPECT_GE(table, 1);
            EXPECT_LE(table, TrackLength);
            // Since the way back gives the same square, no two squares share a table number.
            EXPECT_EQ(SeatSquare(tools, table), square);
        }
    }
}

TEST(PositionMessageTest, AnythingButExactlyTheFieldsWithinTheirBoundsIsRefused) {
    NetworkPosition sample;
    for (std::size_t index = 0; index < sample.Pawns.size(); ++index) {
        sample.Pawns[index] = {Yard, static_cast<std::int32_t>(index % 4) + 1};
    }
    // These three give the table below its targets: pawn 1 is fields 2 and 3, pawn 5 is 10 and 11,
    // pawn 9 is 18 and 19.
    sample.Pawns[1] = {Track, 30};
    sample.Pawns[5] = {HomeRow, 3};
    sample.Pawns[9] = {Home, 2};
    sample.DieFace = 4;
    sample.DieOwner = Green;
    const std::vector<std::int32_t> good = Numbers(sample);
    ASSERT_EQ(good.size(), static_cast<std::size_t>(PositionFieldCount));
    ASSERT_TRUE(ReadPosition(Join(good)));

    // Each field just outside what a running game holds; the index counts the fields from 0.
    const struct {
        std::size_t field;
        std::int32_t value;
        const char* why;
    } outOfBounds[] = {
        {0, -1, "a state below Yard"},
        {0, 4, "a state above Home"},
        {1, 2, "a yard pawn off its own slot"},
        {5, 1, "a yard pawn off its own slot"},
        {3, 0, "track square 0"},
        {3, 57, "track square 57"},
        {11, 0, "home-row square 0"},
        {11, 6, "home-row square 6"},
        {19, 0, "home slot 0"},
        {19, 5, "home slot 5"},
        {32, -1, "a standing below 0"},
        {35, 4, "a fourth place"},
        {36, 7, "die face 7"},
        {36, -1, "die face -1"},
        {36, 0, "no face with an owner"},
        {37, 0, "a face without an owner"},
        {37, 5, "colour 5"},
    };
    for (const auto& c : outOfBounds) {
        // A fresh copy each time, so that the one changed field is the sole reason for the
        // refusal.
        std::vector<std::int32_t> numbers = good;
        numbers[c.field] = c.value;
        EXPECT_FALSE(ReadPosition(Join(numbers))) << c.why;
    }
    std::vector<std::int32_t> noDie = good;
    // Face and owner go together: either one at 0 alone is refused above, both at 0 mean no die.
    noDie[36] = 0;
    noDie[37] = 0;
    EXPECT_TRUE(ReadPosition(Join(noDie)));

    const QByteArray fields = Join(good);
    // The fields are one too few, one too many, empty, not numbers, or too large. 4294967326 is
    // 2^32 + 30, which would pass as the good value 30 if it were cut to 32 bits.
    for (const QByteArray& broken : {
             QByteArray(),
             fields.first(fields.lastIndexOf('+')),
             fields + "+1",
             fields + "+",
             "+" + fields,
             QByteArray(fields).replace("+30+", "++"),
             QByteArray(fields).replace("+30+", "+3 0+"),
             QByteArray(fields).replace("+30+", "+x+"),
             QByteArray(fields).replace("+30+", "+4294967326+"),
             fields + ";",
         }) {
        EXPECT_FALSE(ReadPosition(broken)) << broken.toStdString();
        EXPECT_EQ(ReadGameMessage("POSITION+" + broken).kind, GameMessage::Kind::Broken)
            << broken.toStdString();
    }
}

} // namespace
} // namespace pulograd

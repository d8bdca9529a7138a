/*
 * Plays whole games between a host and its guests in memory to see that the rules the host chose
 * govern every seat. Guests join, Pump carries the bytes between the sessions, colours are picked,
 * the host starts the game, and PlayToTheEnd runs it out before the seats are compared. Other
 * tests cover a guest that does not confirm the rules, one that arrives mid-game and a table with
 * no special rules. The last ones check the bounds of the rules messages themselves.
 */
#include "memorytable.h"
#include "net/protocol/gamereader.h"
#include "net/protocol/positionmessage.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace pulograd {
namespace {

using testing::MemoryTable;
using testing::Seat;

// On the wire this pair is the number 18, which the message tests below rely on.
HouseRules WallsAndThreeSixes() {
    HouseRules rules;
    rules.Set(HouseRule::Walls, true);
    rules.Set(HouseRule::ThreeSixes, true);
    return rules;
}

// The line does not follow the order of the calls above: the three sixes are named first although
// the walls are set first.
const QString RulesShown = QString::fromUtf8("Правила на играта: Три шестици, Стена");

// Looks for the whole line, exactly as shown, anywhere in what the seat has printed.
bool Shows(const Seat& seat, const QString& line) {
    return std::find(seat.ui.lines.begin(), seat.ui.lines.end(), line) != seat.ui.lines.end();
}

NetworkPosition PositionOf(const Seat& seat) {
    return TakeNetworkPosition(seat.game.tools, seat.game.DieFace, seat.game.DieOwner);
}

// Host and two guests, each holding a colour (users are numbered from the host's 1), the host's
// computer playing the fourth.
void SeatTwoGuests(MemoryTable& table) {
    ASSERT_EQ(table.Join(QStringLiteral("yellow")), 0);
    ASSERT_EQ(table.Join(QStringLiteral("blue")), 1);
    table.Pump();
    // A guest's user number is its join index plus 2: "yellow" joined as 0 and is user 2.
    table.host.session.ColourClick(1, Red);
    table.host.session.ColourClick(2, Yellow);
    table.host.session.ColourClick(3, Blue);
    table.Pump();
}

TEST(HouseRulesTableTest, HostAndTwoGuestsPlayAWholeGameByTheHostsRules) {
    MemoryTable table(3, WallsAndThreeSixes());
    SeatTwoGuests(table);
    // Every guest was told the rules when it sat down, and shows them.
    for (const auto& guest : table.guests) {
        EXPECT_TRUE(Shows(*guest, RulesShown));
    }
    table.host.session.NewGameClick();
    ASSERT_TRUE(table.PlayToTheEnd());
    // Each seat plays on its own copy of the game, so equal pawns and colours show that the copies
    // never drifted apart. The traces are compared up to their last "end " and may differ after
    // it.
    for (Seat* seat : table.Seats()) {
        EXPECT_EQ(seat->game.tools.Rules, WallsAndThreeSixes());
        EXPECT_TRUE(seat->game.GameOver);
        EXPECT_EQ(PositionOf(*seat).Pawns, PositionOf(table.host).Pawns);
        EXPECT_EQ(seat->game.tools.ColourStatus, table.host.game.tools.ColourStatus);
        EXPECT_TRUE(Shows(*seat, RulesShown));
        EXPECT_TRUE(seat->ui.messages.empty());
        // Every seat told the same story of throws and moves.
        EXPECT_EQ(seat->trace.str().substr(0, seat->trace.str().rfind("end ")),
                  table.host.trace.str().substr(0, table.host.trace.str().rfind("end ")));
    }
}

TEST(HouseRulesTableTest, AGuestThatDoesNotConfirmTheRulesMakesTheGameClassicAndTheHostSaysWhy) {
    // An older version answers nothing; a guest may also answer with other rules than told.
    for (const QByteArray& answer : {QByteArray(), WriteRulesConfirmed(HouseRules{})}) {
        SCOPED_TRACE(answer.toStdString());
        MemoryTable table(5, WallsAndThreeSixes());
        ASSERT_EQ(table.Join(QStringLiteral("yellow")), 0);
        // The second guest's own answer never reaches the host.
        ASSERT_EQ(table.Join(QStringLiteral("old")), 1);
        // Overwrites the guest's real confirmation while it still lies in its link. This must come
        // before Pump, which would carry the real one to the host.
        table.guestLinks[1]->sent = answer;
        table.Pump();
        table.host.session.ColourClick(2, Yellow);
        table.host.session.ColourClick(3, Blue);
        table.Pump();
        // Starting the game is what settles the rules. One missing confirmation is enough to make
        // them classic for all, although "yellow" did confirm.
        table.host.session.NewGameClick();
        table.Pump();
        const QString why = QString::fromUtf8(
            "old не потвърди правилата на масата: играта е по класическите правила.");
        // The host shows the reason as it is. Guests get it as chat without a name, which is why
        // their line begins with "> ".
        EXPECT_TRUE(Shows(table.host, why));
        EXPECT_TRUE(Shows(*table.guests[0], QStringLiteral("> ") + why));
        ASSERT_TRUE(table.PlayToTheEnd());
        for (Seat* seat : table.Seats()) {
            EXPECT_TRUE(seat->game.tools.Rules.Classic());
            EXPECT_EQ(PositionOf(*seat).Pawns, PositionOf(table.host).Pawns);
        }
    }
}

TEST(HouseRulesTableTest, AGuestWhoSitsDownMidGamePlaysOnByTheGamesRules) {
    MemoryTable table(17, WallsAndThreeSixes());
    ASSERT_EQ(table.Join(QStringLiteral("yellow")), 0);
    table.Pump();
    table.host.session.ColourClick(2, Yellow);
    table.host.session.NewGameClick();
    // Each step does one thing: it delivers messages if there are any, else presses moves that are
    // due, else lets time pass. The bound of 200 steps is meant to leave the game unfinished, and
    // the assertion after the loop makes sure of it.
    for (int step = 0; step < 200 && !table.host.game.GameOver; ++step) {
        if (!table.Pump() && !table.PressDueMoves()) {
            table.Advance(100);
        }
    }
    ASSERT_FALSE(table.host.game.GameOver);
    ASSERT_EQ(table.Join(QString::fromUtf8("Късният")), 1);
    table.Pump();
    // This guest takes no colour, yet its copy of the game must follow to the end.
    const Seat& late = *table.guests[1];
    EXPECT_EQ(late.game.tools.Rules, WallsAndThreeSixes());
    EXPECT_TRUE(Shows(late, RulesShown));
    ASSERT_TRUE(table.PlayToTheEnd());
    EXPECT_EQ(late.game.tools.Rules, WallsAndThreeSixes());
    EXPECT_EQ(PositionOf(late).Pawns, PositionOf(table.host).Pawns);
    EXPECT_EQ(late.game.tools.ColourStatus, table.host.game.tools.ColourStatus);
}

TEST(HouseRulesTableTest, AClassicTableSpeaksNoWordOfRules) {
    MemoryTable table(9);
    ASSERT_EQ(table.Join(QStringLiteral("yellow")), 0);
    table.host.session.ColourClick(2, Yellow);
    table.host.session.NewGameClick();
    // Taken before Pump passes the host's bytes on, so that they can be searched as they were
    // written.
    const QByteArray sent = table.hostLink->Take(table.connections[0]);
    EXPECT_FALSE(sent.contains("RULES"));
    // Drops what the guest had written before, leaving its later answers to be checked.
    table.guestLinks[0]->sent.clear();
    table.Pump();
    EXPECT_FALSE(table.guestLinks[0]->sent.contains("RULES"));
}

TEST(HouseRulesTableTest, RulesMessagesAreReadWithinTheirBounds) {
    // The rules fill six bits, so 63 is the highest number taken and 64 already breaks. 4294967314
    // is 2 to the power of 32 plus 18 and would pass for 18 if it were cut to 32 bits. A broken
    // message leaves its rules at 0.
    const struct {
        const char* bytes;
        GameMessage::Kind kind;
        std::uint8_t bits;
    } cases[] = {
        {"RULES+18", GameMessage::Kind::Rules, 18},
        {"RULES+0", GameMessage::Kind::Rules, 0},
        {"RULES+63", GameMessage::Kind::Rules, 63},
        {"RULESOK+18", GameMessage::Kind::RulesConfirmed, 18},
        {"RULES+64", GameMessage::Kind::Broken, 0},
        {"RULES+-1", GameMessage::Kind::Broken, 0},
        {"RULES+", GameMessage::Kind::Broken, 0},
        {"RULES+1+2", GameMessage::Kind::Broken, 0},
        {"RULESOK+4294967314", GameMessage::Kind::Broken, 0},
        {"RULESOK+x", GameMessage::Kind::Broken, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const GameMessage message = ReadGameMessage(QByteArrayView(c.bytes));
        EXPECT_EQ(message.kind, c.kind);
        EXPECT_EQ(message.Rules.Bits(), c.bits);
    }
    EXPECT_EQ(WriteRules(WallsAndThreeSixes()), QByteArray("RULES+18;"));
    EXPECT_EQ(WriteRulesConfirmed(WallsAndThreeSixes()), QByteArray("RULESOK+18;"));
}

TEST(HouseRulesTableTest, AGuestToldRulesOutOfBoundsBreaksItsSession) {
    MemoryTable table(13, WallsAndThreeSixes());
    ASSERT_EQ(table.Join(QStringLiteral("yellow")), 0);
    table.Pump();
    // 200 would fit in a byte but lies above 63, so the message is broken, and a broken message
    // ends the guest's session.
    table.guests[0]->session.GuestRead(QByteArray("RULES+200;"));
    EXPECT_TRUE(table.guests[0]->ended);
}

} // namespace
} // namespace pulograd

/*
 * Checks how a guest gets a key for its seat, how a later join with the same name and key takes
 * that seat back, and when a join is refused. The tests run on an in-memory table: Join seats a
 * guest and gives its index in guests, or -1 when the host refuses it, and Pump comes before the
 * checks on what the two sides have told each other. Connections and guests run in parallel, so
 * connections[0] belongs to guests[0]. The last test covers the host's regular sign of life, which
 * guests must swallow silently.
 */
#include "memorytable.h"
#include "net/protocol/positionmessage.h"
#include "net/protocol/seatkey.h"
#include "net/protocol/tablemessages.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace pulograd {
namespace {

using testing::MemoryTable;
using testing::UntilItMustMove;

// Matches whole lines only, so a notice with "> " in front does not count as the bare notice.
std::size_t Count(const std::vector<QString>& lines, const QString& line) {
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// A game on the table where guest "Ivan" holds yellow and must move.
struct IvanMustMove {
    MemoryTable table;
    QByteArray key;
    // A constructor cannot use the ASSERT macros, since they return from the function, so the
    // outcome is kept here and each test asserts it before it relies on the rest.
    bool ready = false;

    IvanMustMove() {
        table.Join(QStringLiteral("Ivan"));
        table.host.session.ColourClick(2, Yellow);
        table.host.session.NewGameClick();
        ready = UntilItMustMove(table, Yellow);
        // The key is read from the guest's session, so the pump comes first.
        table.Pump();
        key = table.guests[0]->session.SeatKey();
    }
};

TEST(SeatKeyTest, EveryGuestGetsAKeyOfItsOwnFromTheSystemsRandomSource) {
    MemoryTable table;
    table.Join(QStringLiteral("first"));
    table.Join(QStringLiteral("second"));
    table.Pump();
    const QByteArray first = table.guests[0]->session.SeatKey();
    const QByteArray second = table.guests[1]->session.SeatKey();
    EXPECT_TRUE(IsSeatKey(first));
    EXPECT_TRUE(IsSeatKey(second));
    EXPECT_NE(first, second);
    // The key is nobody else's business: no memo line, no user record carries it.
    for (testing::Seat* seat : table.Seats()) {
        // Both the host's and the guests' memos are searched, for the first guest's key.
        for (const QString& line : seat->ui.lines) {
            EXPECT_FALSE(line.contains(QString::fromLatin1(first))) << line.toStdString();
        }
    }
    EXPECT_FALSE(WriteUsersInfo(table.host.session.Users()).contains(first));
}

TEST(SeatKeyTest, TheRightKeyTakesTheSeatBackFromAStaleConnectionWithItsColourAndThePosition) {
    IvanMustMove bench;
    ASSERT_TRUE(bench.ready);
    MemoryTable& table = bench.table;
    const ConnectionId stale = table.connections[0];
    // The first connection hangs; the restarted program sits down with the kept key (and another
    // spelling of the name).
    const int back = table.Join(QStringLiteral("ivan"), false, bench.key);
    ASSERT_GE(back, 0);
    // The host drops the old connection during the join itself, before any pump.
    EXPECT_TRUE(table.hostLink->closed.contains(stale));
    table.Pump();
    testing::Seat& seat = *table.guests[static_cast<std::size_t>(back)];
    // The host and one guest: the return replaces the old entry instead of adding a third user.
    EXPECT_EQ(table.host.session.Users().UserCount, 2);
    EXPECT_EQ(table.host.session.Users().Users[1].Colour, Yellow);
    EXPECT_EQ(seat.game.HumanColour, Yellow);
    EXPECT_EQ(TakeNetworkPosition(seat.game.tools, seat.game.DieFace, seat.game.DieOwner),
              TakeNetworkPosition(table.host.game.tools, table.host.game.DieFace,
                                  table.host.game.DieOwner));
    // A return with the right key keeps that key, while a join without it, as tested further down,
    // gets a new one.
    EXPECT_EQ(seat.session.SeatKey(), bench.key);
    // The notice carries the spelling used at the return, "ivan", and not the "Ivan" of the first
    // join. The host shows it bare and the guest with "> " in front, once each.
    const QString notice = QString::fromUtf8("ivan се върна на масата.");
    EXPECT_EQ(Count(table.host.ui.lines, notice), 1U);
    EXPECT_EQ(Count(seat.ui.lines, QStringLiteral("> ") + notice), 1U);
    // Its move is still due and its own to make; what the stale connection sends is not heard.
    table.host.session.ClientRead(stale, WriteMove(Yellow, 1));
    EXPECT_EQ(table.host.session.PlayerStatus(), 1);
    ASSERT_TRUE(table.PressDueMoves());
    table.Pump();
    EXPECT_TRUE(table.PlayToTheEnd());
}

TEST(SeatKeyTest, ANameWithoutTheRightKeyIsRefusedWhileItsConnectionLives) {
    IvanMustMove bench;
    ASSERT_TRUE(bench.ready);
    MemoryTable& table = bench.table;
    QByteArray wrong = bench.key;
    // Changes the first character only, whatever it was: 'a' becomes 'b' and anything else becomes
    // 'a', so the key is sure to differ.
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    // No key at all, a key wrong in one character, and a key of the right length made of the wrong
    // characters. Each refusal must leave the holder's connection open and its colour untouched.
    for (const QByteArray& key : {QByteArray(), wrong, QByteArray(SeatKeyLength, 'Z')}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(table.Join(QStringLiteral("Ivan"), false, key), -1);
        EXPECT_FALSE(table.hostLink->closed.contains(table.connections[0]));
        EXPECT_EQ(table.host.session.Users().Users[1].Colour, Yellow);
    }
    // A key is bound to its name: another name's key takes nothing.
    table.Join(QStringLiteral("Mila"));
    table.Pump();
    EXPECT_EQ(table.Join(QStringLiteral("Ivan"), false, table.guests[1]->session.SeatKey()), -1);
}

TEST(SeatKeyTest, OnceTheOldConnectionIsGoneANameWithoutTheKeyTakesTheColourAndANewKey) {
    IvanMustMove bench;
    ASSERT_TRUE(bench.ready);
    MemoryTable& table = bench.table;
    // This is what opens the seat: the same keyless join gives -1 in the test above, where the
    // connection still lives.
    table.host.session.ClientDisconnected(table.connections[0]);
    const int stranger = table.Join(QStringLiteral("Ivan"));
    ASSERT_GE(stranger, 0);
    table.Pump();
    const testing::Seat& seat = *table.guests[static_cast<std::size_t>(stranger)];
    EXPECT_TRUE(IsSeatKey(seat.session.SeatKey()));
    EXPECT_NE(seat.session.SeatKey(), bench.key);
    // The first owner's key is out of date now: it cannot push the new holder out.
    EXPECT_EQ(table.Join(QStringLiteral("Ivan"), false, bench.key), -1);
}

TEST(SeatKeyTest, AGuestBreaksOnAMalformedKey) {
    // An empty key, one of four characters, and one of 32 whose letters are partly capitals.
    for (const char* message :
         {"SEATKEY+;", "SEATKEY+0123;", "SEATKEY+0123456789ABCDEF0123456789abcdef;"}) {
        SCOPED_TRACE(message);
        MemoryTable table;
        table.Join(QStringLiteral("guest"));
        table.guests[0]->session.GuestRead(QByteArray(message));
        EXPECT_TRUE(table.guests[0]->ended);
    }
}

TEST(TableAliveTest, TheHostBeatsOnEveryGuestsConnectionEveryTenSecondsAndGuestsDropIt) {
    MemoryTable table;
    table.Join(QStringLiteral("first"));
    table.Join(QStringLiteral("second"));
    table.Pump();
    TableAlive& alive = table.host.session.Alive();
    EXPECT_TRUE(alive.Running());
    EXPECT_EQ(alive.IntervalMs(), 10000);
    // Called by hand, so the test need not wait ten seconds for the timer.
    alive.Beat();
    for (std::size_t i = 0; i < table.guests.size(); ++i) {
        const std::size_t lines = table.guests[i]->ui.lines.size();
        // The earlier pump has emptied the link, so the beat must be the only thing in it; a
        // leftover message would break the exact comparison.
        const QByteArray sent = table.hostLink->Take(table.connections[i]);
        EXPECT_EQ(sent, "ALIVE;");
        table.guests[i]->session.GuestRead(sent);
        EXPECT_FALSE(table.guests[i]->ended);
        EXPECT_EQ(table.guests[i]->ui.lines.size(), lines);
    }
    table.host.session.ChatClose();
    EXPECT_FALSE(alive.Running());
}

} // namespace
} // namespace pulograd

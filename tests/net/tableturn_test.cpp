/*
 * These tests play a whole table in memory, a host seat and its guests, and compare what each seat
 * shows of the turn. A test seats guests, deals colours through the host's session, plays to a
 * chosen move, then moves the table's own clock by hand and checks pauses, counts and memo lines
 * on the seats. Most host actions are followed by a Pump before the guests are looked at, since
 * the guests learn of them by message. Some tests also feed raw messages straight into a session,
 * to see how it takes bad or unusual input.
 */
#include "loopback.h"
#include "memorytable.h"
#include "net/protocol/gamereader.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

// What every seat of a table sees of the turn: the host's pause of the whole table, the count of
// a person's due move with the mover's name, and the table's notices of who sits where.

namespace pulograd {
namespace {

using testing::MemoryTable;
using testing::PlayUntil;
using testing::Seat;
using testing::WaitFor;

const QString PausedNotice = QString::fromUtf8("Домакинът спря играта за малко.");
const QString GoesOnNotice = QString::fromUtf8("Играта продължава.");

// Whole lines are compared, so a notice in the host's memo and the same notice behind "> " in a
// guest's memo are counted apart.
std::int64_t Count(const std::vector<QString>& lines, const QString& line) {
    return std::count(lines.begin(), lines.end(), line);
}

// The host's memo serves as the measure of progress: the number stands still while the table is
// held and grows once play goes on.
std::int64_t Throws(const Seat& host) {
    return std::count_if(host.ui.lines.begin(), host.ui.lines.end(),
                         [](const QString& line) { return line.startsWith("Send: "); });
}

QString Late(const QString& name) {
    return QString::fromUtf8("Времето на ") + name +
           QString::fromUtf8(" за ход изтече — мести компютърът.");
}

// Every seat counts the due move on the table's clock.
void CountOnTheTablesClock(MemoryTable& table) {
    // The clock is read through a reference to the table, so the table must outlive its sessions'
    // use of it. Only seats present at this call get it; a guest that joins later needs its own
    // SetCountdownClock.
    for (Seat* seat : table.Seats()) {
        seat->session.SetCountdownClock([&table] { return table.clock; });
    }
}

TEST(TablePauseTest, TheHostsPauseHoldsEverySeatAndTheDueMovesTimeWhichGoesOnWithWhatWasLeft) {
    MemoryTable table;
    const QString mover = QString::fromUtf8("Иван");
    table.Join(mover);
    table.Join(QString::fromUtf8("Мария"));
    CountOnTheTablesClock(table);
    // The host is user 1 and the guests follow in the order they joined, so guests[0] is user 2
    // and gets yellow, and guests[1] is user 3 and gets green.
    table.host.session.ColourClick(1, Red);
    table.host.session.ColourClick(2, Yellow);
    table.host.session.ColourClick(3, Green);
    table.host.session.NewGameClick();
    Seat& moving = *table.guests[0];
    Seat& other = *table.guests[1];
    const std::vector<Seat*> others{&table.host, &other};
    // The mover is left out of the seats handed over here, so its move is still due when the
    // condition holds. Both the mover and the host must have reached player status 1, or the two
    // could be looked at in different states.
    ASSERT_TRUE(PlayUntil(table, others, [&] {
        return moving.session.GameStatus() == Yellow && moving.session.PlayerStatus() == 1 &&
               !moving.session.Busy() && table.host.session.PlayerStatus() == 1;
    }));
    // Every seat names the mover and counts the same time down.
    const auto countsEverywhere = [&](std::int64_t left) {
        for (Seat* seat : table.Seats()) {
            // The milliseconds are optional too: a seat that names the mover but has no count
            // compares unequal to any number and fails the check.
            const std::optional<TNetwork::DueMove> due = seat->session.PersonsDueMove();
            if (!due || due->colour != Yellow || due->name != mover ||
                due->millisecondsLeft != left) {
                return false;
            }
        }
        return true;
    };
    // The whole time for a move is 30000 ms, so 5000 ms later each seat must show 25000.
    table.Advance(5000);
    EXPECT_TRUE(countsEverywhere(25000));

    // F12 on the host pauses every seat; a guest's F12 cannot lift the table's pause.
    table.host.game.miPauseClick();
    table.Pump();
    for (Seat* seat : table.Seats()) {
        EXPECT_TRUE(seat->game.Paused);
        EXPECT_TRUE(seat->session.TablePaused());
    }
    EXPECT_EQ(Count(table.host.ui.lines, PausedNotice), 1);
    EXPECT_EQ(Count(other.ui.lines, QStringLiteral("> ") + PausedNotice), 1);
    other.game.miPauseClick();
    EXPECT_TRUE(other.game.Paused);

    // Nothing runs meanwhile: not the count, not the host's clock for the move, not a throw.
    const std::int64_t throws = Throws(table.host);
    // A minute is twice the whole time for a move, so a count that still ran would be long spent.
    // The deadline is then run out by hand as well, and still the 25000 ms stay and no late notice
    // appears.
    table.Advance(60000);
    table.host.session.RunOutMoveDeadline();
    table.Pump();
    EXPECT_TRUE(countsEverywhere(25000));
    EXPECT_EQ(Count(table.host.ui.lines, Late(mover)), 0);
    EXPECT_EQ(Throws(table.host), throws);

    // A guest that sits down meanwhile finds the table paused.
    ASSERT_EQ(table.Join(QString::fromUtf8("Петър")), 2);
    table.Pump();
    EXPECT_TRUE(table.guests[2]->game.Paused);
    EXPECT_TRUE(table.guests[2]->session.TablePaused());

    // F12 again: every seat goes on, counting from what was left.
    table.host.game.miPauseClick();
    table.Pump();
    for (Seat* seat : table.Seats()) {
        EXPECT_FALSE(seat->game.Paused);
        EXPECT_FALSE(seat->session.TablePaused());
    }
    EXPECT_EQ(Count(other.ui.lines, QStringLiteral("> ") + GoesOnNotice), 1);
    // This guest sat down after the clocks were handed out, so it gets one now. It is left out of
    // the loop below, which checks the three seats that counted from the start.
    table.guests[2]->session.SetCountdownClock([&table] { return table.clock; });
    // The minute spent paused does not count: 25000 ms were left, one second passes, and 24000
    // remain.
    table.Advance(1000);
    for (Seat* seat : {&table.host, &moving, &other}) {
        const std::optional<TNetwork::DueMove> due = seat->session.PersonsDueMove();
        ASSERT_TRUE(due);
        EXPECT_EQ(due->millisecondsLeft, 24000);
    }
    // The host's clock runs again: its time can run out, and the table plays on.
    table.host.session.RunOutMoveDeadline();
    // The mover is among the playing seats this time, so its later moves need no deadline and the
    // late notice must appear exactly once.
    ASSERT_TRUE(PlayUntil(table, {&table.host, &moving, &other},
                          [&] { return Throws(table.host) > throws + 3; }));
    EXPECT_EQ(Count(table.host.ui.lines, Late(mover)), 1);
}

TEST(TablePauseTest, APauseInTheMiddleOfTheComputersRunStopsItsThrowsAndTheGameGoesOnAfter) {
    MemoryTable table;
    table.Join(QStringLiteral("guest"));
    std::int32_t moves = 0;
    // The pause comes from inside the host's own report of its tenth move, while its run is under
    // way. Testing for exactly 10 makes it happen once, so the eleventh move after the pause is
    // lifted does not pause the table again.
    table.host.session.OnMoveSent = [&](PlayerColour, std::int32_t) {
        if (++moves == 10) {
            table.host.session.SetTablePaused(true);
        }
    };
    table.host.session.NewGameClick();
    table.Pump();
    // Only the host's computer plays, and it stopped with the pause.
    ASSERT_TRUE(table.host.session.TablePaused());
    // Twenty further seconds, with messages delivered after each, give a leftover step of the run
    // every chance to show itself as an eleventh move.
    for (int round = 0; round < 20; ++round) {
        table.Advance(1000);
        table.Pump();
    }
    EXPECT_EQ(moves, 10);
    EXPECT_FALSE(table.host.game.GameOver);
    EXPECT_TRUE(table.guests[0]->game.Paused);

    table.host.session.SetTablePaused(false);
    ASSERT_TRUE(table.PlayToTheEnd());
    EXPECT_GT(moves, 10);
    EXPECT_TRUE(table.guests[0]->game.GameOver);
    EXPECT_EQ(table.guests[0]->game.tools.ColourStatus, table.host.game.tools.ColourStatus);
    EXPECT_FALSE(table.guests[0]->game.Paused);
}

TEST(TablePauseTest, ANewGameLiftsThePauseAndLeavingThePausedTableLiftsItOnTheSeat) {
    MemoryTable table;
    table.Join(QStringLiteral("guest"));
    table.host.session.ColourClick(2, Yellow);
    table.host.session.SetTablePaused(true);
    table.Pump();
    ASSERT_TRUE(table.guests[0]->game.Paused);
    table.host.session.NewGameClick();
    table.Pump();
    EXPECT_FALSE(table.host.session.TablePaused());
    EXPECT_FALSE(table.host.game.Paused);
    EXPECT_FALSE(table.guests[0]->game.Paused);

    table.host.session.SetTablePaused(true);
    table.Pump();
    ASSERT_TRUE(table.guests[0]->game.Paused);
    // Each end is told of the break separately. The host has not lifted its pause, so the guest
    // must drop it by itself when its connection is lost.
    table.host.session.ClientDisconnected(table.connections[0]);
    table.guests[0]->session.GuestConnectionLost();
    EXPECT_FALSE(table.guests[0]->game.Paused);
}

TEST(TablePauseTest, APauseOutOfItsBoundsBreaksAGuestAndTheHostTakesNoneFromAGuest) {
    // Only 0 and 1 are in bounds; a missing number, a word, a negative or a second field makes the
    // message Broken. The value in a Broken row is a filler and is not compared.
    const struct {
        const char* message;
        GameMessage::Kind kind;
        std::int32_t value;
    } cases[] = {
        {"PAUSE+1", GameMessage::Kind::Pause, 1},    {"PAUSE+0", GameMessage::Kind::Pause, 0},
        {"PAUSE+2", GameMessage::Kind::Broken, 0},   {"PAUSE+-1", GameMessage::Kind::Broken, 0},
        {"PAUSE+", GameMessage::Kind::Broken, 0},    {"PAUSE+x", GameMessage::Kind::Broken, 0},
        {"PAUSE+1+2", GameMessage::Kind::Broken, 0},
    };
    for (const auto& [message, kind, value] : cases) {
        const GameMessage read = ReadGameMessage(QByteArrayView(message));
        EXPECT_EQ(read.kind, kind) << message;
        if (kind == GameMessage::Kind::Pause) {
            EXPECT_EQ(read.Value, value) << message;
        }
    }
    EXPECT_EQ(WritePause(true), "PAUSE+1;");
    EXPECT_EQ(WritePause(false), "PAUSE+0;");

    MemoryTable table;
    table.Join(QStringLiteral("hostile"));
    table.Join(QStringLiteral("honest"));
    table.Pump();
    // The bytes are handed to the host as if the first guest had sent them. The second guest is
    // checked too, so the message must not have been passed on either.
    table.host.session.ClientRead(table.connections[0], "PAUSE+1;");
    table.Pump();
    EXPECT_FALSE(table.host.session.TablePaused());
    EXPECT_FALSE(table.host.game.Paused);
    EXPECT_FALSE(table.guests[1]->game.Paused);

    table.guests[1]->session.GuestRead("PAUSE+2;");
    EXPECT_TRUE(table.guests[1]->ended);
    EXPECT_EQ(table.guests[1]->ui.messages,
              std::vector<QString>{QString::fromUtf8("Връзката с масата се разпадна!")});
}

TEST(TableTurnTest, AGuestsCountStartsAfreshForANewHolderAndAnOlderHostTellsNoSeconds) {
    MemoryTable table;
    table.Join(QStringLiteral("ana"));
    table.Join(QStringLiteral("bob"));
    CountOnTheTablesClock(table);
    table.host.session.ColourClick(2, Yellow);
    table.host.session.NewGameClick();
    Seat& ana = *table.guests[0];
    Seat& bob = *table.guests[1];
    // No seat is named to play, so yellow's move, which belongs to ana, stays due once bob sees
    // it.
    ASSERT_TRUE(PlayUntil(table, {}, [&] {
        return bob.session.GameStatus() == Yellow && bob.session.PlayerStatus() == 1;
    }));
    table.Advance(7000);
    ASSERT_TRUE(bob.session.PersonsDueMove());
    // 30000 ms less the 7000 that passed leaves 23000; the change of holder below must bring back
    // the full 30000 instead of carrying this on.
    EXPECT_EQ(bob.session.PersonsDueMove()->millisecondsLeft, 23000);
    // The host gives the due colour to bob: the whole time again, on every seat.
    table.host.session.ColourClick(3, Yellow);
    table.Pump();
    for (Seat* seat : table.Seats()) {
        const std::optional<TNetwork::DueMove> due = seat->session.PersonsDueMove();
        ASSERT_TRUE(due);
        EXPECT_EQ(due->name, QStringLiteral("bob"));
        EXPECT_EQ(due->millisecondsLeft, 30000);
    }
    EXPECT_FALSE(ana.session.PersonsDueMove()->name.isEmpty());

    // A host that does not tell its seconds: the mover is named, without a count.
    UserTable users = bob.session.Users();
    // This edits a copy of bob's user table, and only bob is sent the result. Zero seconds in the
    // host's entry must read as no count at all, not as a count of zero milliseconds.
    users.Users[0].MoveSeconds = 0;
    bob.session.GuestRead(WriteUsersInfo(users));
    const std::optional<TNetwork::DueMove> untimed = bob.session.PersonsDueMove();
    ASSERT_TRUE(untimed);
    EXPECT_EQ(untimed->name, QStringLiteral("bob"));
    EXPECT_FALSE(untimed->millisecondsLeft);
    // A colour the computer plays is no person's move.
    table.host.session.ColourClick(3, NoColour);
    table.Pump();
    EXPECT_FALSE(table.host.session.PersonsDueMove());
    EXPECT_FALSE(ana.session.PersonsDueMove());
}

TEST(TableTurnTest, EveryOtherSeatIsToldWhoSitsDownGetsAColourLooksOnAndLeaves) {
    MemoryTable table;
    table.Join(QStringLiteral("ana"));
    table.Pump();
    Seat& ana = *table.guests[0];
    table.Join(QStringLiteral("bob"));
    table.host.session.ColourClick(3, Green);
    // The same colour again is no news.
    table.host.session.ColourClick(3, Green);
    table.host.session.ColourClick(3, NoColour);
    table.Pump();
    Seat& bob = *table.guests[1];
    // The Pump before this lets bob receive the news of its colour first; after the disconnection
    // its memo is still there to be read.
    table.host.session.ClientDisconnected(table.connections[1]);
    table.Pump();
    const std::vector<QString> told = {
        QString::fromUtf8("bob седна на масата."),
        QString::fromUtf8("Цвят „Зелен“ е на bob."),
        QString::fromUtf8("bob е кибик."),
        QString::fromUtf8("bob става от масата."),
    };
    // Each line must appear exactly once, so the repeated click on green would show here as a
    // count of 2.
    for (const QString& line : told) {
        EXPECT_EQ(Count(table.host.ui.lines, line), 1) << line.toStdString();
        EXPECT_EQ(Count(ana.ui.lines, QStringLiteral("> ") + line), 1) << line.toStdString();
    }
    // The newcomer's own memo says where it sat down instead.
    EXPECT_EQ(Count(bob.ui.lines, QStringLiteral("> ") + told[0]), 0);
    EXPECT_EQ(Count(bob.ui.lines, QStringLiteral("> ") + told[1]), 1);
}

} // namespace
} // namespace pulograd

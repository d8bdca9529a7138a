/*
 * Checks what a guest is told when it joins a table whose game is running or over, what a
 * returning person gets back, and how bad position messages are met. The tests drive a
 * MemoryTable, which holds the host and its guests: Join seats a guest, while Pump, PressDueMoves
 * and Advance move the game on. Seats are then compared in two ways, by the position on their
 * boards and by the text of their traces, where a latecomer's story has to be the tail of the
 * host's. When a guest leaves, its own session is ended first and the host is told with
 * ClientDisconnected afterwards.
 */
#include "memorytable.h"
#include "net/protocol/positionmessage.h"
#include "net/protocol/seatkey.h"
#include "net/protocol/thrownumber.h"
#include "net/protocol/windows1251.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace pulograd {
namespace {

using testing::MemoryTable;
using testing::Seat;

// The position a seat's board holds, in the table's numbering.
NetworkPosition PositionOf(const Seat& seat) {
    // The die's face and owner go in beside the pawns, so tests that care just for the pawns
    // compare the Pawns member alone.
    return TakeNetworkPosition(seat.game.tools, seat.game.DieFace, seat.game.DieOwner);
}

// The story a seat's trace tells, without its own ending.
std::string Story(const Seat& seat) {
    const std::string trace = seat.trace.str();
    // While the game still runs there is no "end " to find: rfind gives npos and substr then
    // returns the whole trace, so this works in mid-game too.
    return trace.substr(0, trace.rfind("end "));
}

// How many moves of `colour` (0: of any colour) a seat's trace tells.
int MovesIn(const Seat& seat, PlayerColour colour = NoColour) {
    // The space after the colour closes the number, so colour 1 would not also match a line that
    // begins "move 12".
    const std::string prefix =
        colour == NoColour ? "move " : "move " + std::to_string(colour) + " ";
    std::istringstream lines(seat.trace.str());
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        // The comparison adds 1 or 0, and it looks at the start of the line, so a "move " further
        // along does not count.
        count += line.starts_with(prefix);
    }
    return count;
}

// Plays the table's game until `moves` more moves have been made on the host.
void PlayMoves(MemoryTable& table, int moves) {
    // The count is read afresh from the host's trace at each call, so moves made before PlayMoves
    // are part of the target: with 40 told and 25 asked for, the loop runs to 65.
    const auto made = [&table] { return MovesIn(table.host); };
    const auto target = made() + moves;
    // One step does the first of three things that has any effect: deliver waiting bytes, press a
    // due move, or let time pass. Time thus moves on when nothing else is left to do. The cap of
    // 20000 steps ends the loop if the game gets stuck.
    for (int step = 0; step < 20000 && made() < target && !table.host.game.GameOver; ++step) {
        if (!table.Pump() && !table.PressDueMoves()) {
            table.Advance(100);
        }
    }
    // The loop can also stop at its cap or at the game's end. These two checks tell such a stop
    // from success and hold the callers to a game that is still running. A step may make several
    // moves, hence "at least".
    ASSERT_GE(made(), target);
    ASSERT_FALSE(table.host.game.GameOver);
}

// Whole lines are compared, so a guest's "> " before a chat line has to be part of `line`.
int CountOf(const std::vector<QString>& lines, const QString& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST(LatecomerTest, AGuestWhoSitsDownMidGameIsToldThePositionFirstAndEndsWithTheHost) {
    MemoryTable table(7);
    ASSERT_EQ(table.Join(QStringLiteral("yellow")), 0);
    table.host.session.ColourClick(1, Blue);
    table.host.session.ColourClick(2, Yellow);
    table.host.session.NewGameClick();
    PlayMoves(table, 40);
    table.Pump();

    // What the newcomer is sent after its user table: the position, then the turn in force, a
    // due move with the number of its throw.
    const ConnectionId connection = table.Connect();
    // What the host has already sent on this connection is taken out and dropped, so that `sent`
    // below begins with its answer to the join request.
    table.hostLink->Take(connection);
    table.host.session.ClientRead(connection, WriteJoinRequest(QStringLiteral("late")));
    table.Advance(HostReader::JoinNameWait + 10);
    // Both waits are overstepped by 10 before the bytes are taken, so that nothing which hangs on
    // either is still outstanding.
    table.Advance(TNetwork::UsersInfoPause + 10);
    const QByteArray sent = table.hostLink->Take(connection);
    const QByteArray usersInfo = WriteUsersInfo(table.host.session.Users());
    // The expected table is written after the join, so it includes the newcomer. Bytes that come
    // before it are passed over, and the order is checked from its end onwards.
    const qsizetype afterUsers = sent.indexOf(usersInfo);
    ASSERT_GE(afterUsers, 0);
    const TNetwork& host = table.host.session;
    // The pieces are joined in the order they must arrive, and startsWith compares them as one run
    // of bytes, so a swapped or extra message fails. The throw's number is expected just when the
    // player status is 1.
    const QByteArray inForce =
        WritePosition(PositionOf(table.host)) + WriteGameStatus(host.GameStatus()) +
        (host.PlayerStatus() == 1 ? WriteThrowNumber(host.ThrowNumber()) : QByteArray()) +
        WritePlayerStatus(host.PlayerStatus());
    const QByteArray after = sent.sliced(afterUsers + usersInfo.size());
    ASSERT_TRUE(after.startsWith(inForce)) << after.toStdString();
    // Then the newcomer's seat key, and nothing more.
    const QByteArray key = after.sliced(inForce.size());
    // "SEATKEY+" is 8 bytes long, so sliced(8) and chopped(1) leave what stands between it and the
    // semicolon: "SEATKEY+abc;" gives "abc". The two checks in front also make sure the bytes are
    // long enough to be cut.
    EXPECT_TRUE(key.startsWith("SEATKEY+") && key.endsWith(";") &&
                IsSeatKey(key.sliced(8).chopped(1)))
        << key.toStdString();
    // The guests already seated are told of it by the new user table and the table's notice.
    const QByteArray seated = table.hostLink->Take(table.connections[0]);
    EXPECT_FALSE(seated.contains("POSITION+"));
    EXPECT_TRUE(seated.endsWith(WriteChat({}, QString::fromUtf8("late седна на масата."))));
    table.host.session.ClientDisconnected(connection);
}

TEST(LatecomerTest, AnOnlookerAndAColourHolderWhoSitDownMidGameFollowItToTheEnd) {
    for (const PlayerColour given : {NoColour, Green}) {
        SCOPED_TRACE(given);
        MemoryTable table(11);
        ASSERT_EQ(table.Join(QStringLiteral("yellow")), 0);
        table.host.session.ColourClick(1, Red);
        table.host.session.ColourClick(2, Yellow);
        table.host.session.NewGameClick();
        PlayMoves(table, 30);
        // Taken before the newcomer joins: its length is the least that the newcomer's story must
        // lack at the end.
        const std::string before = Story(table.host);

        // The newcomer reads its bytes one at a time: the position may come in any pieces.
        const int late = table.Join(QString::fromUtf8("Късният"), true);
        // Join returns the place in `guests`, counted from 0, while ColourClick counts users from
        // 1 with the host first. Guest 1 is therefore user 3 here.
        ASSERT_EQ(late, 1);
        Seat& newcomer = *table.guests[1];
        table.Pump();
        EXPECT_EQ(PositionOf(newcomer), PositionOf(table.host));
        EXPECT_EQ(newcomer.session.GameStatus(), table.host.session.GameStatus());
        if (IsColour(given)) {
            // The host gives it a colour at once: it turns its board and plays it from there.
            table.host.session.ColourClick(3, given);
            table.Pump();
            EXPECT_EQ(newcomer.game.HumanColour, given);
            EXPECT_EQ(newcomer.game.BoardRotation, BoardRotationFor(given));
            EXPECT_EQ(PositionOf(newcomer), PositionOf(table.host));
        } else {
            // An onlooker has no colour to turn the board for.
            EXPECT_EQ(newcomer.game.BoardRotation, 0);
        }
        ASSERT_TRUE(table.PlayToTheEnd());
        for (Seat* seat : table.Seats()) {
            EXPECT_TRUE(seat->game.GameOver);
            EXPECT_EQ(PositionOf(*seat).Pawns, PositionOf(table.host).Pawns);
            EXPECT_EQ(seat->game.tools.ColourStatus, table.host.game.tools.ColourStatus);
            EXPECT_TRUE(seat->ui.messages.empty());
        }
        // The newcomer tells the rest of the host's story, from where it sat down.
        const std::string hostStory = Story(table.host);
        const std::string lateStory = Story(newcomer);
        // An empty story is the tail of any other, so the check below means something only if the
        // newcomer has told a fair amount.
        ASSERT_GT(lateStory.size(), 100U);
        EXPECT_TRUE(hostStory.ends_with(lateStory));
        // The part the newcomer lacks must be at least as long as the story told before it came,
        // so it was not sent the past moves again.
        EXPECT_GE(hostStory.size() - lateStory.size(), before.size());
    }
}

// The last line a seat's trace tells.
std::string LastLine(const Seat& seat) {
    const std::string trace = seat.trace.str();
    // The search starts at the last character but one, to step over the newline that ends the
    // trace: in "a\nbc\n" it starts at index 3, finds the newline at 1 and returns "bc\n". The
    // closing newline stays in the result, so a later starts_with compares the complete line.
    const std::size_t end = trace.rfind('\n', trace.size() - 2);
    return end == std::string::npos ? trace : trace.substr(end + 1);
}

TEST(LatecomerTest, AGuestWhoSitsDownWhileTheHostThrowsOrWalksIsToldWhatTheTableWasTold) {
    bool duringAWalk = false;
    bool duringATumble = false;
    // Forty games, alike but for the call of the event hook at which the newcomer joins. The two
    // flags gather over all of them which situations were met.
    for (int joinAt = 300; joinAt < 340; ++joinAt) {
        SCOPED_TRACE(joinAt);
        MemoryTable table(13);
        ASSERT_EQ(table.Join(QStringLiteral("red")), 0);
        table.host.session.ColourClick(2, Red);
        // The newcomer sits down from inside the host's own event processing: in the middle of a
        // throw's tumbles, a walk, or a pause after either.
        int calls = 0;
        std::string traceAtJoin;
        QString memoAtJoin;
        table.host.window.onEvents = [&] {
            // Equality rather than "at least" seats the newcomer once. The count has already gone
            // up, so events processed during the Join itself cannot start a second one.
            if (++calls == joinAt) {
                // Both are noted before the Join, which may add lines of its own, so they show the
                // host as the newcomer found it.
                traceAtJoin = LastLine(table.host);
                memoAtJoin = table.host.ui.lines.back();
                ASSERT_EQ(table.Join(QStringLiteral("late")), 1);
            }
        };
        table.host.session.NewGameClick();
        ASSERT_TRUE(table.PlayToTheEnd());
        // If the game ended in fewer events than `joinAt`, nobody joined; this stops the test
        // before guests[1] is reached for.
        ASSERT_EQ(table.guests.size(), 2U);
        const Seat& late = *table.guests[1];
        if (traceAtJoin.starts_with("move ")) {
            // The move under way is played on the newcomer's board from where it began.
            duringAWalk = true;
            EXPECT_TRUE(late.trace.str().starts_with(traceAtJoin));
        }
        // The die was told, its throw not yet settled on the host.
        duringATumble = duringATumble || (memoAtJoin.startsWith(QStringLiteral("Send: ")) &&
                                          !traceAtJoin.starts_with("throw "));
        EXPECT_TRUE(late.game.GameOver);
        EXPECT_EQ(PositionOf(late).Pawns, PositionOf(table.host).Pawns);
        EXPECT_EQ(late.game.tools.ColourStatus, table.host.game.tools.ColourStatus);
        EXPECT_TRUE(Story(table.host).ends_with(Story(late)));
        EXPECT_TRUE(late.ui.messages.empty());
    }
    // Without these two the test could pass with joins that all fell in quiet moments. A change in
    // how often events are processed may call for another range of `joinAt`.
    EXPECT_TRUE(duringAWalk);
    EXPECT_TRUE(duringATumble);
}

TEST(LatecomerTest, AGuestWhoSitsDownAfterTheEndSeesTheFinalPositionAndTheGameOver) {
    MemoryTable table(4);
    table.host.session.NewGameClick();
    // Nobody holds a colour, so the game waits for no person and is played to its end within
    // NewGameClick.
    ASSERT_TRUE(table.host.game.GameOver);
    ASSERT_EQ(table.Join(QStringLiteral("late")), 0);
    table.Pump();
    const Seat& late = *table.guests[0];
    EXPECT_TRUE(late.game.GameOver);
    EXPECT_EQ(PositionOf(late), PositionOf(table.host));
    EXPECT_EQ(late.session.PlayerStatus(), 0);
    EXPECT_TRUE(late.ui.messages.empty());
}

TEST(LatecomerTest, APersonWhoComesBackGetsTheColourAndThePositionAndPlaysOn) {
    MemoryTable table(5);
    ASSERT_EQ(table.Join(QString::fromUtf8("Иван")), 0);
    ASSERT_EQ(table.Join(QStringLiteral("green")), 1);
    table.host.session.ColourClick(2, Yellow);
    table.host.session.ColourClick(3, Green);
    table.host.session.NewGameClick();
    PlayMoves(table, 25);

    // Иван leaves the table; the host's computer plays yellow meanwhile.
    table.guests[0]->session.ChatClose();
    // ChatClose ends the guest's own session; the host learns of it through the next call, and
    // keeps the colour for the name from then on.
    ASSERT_TRUE(table.guests[0]->ended);
    table.host.session.ClientDisconnected(table.connections[0]);
    EXPECT_EQ(table.host.session.Returning().Size(), 1U);
    PlayMoves(table, 25);

    const int back = table.Join(QString::fromUtf8("Иван"));
    // The seat that was left stays in `guests`, so the third Join gives 2. On the host the green
    // guest has moved up to user 2, which makes the returned person user 3, found at Users[2].
    ASSERT_EQ(back, 2);
    Seat& returned = *table.guests[2];
    table.Pump();
    // Giving the colour back uses up the entry kept for the name.
    EXPECT_EQ(table.host.session.Returning().Size(), 0U);
    EXPECT_EQ(table.host.session.Users().Users[2].Colour, Yellow);
    EXPECT_EQ(returned.ui.users.Users[2].Colour, Yellow);
    EXPECT_EQ(returned.game.HumanColour, Yellow);
    EXPECT_EQ(returned.game.BoardRotation, BoardRotationFor(Yellow));
    EXPECT_EQ(PositionOf(returned), PositionOf(table.host));
    // Every seat's memo says who came back, once: the guests' as a chat line without a name.
    const QString line = QString::fromUtf8("Иван се върна на масата.");
    EXPECT_EQ(CountOf(table.host.ui.lines, line), 1);
    for (Seat* seat : {table.guests[1].get(), &returned}) {
        EXPECT_EQ(CountOf(seat->ui.lines, QStringLiteral("> ") + line), 1);
    }

    // Yellow's moves are Иван's again: the host waits for his presses.
    ASSERT_TRUE(table.PlayToTheEnd());
    // The returned seat's trace starts at its second coming, so these are yellow moves made since
    // then.
    EXPECT_GT(MovesIn(returned, Yellow), 0);
    for (Seat* seat : {&table.host, table.guests[1].get(), &returned}) {
        EXPECT_TRUE(seat->game.GameOver);
        EXPECT_EQ(PositionOf(*seat).Pawns, PositionOf(table.host).Pawns);
        EXPECT_EQ(seat->game.tools.ColourStatus, table.host.game.tools.ColourStatus);
    }
    EXPECT_TRUE(Story(table.host).ends_with(Story(returned)));
    EXPECT_EQ(table.host.session.Returning().Size(), 0U);
}

// Each case does something different between the loss of blue's guest and the next arrival, then
// checks three things that must agree: the host's user table, the newcomer's own colour, and
// whether the return was announced.
TEST(LatecomerTest, AColourIsGivenBackOnlyToItsNameWhileTheGameRunsAndNobodyElseHoldsIt) {
    enum class Meanwhile { Nothing, GivenToOther, GivenAndTakenBack, NewGame, OtherName };
    const struct {
        Meanwhile meanwhile;
        PlayerColour expected;
    } cases[] = {
        {Meanwhile::Nothing, Blue},           {Meanwhile::GivenToOther, NoColour},
        {Meanwhile::GivenAndTakenBack, Blue}, {Meanwhile::NewGame, NoColour},
        {Meanwhile::OtherName, NoColour},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.meanwhile));
        MemoryTable table(3);
        ASSERT_EQ(table.Join(QStringLiteral("blue")), 0);
        ASSERT_EQ(table.Join(QStringLiteral("other")), 1);
        // The host holds red, so the game waits for a person and runs on after blue has gone.
        table.host.session.ColourClick(1, Red);
        table.host.session.ColourClick(2, Blue);
        table.host.session.NewGameClick();
        PlayMoves(table, 5);
        table.guests[0]->session.GuestConnectionLost();
        table.host.session.ClientDisconnected(table.connections[0]);
        switch (c.meanwhile) {
        case Meanwhile::GivenToOther:
            // With the first guest gone, "other" has moved up to user 2, so this click gives blue
            // to it.
            table.host.session.ColourClick(2, Blue);
            break;
        case Meanwhile::GivenAndTakenBack:
            table.host.session.ColourClick(2, Blue);
            // Blue is free again, and the entry for its old holder still counts.
            table.host.session.ColourClick(2, NoColour);
            break;
        case Meanwhile::NewGame:
            table.host.session.NewGameClick();
            break;
        // Nothing and OtherName need no step here; the latter differs in the name used below.
        default:
            break;
        }
        // Names are matched with regard to case: "Blue" is not the "blue" who left.
        const QString name =
            c.meanwhile == Meanwhile::OtherName ? QStringLiteral("Blue") : QStringLiteral("blue");
        const int back = table.Join(name);
        ASSERT_EQ(back, 2);
        EXPECT_EQ(table.host.session.Users().Users[2].Colour, c.expected);
        EXPECT_EQ(table.guests[2]->game.HumanColour, c.expected);
        const bool told =
            CountOf(table.host.ui.lines, name + QString::fromUtf8(" се върна на масата.")) == 1;
        EXPECT_EQ(told, IsColour(c.expected));
    }
}

TEST(LatecomerTest, AGuestWhoComesBackUnderTheNameOfSomeoneSeatedIsRefused) {
    MemoryTable table;
    ASSERT_EQ(table.Join(QStringLiteral("guest")), 0);
    table.host.session.ColourClick(2, Red);
    table.host.session.NewGameClick();
    const ConnectionId second = table.Connect();
    table.hostLink->Take(second);
    table.host.session.ClientRead(second, WriteJoinRequest(QStringLiteral("guest")));
    table.Advance(HostReader::JoinNameWait + 10);
    // The refusal is the whole answer: no user table, position or key goes with it, and the seated
    // guest keeps its place and colour.
    EXPECT_EQ(table.hostLink->Take(second), WriteNameTaken());
    EXPECT_EQ(table.host.session.Users().UserCount, 2);
    EXPECT_EQ(table.host.session.Users().Users[1].Colour, Red);
}

TEST(LatecomerTest, TheHostIgnoresAPositionAGuestSends) {
    MemoryTable table;
    ASSERT_EQ(table.Join(QStringLiteral("guest")), 0);
    table.host.session.ColourClick(2, Red);
    table.host.session.NewGameClick();
    PlayMoves(table, 3);
    const NetworkPosition before = PositionOf(table.host);
    NetworkPosition forged = before;
    // The forged position differs from the real one in a pawn and in the colours' status, so that
    // taking it over would show in the comparison with `before`.
    forged.Pawns[0] = {Home, 1};
    forged.ColourStatus = {0, 0, 0, 3};
    table.host.session.ClientRead(table.connections[0], WritePosition(forged));
    table.Pump();
    EXPECT_EQ(PositionOf(table.host), before);
    EXPECT_EQ(table.host.session.Users().UserCount, 2);
    // The message is passed over without dropping its sender.
    EXPECT_FALSE(table.hostLink->closed.contains(table.connections[0]));
    // The game goes on with the guest.
    ASSERT_TRUE(table.PlayToTheEnd());
}

TEST(LatecomerTest, AGuestBreaksCleanlyOnAPositionOutOfBoundsOrWithTheWrongFieldCount) {
    NetworkPosition good;
    for (std::size_t index = 0; index < good.Pawns.size(); ++index) {
        // Fills the squares 1 to 4 over and over, four pawns to a colour: index 5 gets square 2.
        good.Pawns[index] = {Yard, static_cast<std::int32_t>(index % 4) + 1};
    }
    const QByteArray written = WritePosition(good);
    // What is left is the bare fields, without the prefix and the closing semicolon, so the first
    // two cases can drop the last field or add one.
    const QByteArray fields = written.sliced(PositionPrefix.size()).chopped(1);
    // The replacements change one part of the good message at a time: the first pawn's area and
    // square, the last of the four colour statuses, then the die's two fields. A pattern that no
    // longer matched would leave the message good, and the guest would not end, so the test would
    // show it.
    for (const QByteArray& bytes : {
             "POSITION+" + fields.first(fields.lastIndexOf('+')) + ";",
             "POSITION+" + fields + "+0;",
             QByteArray(written).replace("POSITION+0+1+", "POSITION+1+0+"),
             QByteArray(written).replace("POSITION+0+1+", "POSITION+1+57+"),
             QByteArray(written).replace("POSITION+0+1+", "POSITION+4+1+"),
             QByteArray(written).replace("+0+0+0+0+0+0;", "+0+0+0+4+0+0;"),
             QByteArray(written).replace("+0+0;", "+7+1;"),
             QByteArray(written).replace("+0+0;", "+3+0;"),
             QByteArray("POSITION+;"),
             QByteArray("POSITION+x;"),
         }) {
        MemoryTable table;
        table.Join(QStringLiteral("guest"));
        Seat& guest = *table.guests[0];
        // A copy, taken before the bad bytes are read: a refused position must not have moved a
        // single pawn.
        const auto pawns = guest.game.tools.Pawns;
        guest.session.GuestRead(bytes);
        EXPECT_TRUE(guest.ended) << bytes.toStdString();
        EXPECT_EQ(guest.ui.messages,
                  std::vector<QString>{QString::fromUtf8("Връзката с масата се разпадна!")})
            << bytes.toStdString();
        EXPECT_EQ(guest.session.NetworkMode(), 0);
        EXPECT_EQ(guest.game.tools.Pawns, pawns);
    }
    // The good one is taken.
    MemoryTable table;
    table.Join(QStringLiteral("guest"));
    // The same bytes unaltered are accepted, along with the statuses that follow them, so the
    // cases above fail by their changes and not by the message they start from.
    table.guests[0]->session.GuestRead(written + WriteGameStatus(Red) + WritePlayerStatus(0));
    EXPECT_FALSE(table.guests[0]->ended);
    EXPECT_EQ(table.guests[0]->session.GameStatus(), Red);
}

TEST(LatecomerTest, ComingsAndGoingsByTheHundredLeaveTheTablesMemoryBounded) {
    MemoryTable table(9);
    ASSERT_EQ(table.Join(QStringLiteral("stays")), 0);
    table.host.session.ColourClick(2, Red);
    table.host.session.NewGameClick();
    std::size_t mostKept = 0;
    int comeBacks = 0;
    for (int round = 0; round < 300 && !table.host.game.GameOver; ++round) {
        // Five names: three hold a colour each, two only look on.
        const int who = round % 5;
        // `guests` grows with each visit, so `seat` keeps rising although few people sit at the
        // table at once.
        const int seat = table.Join(QStringLiteral("p") + QString::number(who));
        ASSERT_GE(seat, 0) << round;
        const auto index = static_cast<std::size_t>(seat);
        const std::int32_t user = table.host.session.Users().UserCount;
        // The newcomer is the last user, so its number equals the count. A colour it holds right
        // after joining, before any click, was given back to it.
        if (table.host.session.Users().Users[static_cast<std::size_t>(user - 1)].Colour != 0) {
            ++comeBacks;
        } else if (who < 3) {
            // Names p0 to p2 get the three colours from Yellow on at their first visit; "stays"
            // holds red throughout.
            table.host.session.ColourClick(user, Yellow + who);
        }
        table.Pump();
        table.PressDueMoves();
        table.Pump();
        // Half leave by closing their window, half drop.
        if (round % 2 == 0) {
            table.guests[index]->session.ChatClose();
        } else {
            table.guests[index]->session.GuestConnectionLost();
        }
        // The host is told in the same way for both kinds of leaving, and just the host and
        // "stays" may remain.
        table.host.session.ClientDisconnected(table.connections[index]);
        mostKept = std::max(mostKept, table.host.session.Returning().Size());
        EXPECT_LE(table.host.session.Users().UserCount, 2);
    }
    // What is kept grows with the colours held, not with the visits: three names hold one each.
    // The two checks after it make sure that colours were in fact kept and given back.
    EXPECT_LE(mostKept, 3U);
    EXPECT_GT(mostKept, 0U);
    EXPECT_GT(comeBacks, 10);
    ASSERT_TRUE(table.PlayToTheEnd());
    // Past the game's end nothing is kept for anyone.
    EXPECT_EQ(table.host.session.Returning().Size(), 0U);
    const int last = table.Join(QStringLiteral("p0"));
    ASSERT_GE(last, 0);
    EXPECT_EQ(table.host.session.Returning().Size(), 0U);
    // p0 held a colour during the game, but comes back after its end as an onlooker.
    EXPECT_EQ(table.host.session.Users().Users[2].Colour, NoColour);
}

} // namespace
} // namespace pulograd

/*
 * Plays table games between a TNetwork host and its guests in one process, and checks that the
 * seats agree on pawns, places, chat and ending. Messages wait in a MemoryTable's links until Pump
 * carries them, or a test feeds bytes in by hand to cut, delay or invent them, and Advance moves
 * the clock for time limits. The usual order is to join the guests, give out colours with
 * ColourClick and then start with NewGameClick. Further tests cover joining, the limits on
 * connections and queued messages, and the return of the local game.
 */
#include "memorytable.h"
#include "net/protocol/gamereader.h"
#include "net/protocol/windows1251.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace pulograd {
namespace {

using testing::MemoryTable;
using testing::Seat;

// A copy of the trace as it stands now; what the seat writes later is not in it.
std::string TraceOf(const Seat& seat) {
    return seat.trace.str();
}

TEST(TNetworkTest, AHostAndTwoGuestsPlayAWholeGameAndEverySeatTellsItAlike) {
    MemoryTable table;
    const int yellow = table.Join(QString::fromUtf8("Жълтия"), true);
    const int green = table.Join(QStringLiteral("green"));
    ASSERT_EQ(yellow, 0);
    ASSERT_EQ(green, 1);
    table.host.session.ColourClick(1, Red);
    // Join returns an index into `guests`, while ColourClick counts users from 1 with the host
    // first. Guest 0 is therefore user 2 and guest 1 is user 3.
    table.host.session.ColourClick(2, Yellow);
    table.host.session.ColourClick(3, Green);
    table.Pump();
    EXPECT_EQ(table.host.game.HumanColour, Red);
    EXPECT_EQ(table.guests[0]->game.HumanColour, Yellow);
    EXPECT_EQ(table.guests[1]->game.HumanColour, Green);

    // Nothing is pumped here; the line travels with the game's own messages while PlayToTheEnd
    // runs.
    table.guests[0]->session.SendChatLine(QString::fromUtf8("здравейте"));
    table.host.session.NewGameClick();
    ASSERT_TRUE(table.PlayToTheEnd());
    for (Seat* seat : table.Seats()) {
        EXPECT_TRUE(seat->game.GameOver);
        EXPECT_EQ(seat->game.tools.ColourStatus, table.host.game.tools.ColourStatus);
        EXPECT_TRUE(seat->ui.messages.empty());
    }
    // The same story everywhere, up to each seat's own ending.
    const std::string hostTrace = TraceOf(table.host);
    // Cuts at the last "end ", because the final line differs between winner and losers. All
    // before it must match character for character.
    const std::string story = hostTrace.substr(0, hostTrace.rfind("end "));
    // Guards against the comparison below passing on traces that are nearly empty.
    EXPECT_GT(story.size(), 1000U);
    for (const auto& guest : table.guests) {
        const std::string trace = TraceOf(*guest);
        EXPECT_EQ(trace.substr(0, trace.rfind("end ")), story);
    }
    // Each seat sees its own ending: won only when its colour came first.
    for (Seat* seat : table.Seats()) {
        const bool won = seat->game.tools.Status(seat->game.HumanColour) == 1;
        EXPECT_TRUE(TraceOf(*seat).ends_with(won ? "end won\n" : "end lost\n"));
    }
    // The chat line reached every seat under its sender's name.
    const QString line = QString::fromUtf8("Жълтия> здравейте");
    for (Seat* seat : table.Seats()) {
        // Exactly once, at the sender's seat too: the line may be neither lost nor shown a second
        // time when the host passes it on.
        EXPECT_EQ(std::count(seat->ui.lines.begin(), seat->ui.lines.end(), line), 1);
    }
}

TEST(TNetworkTest, AColourNobodyHoldsIsPlayedByTheHostAfterEveryThrow) {
    MemoryTable table;
    // Nobody holds a colour: the host's computer plays the whole game by itself.
    table.host.session.NewGameClick();
    // No Pump or press is needed: the game is already over when NewGameClick returns.
    EXPECT_TRUE(table.host.game.GameOver);
    const std::string trace = TraceOf(table.host);
    // The line for the third place is followed directly by the ending, so no fourth place is told.
    // The host holds no colour, so its ending is "lost".
    EXPECT_NE(trace.find(" 3\nend lost\n"), std::string::npos);
    // An onlooker sees no ending picture but the trace tells the end.
    EXPECT_TRUE(trace.ends_with("end lost\n"));
    // A host left busy after playing alone would only queue the requests that come later.
    EXPECT_FALSE(table.host.session.Busy());
}

// The places the trace tells, in order: colour and place.
std::vector<std::pair<PlayerColour, std::int32_t>> PlacesOf(const std::string& trace) {
    std::vector<std::pair<PlayerColour, std::int32_t>> places;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        PlayerColour colour = 0;
        std::int32_t place = 0;
        // Lines of another kind do not give two numbers and are skipped; "place 2 1" becomes {2,
        // 1}. The %d conversions write through int pointers, so both variables must stay of type
        // int underneath.
        if (std::sscanf(line.c_str(), "place %d %d", &colour, &place) == 2) {
            places.emplace_back(colour, place);
        }
    }
    return places;
}

TEST(TNetworkTest, TheGameEndsWhenEveryColourAPersonHoldsHasFinished) {
    struct Case {
        std::uint64_t seed;
        std::vector<PlayerColour> held;
    };
    bool endedByTheHeld = false;
    bool endedByAThirdPlace = false;
    // The seed settles the dice, so each case plays the same game every time. The two checks after
    // the loop depend on these seeds: if the dice are drawn in another way, they may have to be
    // chosen anew to reach both endings.
    for (const Case& c :
         {Case{1, {Blue}}, Case{2, {Red}}, Case{3, {Yellow}}, Case{4, {Green}}, Case{5, {Blue}},
          Case{6, {Red, Green}}, Case{7, {Yellow, Blue}}, Case{8, {Red, Yellow}}}) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        MemoryTable table(c.seed);
        // The first held colour is the host's, and a second one goes to a guest who joins only in
        // that case.
        table.host.session.ColourClick(1, c.held.front());
        if (c.held.size() > 1) {
            ASSERT_EQ(table.Join(QStringLiteral("guest")), 0);
            table.host.session.ColourClick(2, c.held.back());
        }
        table.host.session.NewGameClick();
        ASSERT_TRUE(table.PlayToTheEnd());
        // The game ends at the first place after which no held colour is still racing, or at the
        // third place, whichever comes first, and at no other.
        const std::string trace = TraceOf(table.host);
        const auto places = PlacesOf(trace);
        std::size_t heldFinished = 0;
        // The size stands for "no ending found yet", and the loop stops as soon as a real index
        // replaces it.
        std::size_t ending = places.size();
        for (std::size_t i = 0; i < places.size() && ending == places.size(); ++i) {
            const auto [colour, place] = places[i];
            // Adds 1 when the colour of this place is a held one and 0 otherwise.
            heldFinished += std::count(c.held.begin(), c.held.end(), colour);
            // With only Blue held and Blue coming second, the ending is index 1 and the trace must
            // tell two places. With Red and Green held and the places Red, Blue, Yellow, one held
            // colour is still racing, but the third place ends the game at index 2.
            if (heldFinished == c.held.size() || place == 3) {
                ending = i;
                (heldFinished == c.held.size() ? endedByTheHeld : endedByAThirdPlace) = true;
            }
        }
        // Fails both when places are told after the ending and when no ending was found, since
        // `ending` is then still the size.
        ASSERT_EQ(ending + 1, places.size()) << trace;
        // The host holds the first colour of the case, so its ending is "won" only if that colour
        // came first.
        EXPECT_TRUE(trace.ends_with(
            table.host.game.tools.Status(c.held.front()) == 1 ? "end won\n" : "end lost\n"));
        for (Seat* seat : table.Seats()) {
            EXPECT_TRUE(seat->game.GameOver);
            EXPECT_EQ(seat->game.tools.ColourStatus, table.host.game.tools.ColourStatus);
        }
    }
    // The cases reach both endings.
    EXPECT_TRUE(endedByTheHeld);
    EXPECT_TRUE(endedByAThirdPlace);
}

TEST(TNetworkTest, ANewGamePutsEveryPawnBackOnEverySeatEvenWhileAGameRuns) {
    MemoryTable table;
    table.Join(QStringLiteral("guest"));
    table.host.session.ColourClick(2, Green);
    table.host.session.NewGameClick();
    table.Pump();
    // Play a while, until some pawn is out.
    bool out = false;
    // How soon a pawn leaves the yard depends on the dice, so several rounds are allowed. The
    // guest's board is the one looked at, which shows that the guest too has something to put
    // back.
    for (int step = 0; step < 200 && !out; ++step) {
        table.Pump();
        table.PressDueMoves();
        for (const PawnRecord& pawn : table.guests[0]->game.tools.Pawns) {
            out = out || pawn.state != Yard;
        }
    }
    ASSERT_TRUE(out);
    // The new game has to interrupt a running one, so the old one must not have ended by itself.
    ASSERT_FALSE(table.host.game.GameOver);
    table.host.session.NewGameClick();
    // The new game's first throw waits for the guest's contribution to its die: the guest reads
    // what the host sent, and before its answer reaches the host, nobody has thrown.
    table.guests[0]->session.GuestRead(table.hostLink->Take(table.connections[0]));
    for (Seat* seat : table.Seats()) {
        for (PlayerColour colour = Red; colour <= Blue; ++colour) {
            for (std::int32_t number = 1; number <= 4; ++number) {
                EXPECT_EQ(seat->game.tools.Pawn(colour, number).state, Yard);
            }
        }
        // Both seats must already count the new game as running, although its first throw is still
        // to come.
        EXPECT_FALSE(seat->game.GameOver);
    }
    // With the guest's answer delivered the new game must go on and not end at once.
    table.Pump();
    EXPECT_FALSE(table.host.game.GameOver);
}

TEST(TNetworkTest, TheHostIsAskedBeforeAColourIsTakenFromAGuestWhoHoldsIt) {
    // Users: 1 the host, 2 and 3 guests. `before` gives the colours first, with no question.
    struct Case {
        const char* what;
        // The user who is to get the colour, counted as in ColourClick.
        std::int32_t to;
        PlayerColour colour;
        // The reply the host's window will give. It is No in the cases where nothing is asked, and
        // the colour still changes hands there, so the reply is not consulted.
        bool answer;
        bool asked;
        // The colours held afterwards by the host, the first guest and the second guest, in that
        // order. A person holds one colour at most: a host that takes Yellow gives up Red.
        std::array<PlayerColour, 3> after;
    };
    for (const Case& c : {
             Case{"a free colour", 3, Green, false, false, {Red, Yellow, Green}},
             Case{
                 "the host's own colour to a guest", 3, Red, false, false, {NoColour, Yellow, Red}},
             Case{"a guest's colour, No", 3, Yellow, false, true, {Red, Yellow, NoColour}},
             Case{"a guest's colour, Yes", 3, Yellow, true, true, {Red, NoColour, Yellow}},
             Case{"a guest's colour to the host, No",
                  1,
                  Yellow,
                  false,
                  true,
                  {Red, Yellow, NoColour}},
             Case{"a guest's colour to the host, Yes",
                  1,
                  Yellow,
                  true,
                  true,
                  {Yellow, NoColour, NoColour}},
         }) {
        SCOPED_TRACE(c.what);
        MemoryTable table;
        ASSERT_EQ(table.Join(QStringLiteral("Мария")), 0);
        ASSERT_EQ(table.Join(QStringLiteral("Петър")), 1);
        table.host.session.ColourClick(1, Red);
        table.host.session.ColourClick(2, Yellow);
        table.Pump();
        // Giving out free colours must not have asked anything, or the count below would include
        // those questions.
        ASSERT_TRUE(table.host.ui.questions.empty());
        table.host.ui.answer = c.answer;
        table.host.session.ColourClick(c.to, c.colour);
        table.Pump();
        ASSERT_EQ(table.host.ui.questions.size(), c.asked ? 1U : 0U);
        if (c.asked) {
            // The question names the colour, the one who holds it and the one who is to get it;
            // the host appears as "Домакин". The assertion above ensures that there is a first
            // question to read.
            EXPECT_EQ(
                table.host.ui.questions.front(),
                QString::fromUtf8("Цвят „Жълт“ е на Мария. Наистина ли желаеш да го дадеш на ") +
                    (c.to == 1 ? QString::fromUtf8("Домакин") : QStringLiteral("Петър")) +
                    QStringLiteral("?"));
        }
        EXPECT_EQ(table.host.game.HumanColour, c.after[0]);
        EXPECT_EQ(table.guests[0]->game.HumanColour, c.after[1]);
        EXPECT_EQ(table.guests[1]->game.HumanColour, c.after[2]);
    }
}

TEST(TNetworkTest, TheJoinRequestWaitsForTheRestOfAShortName) {
    MemoryTable table;
    const ConnectionId connection = table.Connect();
    EXPECT_EQ(table.hostLink->Take(connection), WriteGreeting());
    // The request has no end mark, so the host cannot tell "Bo" from the start of a longer name
    // and has to wait for more.
    table.host.session.ClientRead(connection, "Connect me+Bo");
    table.Advance(100);
    EXPECT_TRUE(table.hostLink->Take(connection).isEmpty());
    table.host.session.ClientRead(connection, "b");
    // The whole wait passes after the last piece, and only then is the guest accepted, with both
    // pieces joined to "Bob".
    table.Advance(HostReader::JoinNameWait);
    EXPECT_EQ(table.hostLink->Take(connection), WriteAccepted(QString::fromUtf8("Маса")));
    // The list of users does not come together with the acceptance but after this pause. Its count
    // of 2 is the host and Bob.
    table.Advance(TNetwork::UsersInfoPause);
    const QByteArray users = table.hostLink->Take(connection);
    EXPECT_TRUE(users.startsWith("USERSINFO+2+"));
    EXPECT_EQ(table.host.session.Users().Users[1].Name(), "Bob");

    // Twenty bytes of name need no wait.
    const ConnectionId second = table.Connect();
    table.hostLink->Take(second);
    // The name is full at twenty bytes, so the answer comes without moving the clock, and the
    // other five bytes are dropped.
    table.host.session.ClientRead(second, "Connect me+" + QByteArray(25, 'x'));
    EXPECT_EQ(table.hostLink->Take(second), WriteAccepted(QString::fromUtf8("Маса")));
    EXPECT_EQ(table.host.session.Users().Users[2].Name(), QByteArray(20, 'x'));
}

TEST(TNetworkTest, AGuestThatLosesItsConnectionLeavesWithTheMessageAndTheLocalGameComesBack) {
    MemoryTable table;
    table.Join(QStringLiteral("guest"));
    Seat& guest = *table.guests[0];
    // While seated, the guest's game belongs to the table and is marked with NetworkColour.
    EXPECT_EQ(guest.game.ColourToMove, NetworkColour);
    guest.session.GuestConnectionLost();
    EXPECT_TRUE(guest.ended);
    EXPECT_EQ(guest.ui.messages,
              std::vector<QString>{QString::fromUtf8("Връзката с масата се разпадна!")});
    EXPECT_TRUE(guest.ui.chatClosed);
    // Mode 0 means no table; a seated guest has mode 2.
    EXPECT_EQ(guest.session.NetworkMode(), 0);
}

TEST(TNetworkTest, AGuestBreaksOnWhatNoHostSends) {
    // Some of these are broken in themselves, by a value out of range, a missing number or an
    // extra plus. The two that end in "MOVE+1+1;" consist of well-formed messages and are refused
    // because of what came before the move.
    for (const QByteArray& bytes :
         {QByteArray("GAMESTATUS+5;"), QByteArray("GAMESTATUS+-2;"), QByteArray("GAMESTATUS+x;"),
          QByteArray("GAMESTATUS+1+;"), QByteArray("PLAYERSTATUS+2;"), QByteArray("ZAR+;"),
          QByteArray("GAMESTATUS+1;MOVE+1+1;"), QByteArray("GAMESTATUS+1;ZAR+3;MOVE+1+1;"),
          QByteArray("MOVE+1;"), QByteArray("USERSINFO+x+")}) {
        MemoryTable table;
        table.Join(QStringLiteral("guest"));
        Seat& guest = *table.guests[0];
        guest.session.GuestRead(bytes);
        EXPECT_TRUE(guest.ended) << bytes.toStdString();
        // One message only, even where more bytes follow the bad one.
        EXPECT_EQ(guest.ui.messages.size(), 1U) << bytes.toStdString();
    }
}

TEST(TNetworkTest, AGuestShowsTheDieItIsSentClampedAndIgnoresWhatItDoesNotKnow) {
    MemoryTable table;
    table.Join(QStringLiteral("guest"));
    Seat& guest = *table.guests[0];
    // "ZAR" is cut in the middle, so the guest must keep the unfinished tail and join it to the
    // next read.
    guest.session.GuestRead("GAMESTATUS+2;PLAYERSTATUS+0;ZA");
    guest.session.GuestRead("R+9;HELLO+1;CHAT+;");
    EXPECT_FALSE(guest.ended);
    // The 9 is shown as a 6 on the board, while the line in the chat below keeps the number as
    // sent.
    EXPECT_EQ(guest.game.DieValue, 6);
    EXPECT_EQ(guest.game.DieOwner, Yellow);
    // The last two lines come from the die and the empty chat message, so the unknown HELLO
    // between them added none.
    EXPECT_EQ(guest.ui.lines[guest.ui.lines.size() - 2], QStringLiteral("Proc: 9"));
    EXPECT_EQ(guest.ui.lines.back(), QStringLiteral("> "));
}

TEST(TNetworkTest, AConnectionThatDoesNotJoinInTenSecondsIsClosed) {
    MemoryTable table;
    const ConnectionId idle = table.Connect();
    const ConnectionId slow = table.Connect();
    // The start of a request does not lengthen the time: this connection is closed at the same
    // moment as the silent one.
    table.host.session.ClientRead(slow, "Conn");
    // One step before the limit nobody may be closed; the next step must close both.
    table.Advance(TNetwork::JoinTimeLimit - 1);
    EXPECT_TRUE(table.hostLink->closed.empty());
    table.Advance(1);
    EXPECT_TRUE(table.hostLink->closed.contains(idle));
    EXPECT_TRUE(table.hostLink->closed.contains(slow));
    // A guest that joined in time stays.
    const int joined = table.Join(QStringLiteral("guest"));
    table.Advance(2 * TNetwork::JoinTimeLimit);
    EXPECT_FALSE(
        table.hostLink->closed.contains(table.connections[static_cast<std::size_t>(joined)]));
}

TEST(TNetworkTest, AtMostTenConnectionsWaitToJoinAndAJoinOrALossMakesRoom) {
    MemoryTable table;
    // A reference and not a copy, so it also shows connections closed later in the test.
    const std::set<ConnectionId>& closed = table.hostLink->closed;
    std::vector<ConnectionId> waiting;
    for (int i = 0; i < TNetwork::MaxWaitingConnections; ++i) {
        waiting.push_back(table.Connect());
        EXPECT_EQ(table.hostLink->Take(waiting.back()), WriteGreeting());
    }
    EXPECT_TRUE(closed.empty());
    const ConnectionId extra = table.Connect();
    // The one too many is closed at once, without any time passing.
    EXPECT_TRUE(closed.contains(extra));
    // The first one joins: one more may wait, but not two.
    table.host.session.ClientRead(waiting[0], WriteJoinRequest(QStringLiteral("first")));
    // "first" is shorter than twenty bytes, so the host accepts it only after the wait for the
    // rest of the name. Until then it still takes up a waiting place.
    table.Advance(HostReader::JoinNameWait + 10);
    ASSERT_EQ(table.host.session.Users().UserCount, 2);
    const ConnectionId afterJoin = table.Connect();
    EXPECT_FALSE(closed.contains(afterJoin));
    EXPECT_EQ(table.hostLink->Take(afterJoin), WriteGreeting());
    // The place that became free is taken by `afterJoin`, so the next connection is refused again.
    EXPECT_TRUE(closed.contains(table.Connect()));
    // One that goes away unjoined makes room too.
    table.host.session.ClientDisconnected(waiting[1]);
    const ConnectionId afterLoss = table.Connect();
    EXPECT_FALSE(closed.contains(afterLoss));
    EXPECT_TRUE(closed.contains(table.Connect()));
    // The clock has not reached the joining limit, so the closings above came from the number of
    // connections and not from time running out.
    EXPECT_LT(table.clock, TNetwork::JoinTimeLimit);
}

// Plays until `colour`, which a guest holds, must move and every other colour is the host's
// computer's; whether it came to that.
bool UntilDueThoughTheHostIsBusy(MemoryTable& table, PlayerColour colour) {
    for (int i = 0; i < 1000; ++i) {
        // Status 1 means that the throw is made and a person has to choose a pawn.
        if (table.host.session.GameStatus() == colour && table.host.session.PlayerStatus() == 1) {
            return true;
        }
        // Pump returns false when it had nothing to carry; only then is time moved on, so that the
        // host's next timed step can happen.
        if (!table.Pump()) {
            table.Advance(100);
        }
    }
    return false;
}

TEST(TNetworkTest, AGuestHasAtMostSixtyFourMoveRequestsWaitingWhileTheHostIsBusy) {
    // The right request comes after `before` others. With one less than the limit it takes the
    // last place, and with the full limit there is none left for it.
    for (const int before : {TNetwork::QueuedPerGuest - 1, TNetwork::QueuedPerGuest}) {
        SCOPED_TRACE(before);
        MemoryTable table;
        table.Join(QStringLiteral("first"));
        table.Join(QStringLiteral("second"));
        table.host.session.ColourClick(2, Red);
        table.host.session.NewGameClick();
        ASSERT_TRUE(UntilDueThoughTheHostIsBusy(table, Red));
        const auto pawns = table.host.game.tools.Pawns;
        const std::int32_t pick =
            ChooseComputerPawn(table.host.game.tools, Red, table.host.game.DieValue);
        ASSERT_NE(pick, 0);
        // While the host is busy, the second guest asks for a move it may not make, and the
        // first asks `before` times for one it may not make, then for the right one.
        table.host.session.SetBusy(true);
        // Shows that the limit counts for each guest separately. If this request counted against
        // the first guest, the right one would be over the limit in both rounds.
        table.host.session.ClientRead(table.connections[1], WriteMove(Yellow, 1));
        QByteArray requests;
        for (int i = 0; i < before; ++i) {
            requests += WriteMove(Yellow, 1);
        }
        // All in one read, so the limit has to be applied message by message and not once for each
        // read.
        table.host.session.ClientRead(table.connections[0], requests + WriteMove(Red, pick));
        table.host.session.SetBusy(false);
        table.host.session.ProcessQueue();
        // Within the limit the right one is made; past it, it was never queued.
        const bool moved = table.host.game.tools.Pawns != pawns;
        EXPECT_EQ(moved, before < TNetwork::QueuedPerGuest);
        // The useless requests were dropped without costing red its turn: the host still waits for
        // the same move.
        if (!moved) {
            EXPECT_EQ(table.host.session.GameStatus(), Red);
            EXPECT_EQ(table.host.session.PlayerStatus(), 1);
            // Once the queue is empty the guest is heard again.
            table.host.session.ClientRead(table.connections[0], WriteMove(Red, pick));
            EXPECT_NE(table.host.game.tools.Pawns, pawns);
        }
    }
}

TEST(TNetworkTest, AGuestBreaksWhenMoreThanTheLimitOfTheTablesMessagesWaitUnread) {
    // The limit itself is still allowed; one message more is not.
    for (const std::size_t waiting : {TNetwork::QueueLimit, TNetwork::QueueLimit + 1}) {
        SCOPED_TRACE(waiting);
        MemoryTable table;
        table.Join(QStringLiteral("guest"));
        Seat& guest = *table.guests[0];
        // A busy guest only stores what it reads, so all the messages pile up in its queue.
        guest.session.SetBusy(true);
        QByteArray messages;
        for (std::size_t i = 0; i < waiting; ++i) {
            messages += WriteChat(QStringLiteral("host"), QStringLiteral("x"));
        }
        guest.session.GuestRead(messages);
        // At the limit the guest stays seated in mode 2 with no message. One past it, the guest
        // has left in mode 0 and was told so exactly once.
        EXPECT_EQ(guest.ended, waiting > TNetwork::QueueLimit);
        EXPECT_EQ(guest.session.NetworkMode(), waiting > TNetwork::QueueLimit ? 0 : 2);
        EXPECT_EQ(guest.ui.messages.size(), waiting > TNetwork::QueueLimit ? 1U : 0U);
    }
}

TEST(TNetworkTest, TheColourOfAPersonWhoLeavesWhileItMustMoveIsPlayedByTheHost) {
    MemoryTable table;
    table.Join(QStringLiteral("guest"));
    table.host.session.ColourClick(2, Red);
    table.host.session.NewGameClick();
    // A new game starts with red, so the guest's colour is the first to throw.
    ASSERT_EQ(table.host.session.GameStatus(), Red);
    // Red throws until a pawn can move, then waits for its person.
    for (int i = 0; i < 100 && table.host.session.PlayerStatus() != 1; ++i) {
        table.Pump();
    }
    ASSERT_EQ(table.host.session.GameStatus(), Red);
    ASSERT_EQ(table.host.session.PlayerStatus(), 1);
    // The host finishes the game within this call: nothing is pumped or pressed after it, and yet
    // GameOver is checked just below.
    table.host.session.ClientDisconnected(table.connections[0]);
    EXPECT_EQ(table.host.session.Users().UserCount, 1);
    // Nobody holds a colour now: the host's computer played the game to its end.
    EXPECT_TRUE(table.host.game.GameOver);
    const QString left = QString::fromUtf8("guest става от масата.");
    EXPECT_EQ(std::count(table.host.ui.lines.begin(), table.host.ui.lines.end(), left), 1);
}

// The game comes back to the local table only when the session is handed back; a session that is
// simply released leaves its game alone and no longer reachable.
TEST(TNetworkTest, TheLocalGameComesBackOnlyWhenHandedBack) {
    for (const bool handBack : {false, true}) {
        SCOPED_TRACE(handBack ? "handed back" : "released");
        NullBoardView view;
        HeadlessWindow window;
        // Made outside the inner block so that it outlives the session, as the checks after the
        // block need it.
        Game game{view, window, MakeComputerPlayer};
        testing::RecordingTableUi ui;
        game.FormShow(3);
        {
            // Destroyed at the end of this block. What follows therefore sees the game with its
            // session gone, whether it was handed back or simply released.
            TNetwork session(game, ui);
            session.OpenTable(ui.settings, std::make_unique<testing::MemoryHostLink>());
            ASSERT_TRUE(game.InTableGame());
            if (handBack) {
                session.HandBack();
                EXPECT_EQ(session.NetworkMode(), 0);
            }
        }
        EXPECT_EQ(game.InTableGame(), !handBack);
        // Presses reach no table any more, whichever way the session went.
        game.SpacePressed();
        game.PawnMouseDown(1, true);
        // After a hand-back the local game is there with nobody to move yet. After a mere release
        // the mark of the table game stays, and the presses change nothing.
        EXPECT_EQ(game.ColourToMove, handBack ? NoColour : NetworkColour);
    }
}

} // namespace
} // namespace pulograd

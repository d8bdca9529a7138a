#include "memorytable.h"
#include "net/protocol/gamereader.h"
#include "net/protocol/windows1251.h"

#include <gtest/gtest.h>

namespace pulograd {
namespace {

using testing::MemoryTable;
using testing::Seat;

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
    table.host.session.ColourClick(2, Yellow);
    table.host.session.ColourClick(3, Green);
    table.Pump();
    EXPECT_EQ(table.host.game.HumanColour, Red);
    EXPECT_EQ(table.guests[0]->game.HumanColour, Yellow);
    EXPECT_EQ(table.guests[1]->game.HumanColour, Green);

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
    const std::string story = hostTrace.substr(0, hostTrace.rfind("end "));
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
        EXPECT_EQ(std::count(seat->ui.lines.begin(), seat->ui.lines.end(), line), 1);
    }
}

TEST(TNetworkTest, AColourNobodyHoldsIsPlayedByTheHostAfterEveryThrow) {
    MemoryTable table;
    // Nobody holds a colour: the host's computer plays the whole game by itself.
    table.host.session.NewGameClick();
    EXPECT_TRUE(table.host.game.GameOver);
    const std::string trace = TraceOf(table.host);
    EXPECT_NE(trace.find(" 3\nend lost\n"), std::string::npos);
    // An onlooker sees no ending picture but the trace tells the end.
    EXPECT_TRUE(trace.ends_with("end lost\n"));
    EXPECT_FALSE(table.host.session.Busy());
}

TEST(TNetworkTest, TheGameEndsWhenEveryColourAPersonHoldsHasFinished) {
    MemoryTable table;
    table.host.session.ColourClick(1, Blue);
    table.host.session.NewGameClick();
    ASSERT_TRUE(table.PlayToTheEnd());
    std::int32_t finished = 0;
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        finished += table.host.game.tools.Status(colour) > 0;
    }
    // Either three colours finished, or blue did and the game stopped right there.
    const std::string trace = TraceOf(table.host);
    const std::string lastPlace = trace.substr(trace.rfind("place "));
    if (table.host.game.tools.Status(Blue) > 0) {
        EXPECT_TRUE(lastPlace.starts_with("place 4 ")) << lastPlace;
        EXPECT_TRUE(
            trace.ends_with(table.host.game.tools.Status(Blue) == 1 ? "end won\n" : "end lost\n"));
    } else {
        EXPECT_EQ(finished, 3);
    }
}

TEST(TNetworkTest, ANewGamePutsEveryPawnBackOnEverySeatEvenWhileAGameRuns) {
    MemoryTable table;
    table.Join(QStringLiteral("guest"));
    table.host.session.ColourClick(2, Green);
    table.host.session.NewGameClick();
    table.Pump();
    // Play a while, until some pawn is out.
    for (int step = 0; step < 200; ++step) {
        table.Pump();
        table.PressDueMoves();
    }
    bool out = false;
    for (const PawnRecord& pawn : table.guests[0]->game.tools.Pawns) {
        out = out || pawn.state != Yard;
    }
    ASSERT_TRUE(out);
    table.host.session.NewGameClick();
    table.Pump();
    for (Seat* seat : table.Seats()) {
        // Red has thrown once at most since: only red may have a pawn out.
        for (PlayerColour colour = Yellow; colour <= Blue; ++colour) {
            for (std::int32_t number = 1; number <= 4; ++number) {
                EXPECT_EQ(seat->game.tools.Pawn(colour, number).state, Yard);
            }
        }
        EXPECT_FALSE(seat->game.GameOver);
    }
}

TEST(TNetworkTest, TheJoinRequestWaitsForTheRestOfAShortName) {
    MemoryTable table;
    const ConnectionId connection = table.Connect();
    EXPECT_EQ(table.hostLink->Take(connection), WriteGreeting());
    table.host.session.ClientRead(connection, "Connect me+Bo");
    table.Advance(100);
    EXPECT_TRUE(table.hostLink->Take(connection).isEmpty());
    table.host.session.ClientRead(connection, "b");
    table.Advance(HostReader::JoinNameWait);
    EXPECT_EQ(table.hostLink->Take(connection), WriteAccepted(QString::fromUtf8("Маса")));
    table.Advance(TNetwork::UsersInfoPause);
    const QByteArray users = table.hostLink->Take(connection);
    EXPECT_TRUE(users.startsWith("USERSINFO+2+"));
    EXPECT_EQ(table.host.session.Users().Users[1].Name(), "Bob");

    // Twenty bytes of name need no wait.
    const ConnectionId second = table.Connect();
    table.hostLink->Take(second);
    table.host.session.ClientRead(second, "Connect me+" + QByteArray(25, 'x'));
    EXPECT_EQ(table.hostLink->Take(second), WriteAccepted(QString::fromUtf8("Маса")));
    EXPECT_EQ(table.host.session.Users().Users[2].Name(), QByteArray(20, 'x'));
}

TEST(TNetworkTest, AGuestThatLosesItsConnectionLeavesWithTheMessageAndTheLocalGameComesBack) {
    MemoryTable table;
    table.Join(QStringLiteral("guest"));
    Seat& guest = *table.guests[0];
    EXPECT_EQ(guest.game.ColourToMove, NetworkColour);
    guest.session.GuestConnectionLost();
    EXPECT_TRUE(guest.ended);
    EXPECT_EQ(guest.ui.messages,
              std::vector<QString>{QString::fromUtf8("Връзката с масата се разпадна!")});
    EXPECT_TRUE(guest.ui.chatClosed);
    EXPECT_EQ(guest.session.NetworkMode(), 0);
}

TEST(TNetworkTest, AGuestBreaksOnWhatNoHostSends) {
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
        EXPECT_EQ(guest.ui.messages.size(), 1U) << bytes.toStdString();
    }
}

TEST(TNetworkTest, AGuestShowsTheDieItIsSentClampedAndIgnoresWhatItDoesNotKnow) {
    MemoryTable table;
    table.Join(QStringLiteral("guest"));
    Seat& guest = *table.guests[0];
    guest.session.GuestRead("GAMESTATUS+2;PLAYERSTATUS+0;ZA");
    guest.session.GuestRead("R+9;HELLO+1;CHAT+;");
    EXPECT_FALSE(guest.ended);
    EXPECT_EQ(guest.game.DieValue, 6);
    EXPECT_EQ(guest.game.DieOwner, Yellow);
    EXPECT_EQ(guest.ui.lines[guest.ui.lines.size() - 2], QStringLiteral("Proc: 9"));
    EXPECT_EQ(guest.ui.lines.back(), QStringLiteral("> "));
}

TEST(TNetworkTest, AConnectionThatDoesNotJoinInTenSecondsIsClosed) {
    MemoryTable table;
    const ConnectionId idle = table.Connect();
    const ConnectionId slow = table.Connect();
    table.host.session.ClientRead(slow, "Conn");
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

TEST(TNetworkTest, TheColourOfAPersonWhoLeavesWhileItMustMoveIsPlayedByTheHost) {
    MemoryTable table;
    table.Join(QStringLiteral("guest"));
    table.host.session.ColourClick(2, Red);
    table.host.session.NewGameClick();
    ASSERT_EQ(table.host.session.GameStatus(), Red);
    // Red throws until a pawn can move, then waits for its person.
    for (int i = 0; i < 100 && table.host.session.PlayerStatus() != 1; ++i) {
        table.Pump();
    }
    ASSERT_EQ(table.host.session.GameStatus(), Red);
    ASSERT_EQ(table.host.session.PlayerStatus(), 1);
    table.host.session.ClientDisconnected(table.connections[0]);
    EXPECT_EQ(table.host.session.Users().UserCount, 1);
    // Nobody holds a colour now: the host's computer played the game to its end.
    EXPECT_TRUE(table.host.game.GameOver);
    const QString left = QString::fromUtf8("guest става от масата.");
    EXPECT_EQ(std::count(table.host.ui.lines.begin(), table.host.ui.lines.end(), left), 1);
}

} // namespace
} // namespace pulograd

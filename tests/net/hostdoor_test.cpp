/*
 * Drives a HostDoor through the life of a connection: it is greeted and waits, asks to join, is
 * admitted, and from then on its bytes are reported as whole messages. DoorBench stands on both
 * sides of the door, calling it as the network would and recording what it sends, closes and
 * reports. Time moves only through Advance, which lets the tests check each limit one millisecond
 * before it and exactly on it.
 */
#include "net/protocol/tablemessages.h"
#include "net/session/hostdoor.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace pulograd {
namespace {

// What the door sent and closed, kept outside the link so that it outlives the door's link.
struct LinkLog {
    // Bytes pile up here until taken, so several sends show up joined in the order they were made.
    std::map<ConnectionId, QByteArray> sent;
    std::set<ConnectionId> closed;
    // Where each connection comes from; none when not given.
    std::map<ConnectionId, QByteArray> addresses;

    // Empties the record as it reads it, so each call shows what was sent since the last one. A
    // connection that was sent nothing gives an empty array.
    QByteArray Take(ConnectionId connection) { return std::exchange(sent[connection], {}); }
};

struct LoggingLink : HostLink {
    explicit LoggingLink(LinkLog& log) : log(log) {}
    void Send(ConnectionId connection, const QByteArray& bytes) override {
        log.sent[connection] += bytes;
    }
    void Close(ConnectionId connection) override { log.closed.insert(connection); }
    // An empty address means unknown. The limit for one address does not apply to it, or the test
    // that fills all ten waiting places without addresses would stop at two.
    QByteArray PeerAddress(ConnectionId connection) const override {
        const auto found = log.addresses.find(connection);
        return found == log.addresses.end() ? QByteArray() : found->second;
    }
    LinkLog& log;
};

// A door over a memory link with a clock that moves only when the test says, writing down what
// it reports.
struct DoorBench {
    std::int64_t clock = 0;
    HostDoor door;
    LinkLog log;
    // Points at the record, not at the LoggingLink, which belongs to the door once Open has been
    // called.
    LinkLog* link = &log;
    std::vector<std::pair<ConnectionId, QByteArray>> requests;
    std::vector<std::pair<ConnectionId, QByteArray>> messages;
    std::vector<ConnectionId> left;
    // Numbers are never reused within a bench, so the record of a closed connection cannot mix
    // with that of a later one.
    ConnectionId next = 1;

    // The clock and the callbacks capture this, so a bench must not be copied or moved.
    DoorBench() {
        door.SetClock([this] { return clock; });
        door.Open(std::make_unique<LoggingLink>(log));
        door.OnJoinRequest = [this](ConnectionId connection, const QByteArray& name,
                                    const QByteArray&) { requests.emplace_back(connection, name); };
        door.OnMessages = [this](ConnectionId connection, const std::vector<QByteArray>& read) {
            // A batch is flattened into single entries; the order is kept, but not which messages
            // came together.
            for (const QByteArray& message : read) {
                messages.emplace_back(connection, message);
            }
        };
        door.OnLeft = [this](ConnectionId connection) { left.push_back(connection); };
    }

    ConnectionId Connect(const QByteArray& address = {}) {
        const ConnectionId connection = next++;
        if (!address.isEmpty()) {
            // Stored before the door hears of the connection, because the door decides on the
            // address while Connected runs.
            log.addresses[connection] = address;
        }
        door.Connected(connection);
        return connection;
    }
    // A connection that has joined, its greeting and acceptance taken.
    ConnectionId Joined() {
        // Twenty bytes complete a name, so the request is reported without waiting and Admit can
        // follow at once.
        const ConnectionId connection = Connect();
        door.Read(connection, "Connect me+" + QByteArray(20, 'j'));
        door.Admit(connection, "OK+t");
        link->Take(connection);
        // Until the pause is over the door holds back what follows the acceptance. Passing it here
        // lets later sends go straight out, but it also moves the clock for every other connection
        // of the bench.
        Advance(HostDoor::UsersInfoPause);
        link->Take(connection);
        return connection;
    }
    void Advance(std::int64_t milliseconds) {
        // The clock jumps in one go and the door ticks once, so everything that fell due in
        // between happens in that single tick.
        clock += milliseconds;
        door.Tick();
    }
};

TEST(HostDoorTest, KeepsAtMostTenWaitingConnectionsAndGreetsThoseItKeeps) {
    DoorBench bench;
    std::vector<ConnectionId> waiting;
    for (int i = 0; i < HostDoor::MaxWaitingConnections; ++i) {
        waiting.push_back(bench.Connect());
        EXPECT_EQ(bench.link->Take(waiting.back()), WriteGreeting());
    }
    // The eleventh is closed inside Connected and is not even greeted.
    const ConnectionId extra = bench.Connect();
    EXPECT_TRUE(bench.link->closed.contains(extra));
    EXPECT_FALSE(bench.door.Holds(extra));
    EXPECT_TRUE(bench.link->Take(extra).isEmpty());
    // A connection that joins no longer waits, and makes room for one more.
    bench.door.Read(waiting.front(), "Connect me+" + QByteArray(20, 'a'));
    // Admission, not the request, ends the waiting. Nine are left waiting, the next connection
    // makes ten again, and the one after it is turned away.
    bench.door.Admit(waiting.front(), "OK+t");
    const ConnectionId room = bench.Connect();
    EXPECT_FALSE(bench.link->closed.contains(room));
    EXPECT_TRUE(bench.door.Holds(room));
    const ConnectionId full = bench.Connect();
    EXPECT_TRUE(bench.link->closed.contains(full));
    // A waiting connection that leaves makes room too.
    bench.door.Disconnected(waiting.back());
    EXPECT_FALSE(bench.link->closed.contains(bench.Connect()));
}

TEST(HostDoorTest, OneAddressKeepsAtMostTwoConnectionsWaitingAndJoinedOnesDoNotCount) {
    DoorBench bench;
    const QByteArray crowd = "192.0.2.7";
    const ConnectionId first = bench.Connect(crowd);
    const ConnectionId second = bench.Connect(crowd);
    // Turned away although only two of the ten waiting places are taken.
    const ConnectionId third = bench.Connect(crowd);
    EXPECT_FALSE(bench.link->closed.contains(first));
    EXPECT_FALSE(bench.link->closed.contains(second));
    EXPECT_TRUE(bench.link->closed.contains(third));
    EXPECT_FALSE(bench.door.Holds(third));
    // Others are still let in while that address is full.
    for (const QByteArray& other : {QByteArray("192.0.2.8"), QByteArray("2001:db8::1")}) {
        const ConnectionId connection = bench.Connect(other);
        EXPECT_FALSE(bench.link->closed.contains(connection)) << other.toStdString();
        EXPECT_EQ(bench.link->Take(connection), WriteGreeting());
    }
    // One of them joins: the address has room for one more waiting connection, not two.
    bench.door.Read(first, "Connect me+" + QByteArray(20, 'a'));
    // One from this address still waits, so the next connection brings it back to two and the one
    // after that is closed.
    bench.door.Admit(first, "OK+t");
    EXPECT_FALSE(bench.link->closed.contains(bench.Connect(crowd)));
    EXPECT_TRUE(bench.link->closed.contains(bench.Connect(crowd)));
    // A waiting one that goes makes room as well.
    bench.door.Disconnected(second);
    EXPECT_FALSE(bench.link->closed.contains(bench.Connect(crowd)));
}

TEST(HostDoorTest, AJoinRequestIsReportedOnceItsNameIsCompleteOrItsWaitIsOver) {
    struct Case {
        const char* what;
        std::vector<QByteArray> reads;
        std::int64_t reportedAfter; // -1: at once
        QByteArray name;
    };
    // The request with a zero byte is given its length, 11 bytes for "Connect me+" and 5 for the
    // rest, because a plain literal would end at the zero. The reads of a case arrive one after
    // the other with no time between them.
    const std::vector<Case> cases{
        {"twenty bytes of name", {"Connect me+" + QByteArray(25, 'x')}, -1, QByteArray(20, 'x')},
        {"a name cut by a zero byte",
         {QByteArray("Connect me+ab\0cd", 16)},
         HostReader::JoinNameWait,
         "ab"},
        {"a short name", {"Connect me+Bo"}, HostReader::JoinNameWait, "Bo"},
        {"a short name over two reads", {"Connect me+Bo", "b"}, HostReader::JoinNameWait, "Bob"},
        {"a request split before its name", {"Conn", "ect me+Al"}, HostReader::JoinNameWait, "Al"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        DoorBench bench;
        const ConnectionId connection = bench.Connect();
        for (const QByteArray& read : test.reads) {
            bench.door.Read(connection, read);
        }
        // A short name might still grow, so it is reported exactly when the wait ends, not a
        // millisecond earlier. Cases marked -1 skip this and must have been reported already.
        if (test.reportedAfter > 0) {
            bench.Advance(test.reportedAfter - 1);
            EXPECT_TRUE(bench.requests.empty());
            bench.Advance(1);
        }
        ASSERT_EQ(bench.requests.size(), 1U);
        EXPECT_EQ(bench.requests[0].first, connection);
        EXPECT_EQ(bench.requests[0].second, test.name);
        // A request is answered once: a second one from the same connection is not reported.
        bench.door.Read(connection, "Connect me+" + QByteArray(20, 'y'));
        // Passes a whole further wait, so that a second request merely put off would show up as
        // well.
        bench.Advance(HostReader::JoinNameWait);
        EXPECT_EQ(bench.requests.size(), 1U);
    }
}

TEST(HostDoorTest, WhatFollowsTheAcceptanceWaitsItsPause) {
    DoorBench bench;
    const ConnectionId connection = bench.Connect();
    bench.link->Take(connection);
    bench.door.Read(connection, "Connect me+" + QByteArray(20, 'g'));
    // The acceptance has no closing ";", so bytes sent right behind it could run into it. The door
    // therefore sends it at once and holds the next two sends back.
    bench.door.Admit(connection, "OK+table");
    bench.door.Send(connection, "USERSINFO+");
    bench.door.Send(connection, "CHAT+a+b;");
    EXPECT_EQ(bench.link->Take(connection), "OK+table");
    bench.Advance(HostDoor::UsersInfoPause - 1);
    EXPECT_TRUE(bench.link->Take(connection).isEmpty());
    bench.Advance(1);
    // What was held goes out as one piece, in the order it was sent.
    EXPECT_EQ(bench.link->Take(connection), "USERSINFO+CHAT+a+b;");
    // After the pause bytes go at once.
    bench.door.Send(connection, "ZAR+3;");
    EXPECT_EQ(bench.link->Take(connection), "ZAR+3;");
}

TEST(HostDoorTest, AConnectionThatHasNotJoinedInTimeIsClosedAndReportedGone) {
    DoorBench bench;
    const ConnectionId idle = bench.Connect();
    const ConnectionId rejected = bench.Connect();
    // Asked to join but never admitted: a request alone does not stop the time limit.
    bench.door.Read(rejected, "Connect me+" + QByteArray(20, 'r'));
    const ConnectionId joined = bench.Joined();
    // Joined has already moved the clock by UsersInfoPause. Taking that off puts the clock one
    // millisecond before the limit for the two connections made at time zero.
    bench.Advance(HostDoor::JoinTimeLimit - 1 - HostDoor::UsersInfoPause);
    EXPECT_TRUE(bench.link->closed.empty());
    EXPECT_TRUE(bench.left.empty());
    bench.Advance(1);
    EXPECT_TRUE(bench.link->closed.contains(idle));
    EXPECT_TRUE(bench.link->closed.contains(rejected));
    // Reported in the order they connected.
    EXPECT_EQ(bench.left, (std::vector<ConnectionId>{idle, rejected}));
    bench.Advance(3 * HostDoor::JoinTimeLimit);
    EXPECT_FALSE(bench.link->closed.contains(joined));
    EXPECT_TRUE(bench.door.Holds(joined));
}

TEST(HostDoorTest, AJoinedGuestsBytesAreCutIntoMessagesAndAnOverflowDropsIt) {
    DoorBench bench;
    const ConnectionId guest = bench.Joined();
    // The unfinished "MO" is kept until the next read completes it as "MOVE+1+2".
    bench.door.Read(guest, "CHAT+a+hi;MO");
    bench.door.Read(guest, "VE+1+2;");
    EXPECT_EQ(bench.messages, (std::vector<std::pair<ConnectionId, QByteArray>>{
                                  {guest, "CHAT+a+hi"}, {guest, "MOVE+1+2"}}));
    // One byte over the limit and no ";" among them. The guest is closed and reported gone, and
    // none of these bytes reach OnMessages.
    bench.door.Read(guest, QByteArray(HostReader::InputLimit + 1, 'x'));
    EXPECT_TRUE(bench.link->closed.contains(guest));
    EXPECT_EQ(bench.left, std::vector<ConnectionId>{guest});
    EXPECT_EQ(bench.messages.size(), 2U);
}

TEST(HostDoorTest, AClosedDoorClosesEveryConnectionAndHearsNothingMore) {
    DoorBench bench;
    const ConnectionId waiting = bench.Connect();
    const ConnectionId guest = bench.Joined();
    // Waiting and joined connections are closed alike, but OnLeft is not called for them: whoever
    // closes the door gets no report of each guest.
    bench.door.Close();
    EXPECT_FALSE(bench.door.IsOpen());
    EXPECT_EQ(bench.link->closed, (std::set<ConnectionId>{waiting, guest}));
    EXPECT_FALSE(bench.door.Holds(waiting));
    EXPECT_FALSE(bench.door.Holds(guest));
    // A number the bench has not handed out; a closed door neither greets it nor keeps it.
    bench.door.Connected(99);
    bench.door.Read(guest, "CHAT+a+b;");
    bench.Advance(2 * HostDoor::JoinTimeLimit);
    EXPECT_TRUE(bench.link->Take(99).isEmpty());
    EXPECT_TRUE(bench.messages.empty());
    EXPECT_TRUE(bench.left.empty());
}

} // namespace
} // namespace pulograd

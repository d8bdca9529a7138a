/*
 * Checks the number that ties a guest's move request to one particular throw: how it is read and
 * written, when the host refuses it, and how a guest learns it and sends it back. Host and guests
 * live in one process on a MemoryTable, so a test can hand bytes to either side at the moment it
 * chooses. RedMustMove brings a table to the point where the host waits for red's move. Tests then
 * compare the host's pawns before and after a request to see whether it was applied.
 */
#include "memorytable.h"
#include "net/protocol/gamereader.h"
#include "net/protocol/thrownumber.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace pulograd {
namespace {

using testing::MemoryTable;
using testing::UntilItMustMove;

TEST(ThrowNumberTest, MoveRequestsAndThrowNumbersReadWithinTheirBounds) {
    struct Case {
        const char* message;
        GameMessage::Kind kind;
        std::int32_t value;
        std::int32_t pawn;
        std::int32_t throwNumber;
    };
    using Kind = GameMessage::Kind;
    // A move without a number reads as throw 0, while a written 0 is broken, so 0 can only mean
    // that no number was given. 2147483647 is the largest 32-bit value and is accepted; one more
    // is broken instead of wrapping round.
    const Case cases[] = {
        {"MOVE+2+3", Kind::Move, 2, 3, 0},
        {"MOVE+2+3+17", Kind::Move, 2, 3, 17},
        {"MOVE+2+3+2147483647", Kind::Move, 2, 3, 2147483647},
        {"MOVE+2+3+0", Kind::Broken, 0, 0, 0},
        {"MOVE+2+3+-4", Kind::Broken, 0, 0, 0},
        {"MOVE+2+3+", Kind::Broken, 0, 0, 0},
        {"MOVE+2+3+4+5", Kind::Broken, 0, 0, 0},
        {"MOVE+2+3+2147483648", Kind::Broken, 0, 0, 0},
        {"THROW+1", Kind::ThrowNumber, 1, 0, 0},
        {"THROW+2147483647", Kind::ThrowNumber, 2147483647, 0, 0},
        {"THROW+0", Kind::Broken, 0, 0, 0},
        {"THROW+-1", Kind::Broken, 0, 0, 0},
        {"THROW+", Kind::Broken, 0, 0, 0},
        {"THROW+1+2", Kind::Broken, 0, 0, 0},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.message);
        const GameMessage read = ReadGameMessage(item.message);
        EXPECT_EQ(read.kind, item.kind);
        // For a broken message only the kind is checked; its other fields carry no promise.
        if (item.kind != Kind::Broken) {
            EXPECT_EQ(read.Value, item.value);
            EXPECT_EQ(read.Pawn, item.pawn);
            EXPECT_EQ(read.Throw, item.throwNumber);
        }
    }
    // The writers end a message with a semicolon, while ReadGameMessage above is given messages
    // without it.
    EXPECT_EQ(WriteNumberedMove(Red, 4, 12), "MOVE+1+4+12;");
    EXPECT_EQ(WriteThrowNumber(9), "THROW+9;");
    // Numbering starts again after the last number, so the count never overflows or reaches the
    // invalid 0.
    EXPECT_EQ(NextThrowNumber(LastThrowNumber), FirstThrowNumber);
}

// A table where the first guest holds red and red must move.
struct RedMustMove {
    MemoryTable table;
    // A constructor cannot use ASSERT_TRUE, so the outcome is kept here and each test must assert
    // it first.
    bool ready = false;

    RedMustMove() {
        table.Join(QStringLiteral("red"));
        // User 1 is the host, so user 2 is the guest that just joined. Red is given before the
        // game starts, otherwise the host's computer would play it.
        table.host.session.ColourClick(2, Red);
        table.host.session.NewGameClick();
        ready = UntilItMustMove(table, Red);
    }
    // Chosen from the host's own pawns and die, so the move itself is a valid one and a refusal
    // comes from the number.
    std::int32_t Pick() const {
        return ChooseComputerPawn(table.host.game.tools, Red, table.host.game.DieValue);
    }
    // Goes round the guest's session and gives the host the bytes as if the first guest had sent
    // them.
    void Ask(const QByteArray& request) {
        table.host.session.ClientRead(table.connections[0], request);
    }
};

TEST(ThrowNumberTest, TheHostAppliesARequestOnlyWhenItAnswersTheThrowNowDue) {
    for (const std::int32_t offset : {-1, 1, 0}) {
        SCOPED_TRACE(offset);
        // A new table for each offset, so no request is judged after an earlier one has changed
        // the game. With 7 due, 6 and 8 must change nothing and 7 must move a pawn.
        RedMustMove bench;
        ASSERT_TRUE(bench.ready);
        const auto pawns = bench.table.host.game.tools.Pawns;
        const std::int32_t due = bench.table.host.session.ThrowNumber();
        ASSERT_TRUE(IsThrowNumber(due));
        bench.Ask(WriteNumberedMove(Red, bench.Pick(), due + offset));
        EXPECT_EQ(bench.table.host.game.tools.Pawns != pawns, offset == 0);
    }
}

TEST(ThrowNumberTest, ALateRequestIsNotAppliedToTheColoursNextThrow) {
    RedMustMove bench;
    ASSERT_TRUE(bench.ready);
    const std::int32_t missed = bench.table.host.session.ThrowNumber();
    // The time runs out and the host's computer moves for red.
    bench.table.host.session.RunOutMoveDeadline();
    ASSERT_NE(bench.table.host.session.ThrowNumber(), missed);
    // Red is to move again, so colour and status are the same as at the missed throw and only the
    // number tells the two apart.
    ASSERT_TRUE(UntilItMustMove(bench.table, Red));
    const auto pawns = bench.table.host.game.tools.Pawns;
    // The request for the missed throw comes now: it answers nothing that is due.
    bench.Ask(WriteNumberedMove(Red, bench.Pick(), missed));
    EXPECT_EQ(bench.table.host.game.tools.Pawns, pawns);
    EXPECT_EQ(bench.table.host.session.PlayerStatus(), 1);
    // A request with the due number goes through at once, which shows that the late one used up
    // neither the turn nor the guest's right to move.
    bench.Ask(WriteNumberedMove(Red, bench.Pick(), bench.table.host.session.ThrowNumber()));
    EXPECT_NE(bench.table.host.game.tools.Pawns, pawns);
}

TEST(ThrowNumberTest, AnEarlyRequestWaitingWhileTheHostIsBusyIsNotAppliedToTheNextThrow) {
    RedMustMove bench;
    ASSERT_TRUE(bench.ready);
    const std::int32_t before = bench.table.host.session.ThrowNumber();
    const auto pawns = bench.table.host.game.tools.Pawns;
    // Sent before the guest saw the throw now due: it names the one before.
    bench.table.host.session.SetBusy(true);
    bench.Ask(WriteNumberedMove(Red, bench.Pick(), before - 1));
    bench.table.host.session.SetBusy(false);
    // The waiting request is taken up here, after the host is free again, so this covers the queue
    // and not the direct path.
    bench.table.host.session.ProcessQueue();
    EXPECT_EQ(bench.table.host.game.tools.Pawns, pawns);
    EXPECT_EQ(bench.table.host.session.PlayerStatus(), 1);
}

TEST(ThrowNumberTest, AnOlderGuestsRequestsGoWithoutANumberButANumberingGuestsMayNot) {
    {
        RedMustMove older;
        ASSERT_TRUE(older.ready);
        const auto pawns = older.table.host.game.tools.Pawns;
        older.Ask(WriteMove(Red, older.Pick()));
        EXPECT_NE(older.table.host.game.tools.Pawns, pawns);
    }
    RedMustMove newer;
    ASSERT_TRUE(newer.ready);
    const auto pawns = newer.table.host.game.tools.Pawns;
    newer.Ask(WriteNumberedMove(Red, newer.Pick(), newer.table.host.session.ThrowNumber() + 5));
    // The request before this one had a number, though not the due one. That is enough to mark the
    // guest as numbering, so this otherwise valid request without a number is refused, unlike the
    // older guest's.
    newer.Ask(WriteMove(Red, newer.Pick()));
    EXPECT_EQ(newer.table.host.game.tools.Pawns, pawns);
}

TEST(ThrowNumberTest, AGuestIsToldTheThrowItMustAnswerAndNamesItWhenItMoves) {
    RedMustMove bench;
    ASSERT_TRUE(bench.ready);
    testing::Seat& guest = *bench.table.guests[0];
    bench.table.Pump();
    EXPECT_EQ(guest.session.ThrowNumber(), bench.table.host.session.ThrowNumber());
    ASSERT_TRUE(bench.table.PressDueMoves());
    // Read before anything is pumped to the host, so the link holds just this press. The host has
    // not moved yet either, so Pick() still gives the pawn that was due.
    const std::string sent = bench.table.guestLinks[0]->sent.toStdString();
    EXPECT_EQ(sent,
              WriteNumberedMove(Red, bench.Pick(), guest.session.ThrowNumber()).toStdString());
}

TEST(ThrowNumberTest, AGuestThatPressesBetweenTheHostsMessagesNeverNamesAnOldThrow) {
    RedMustMove bench;
    ASSERT_TRUE(bench.ready);
    MemoryTable& table = bench.table;
    std::int32_t refused = 0;
    table.host.session.OnStaleMoveRefused = [&](PlayerColour, std::int32_t) { ++refused; };
    // The host's messages reach the guest one read at a time, and the person presses whenever
    // the board lets them: between a new turn's "GAMESTATUS+" and its "PLAYERSTATUS+" too.
    testing::Seat& guest = *table.guests[0];
    // The limit keeps a stuck game from looping for ever; the GameOver check below then fails.
    for (int step = 0; step < 20000 && !table.host.game.GameOver; ++step) {
        table.PressDueMoves();
        const QByteArray down = table.hostLink->Take(table.connections[0]);
        qsizetype from = 0;
        while (from < down.size()) {
            // "A+1;B+2;" goes in as "A+1;" and then "B+2;", with a press tried after each. A tail
            // without a semicolon is passed on as it is.
            const qsizetype end = down.indexOf(';', from);
            const qsizetype next = end < 0 ? down.size() : end + 1;
            guest.session.GuestRead(QByteArrayView(down).sliced(from, next - from));
            table.PressDueMoves();
            from = next;
        }
        // Takes the guest's bytes and leaves the link empty, so no request is delivered twice.
        const QByteArray up = std::exchange(table.guestLinks[0]->sent, {});
        if (!up.isEmpty()) {
            table.host.session.ClientRead(table.connections[0], up);
        } else if (down.isEmpty()) {
            // The clock moves only when neither side had anything to say in this round.
            table.Advance(100);
        }
    }
    // No refusals would prove little if the game had stopped early, so both are required.
    EXPECT_TRUE(table.host.game.GameOver);
    EXPECT_EQ(refused, 0);
}

TEST(ThrowNumberTest, ANewcomerWhileAPersonMustMoveIsToldTheThrowNumber) {
    MemoryTable table;
    table.Join(QStringLiteral("yellow"));
    table.host.session.ColourClick(2, Yellow);
    table.host.session.NewGameClick();
    ASSERT_TRUE(UntilItMustMove(table, Yellow));
    // Joins after the throw was made, so it can know the number only if the host tells a newcomer
    // separately. The check below also guards the cast to an index.
    const int late = table.Join(QStringLiteral("late"));
    ASSERT_GE(late, 0);
    table.Pump();
    EXPECT_EQ(table.guests[static_cast<std::size_t>(late)]->session.ThrowNumber(),
              table.host.session.ThrowNumber());
}

TEST(ThrowNumberTest, AGuestBreaksOnAThrowNumberOutOfItsBounds) {
    for (const char* message : {"THROW+0;", "THROW+-3;", "THROW+x;", "THROW+2147483648;"}) {
        SCOPED_TRACE(message);
        // Each message needs a new table, since the guest has left after the first bad one.
        MemoryTable table;
        table.Join(QStringLiteral("guest"));
        table.guests[0]->session.GuestRead(QByteArray(message));
        EXPECT_TRUE(table.guests[0]->ended);
    }
}

} // namespace
} // namespace pulograd

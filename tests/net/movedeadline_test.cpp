#include "loopback.h"
#include "memorytable.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace pulograd {
namespace {

using testing::MemoryTable;
using testing::PlayUntil;
using testing::PressWhenDue;
using testing::Seat;
using testing::WaitFor;

QString Late(const QString& name) {
    return QString::fromUtf8("Времето на ") + name +
           QString::fromUtf8(" за ход изтече — мести компютърът.");
}

QString Released(const QString& name) {
    return name +
           QString::fromUtf8(" пропусна три хода подред и става кибик — компютърът поема цвета.");
}

std::int64_t Count(const std::vector<QString>& lines, const QString& line) {
    return std::count(lines.begin(), lines.end(), line);
}

bool Due(const Seat& host, PlayerColour colour) {
    return host.session.GameStatus() == colour && host.session.PlayerStatus() == 1 &&
           !host.session.Busy();
}

// Lets the time of `name`'s next move run out while the `players` move in time: the host's
// computer moves for that colour and the table goes on.
bool Miss(MemoryTable& table, const std::vector<Seat*>& players, const QString& name) {
    const std::int64_t before = Count(table.host.ui.lines, Late(name));
    return PlayUntil(table, players,
                     [&] { return Count(table.host.ui.lines, Late(name)) == before + 1; });
}

TEST(MoveDeadlineTest, AGuestsMissedMovesAreMadeByTheHostAndTheThirdInARowGivesUpTheColour) {
    MemoryTable table;
    table.host.session.SetMoveSeconds(1);
    const QString name = QString::fromUtf8("Иван");
    table.Join(name);
    table.Join(QString::fromUtf8("Мария"));
    table.Pump();
    Seat& silent = *table.guests[0];
    const std::vector<Seat*> others{table.guests[1].get()};
    // The guests learn the table's time for a move from the host's record.
    EXPECT_EQ(silent.session.MoveSeconds(), 1);
    table.host.session.ColourClick(2, Yellow);
    table.host.session.ColourClick(3, Green);
    table.host.session.NewGameClick();

    ASSERT_TRUE(Miss(table, others, name));
    // A move in time starts the count again.
    ASSERT_TRUE(PlayUntil(table, others, [&] { return Due(table.host, Yellow); }));
    table.Pump();
    const auto yellowMoves = [&] {
        return QString::fromStdString(table.host.trace.str()).count(QStringLiteral("move 2 "));
    };
    const qsizetype movesBefore = yellowMoves();
    PressWhenDue(silent);
    ASSERT_TRUE(PlayUntil(table, others, [&] { return yellowMoves() == movesBefore + 1; }));
    ASSERT_EQ(Count(table.host.ui.lines, Late(name)), 1);
    ASSERT_TRUE(Miss(table, others, name));
    ASSERT_TRUE(Miss(table, others, name));
    EXPECT_EQ(table.host.session.Users().Users[1].Colour, Yellow);
    EXPECT_EQ(Count(table.host.ui.lines, Released(name)), 0);
    ASSERT_TRUE(Miss(table, others, name));

    // The third miss in a row: the person stays at the table as an onlooker, every seat is told.
    table.Pump();
    EXPECT_EQ(Count(table.host.ui.lines, Late(name)), 4);
    EXPECT_EQ(Count(table.host.ui.lines, Released(name)), 1);
    EXPECT_EQ(table.host.session.Users().UserCount, 3);
    EXPECT_EQ(table.host.session.Users().Users[1].Colour, NoColour);
    EXPECT_EQ(silent.session.Users().Users[1].Colour, NoColour);
    EXPECT_EQ(silent.game.HumanColour, NoColour);
    EXPECT_EQ(Count(silent.ui.lines, QStringLiteral("> ") + Late(name)), 4);
    EXPECT_EQ(Count(silent.ui.lines, QStringLiteral("> ") + Released(name)), 1);
    ASSERT_FALSE(table.host.game.GameOver);

    // Given the colour again, the person starts with no misses.
    table.host.session.ColourClick(2, Yellow);
    ASSERT_TRUE(Miss(table, others, name));
    EXPECT_EQ(table.host.session.Users().Users[1].Colour, Yellow);
    EXPECT_EQ(Count(table.host.ui.lines, Released(name)), 1);
    EXPECT_FALSE(silent.ended);
}

TEST(MoveDeadlineTest, TheHostsOwnColourHasTheSameTimeAndIsGivenUpLikeAGuests) {
    MemoryTable table;
    table.host.session.SetMoveSeconds(1);
    const QString name = table.host.session.PlayerName();
    table.host.session.ColourClick(1, Green);
    ASSERT_EQ(table.host.game.HumanColour, Green);
    table.host.session.NewGameClick();
    for (int miss = 0; miss < 3; ++miss) {
        ASSERT_TRUE(Miss(table, {}, name)) << miss;
    }
    EXPECT_EQ(table.host.session.Users().Users[0].Colour, NoColour);
    EXPECT_EQ(table.host.game.HumanColour, NoColour);
    EXPECT_EQ(Count(table.host.ui.lines, Released(name)), 1);
    // Nobody holds a colour now: the host's computer plays on without waiting.
    EXPECT_TRUE(WaitFor([&] { return table.host.game.GameOver; }));
}

} // namespace
} // namespace pulograd

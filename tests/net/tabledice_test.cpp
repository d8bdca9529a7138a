#include "memorytable.h"
#include "net/protocol/dicemessages.h"
#include "net/protocol/gamereader.h"
#include "net/session/tabledice.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace pulograd {
namespace {

using testing::MemoryTable;
using testing::Seat;

const std::string Hex(64, 'a');

TEST(DiceMessagesTest, EachMessageIsReadOnlyWithinItsBounds) {
    struct Case {
        std::string message;
        bool read;
    };
    const Case cases[] = {
        {"DICE+COMMIT+" + Hex, true},
        {"DICE+PART+" + Hex, true},
        {"DICE+SEED+" + Hex, true},
        {"DICE+MIX+0", true},
        {"DICE+MIX+2+" + Hex + "+" + Hex, true},
        {"DICE+MIX+9+" +
             [] {
                 std::string parts = Hex;
                 for (int i = 1; i < 9; ++i) {
                     parts += "+" + Hex;
                 }
                 return parts;
             }(),
         true},
        {"DICE+MIX+10", false}, // more contributions than a table has guests
        {"DICE+MIX+-1", false},
        {"DICE+MIX+2+" + Hex, false},
        {"DICE+MIX+1+" + Hex + "+" + Hex, false},
        {"DICE+MIX", false},
        {"DICE+COMMIT+" + std::string(63, 'a'), false},
        {"DICE+COMMIT+" + std::string(65, 'a'), false},
        {"DICE+COMMIT+" + std::string(64, 'A'), false}, // the table writes lower case only
        {"DICE+COMMIT+" + std::string(63, 'a') + "g", false},
        {"DICE+COMMIT+" + Hex + "+" + Hex, false},
        {"DICE+COMMIT", false},
        {"DICE+ROLL+" + Hex, false},
        {"DICE+", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.message);
        const QByteArray bytes = QByteArray::fromStdString(test.message);
        EXPECT_TRUE(IsDiceMessage(bytes));
        EXPECT_EQ(ReadDiceMessage(bytes).has_value(), test.read);
        // A table of an older version passes over every one of them.
        EXPECT_EQ(ReadGameMessage(bytes).kind, GameMessage::Kind::Dropped);
    }
    // What the table writes reads back as itself.
    DieSeed seed{};
    seed[0] = 0xAB;
    const QByteArray mix = WriteDiceMix({seed, DieSeed{}});
    const std::optional<DiceMessage> read = ReadDiceMessage(QByteArrayView(mix).chopped(1));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->parts, (std::vector<DieSeed>{seed, DieSeed{}}));
    EXPECT_EQ(WriteDiceSeed(seed), "DICE+SEED+ab" + QByteArray(62, '0') + ";");
}

TEST(HostDiceTest, TheHostTakesOneContributionFromEachGuestItWaitsForWhileItWaits) {
    QtDieKeys keys(3);
    DiceSource dice;
    dice.SetKeys(keys);
    HostDice host;
    host.Commit(dice, {7, 9}, 1000);
    DieSeed first{};
    first[0] = 1;
    DieSeed second{};
    second[0] = 2;
    host.Contribution(8, first); // not at the table when the game started
    host.Contribution(9, second);
    host.Contribution(9, first); // a second one from the same guest
    EXPECT_FALSE(host.Due(1000 + HostDice::ContributionTime - 1));
    host.Contribution(7, first);
    EXPECT_TRUE(host.Due(1001));
    const QByteArray mix = host.Mix(dice);
    // In the order of the guests at the commitment, whatever the order they came in.
    EXPECT_EQ(mix, WriteDiceMix({first, second}));
    host.Contribution(7, second); // too late: the die is made
    EXPECT_FALSE(host.Collecting());
    const std::optional<QByteArray> reveal = host.Reveal();
    ASSERT_TRUE(reveal);
    EXPECT_FALSE(host.Reveal()); // once per game
}

TEST(HostDiceTest, AGuestThatNeverAnswersHoldsTheFirstThrowOnlyUntilTheTimeIsOut) {
    QtDieKeys keys(3);
    DiceSource dice;
    dice.SetKeys(keys);
    HostDice host;
    host.Commit(dice, {7}, 0);
    EXPECT_FALSE(host.Due(HostDice::ContributionTime - 1));
    EXPECT_TRUE(host.Due(HostDice::ContributionTime));
    EXPECT_EQ(host.Mix(dice), WriteDiceMix({}));
}

// The die's and the throws' messages a seat was told, in order, each by its kind and place.
std::vector<std::string> DiceStory(const QByteArray& bytes) {
    std::vector<std::string> story;
    for (const QByteArray& message : bytes.split(';')) {
        const QList<QByteArray> fields = message.split('+');
        if (fields.front() == "ZAR") {
            story.push_back("ZAR");
        } else if (fields.front() == "DICE" && fields.size() > 1) {
            story.push_back("DICE+" + fields[1].toStdString());
        }
    }
    return story;
}

bool MemoSays(const Seat& seat, const QString& line) {
    return std::find(seat.ui.lines.begin(), seat.ui.lines.end(), line) != seat.ui.lines.end();
}

class TableDiceTest : public ::testing::Test {
  protected:
    MemoryTable table{21};
    std::vector<QByteArray> heard; // what each guest was told
    std::vector<QByteArray> said;  // what each guest told the host

    TableDiceTest() {
        table.Join(QStringLiteral("ana"));
        table.Join(QStringLiteral("boris"));
        table.host.session.ColourClick(2, Yellow);
        table.host.session.ColourClick(3, Blue);
        table.Pump();
        heard.resize(2);
        said.resize(2);
        table.hostToGuests = [this](std::size_t guest, QByteArray bytes) {
            heard[guest] += bytes;
            return bytes;
        };
        table.guestToHost = [this](std::size_t guest, QByteArray bytes) {
            said[guest] += bytes;
            return bytes;
        };
    }

    void PlayAGame() {
        table.host.session.NewGameClick();
        ASSERT_TRUE(table.PlayToTheEnd());
        table.Pump();
    }
};

TEST_F(TableDiceTest, TheHostCommitsBeforeAnyThrowAndEverySeatFindsAWholeGameHonest) {
    table.host.session.NewGameClick();
    // Until the guests' contributions arrive, the host has only committed.
    EXPECT_TRUE(table.host.game.Dice.Throws().empty());
    ASSERT_TRUE(table.PlayToTheEnd());
    table.Pump();
    const QRegularExpression part(QStringLiteral("DICE\\+PART\\+([0-9a-f]{64});"));
    for (std::size_t guest = 0; guest < 2; ++guest) {
        SCOPED_TRACE(guest);
        // The commitment and the contributions' list come before the game's first throw, the
        // secret after its last.
        const std::vector<std::string> story = DiceStory(heard[guest]);
        ASSERT_GE(story.size(), 4u);
        EXPECT_EQ(story[0], "DICE+COMMIT");
        EXPECT_EQ(story[1], "DICE+MIX");
        EXPECT_EQ(story[2], "ZAR");
        EXPECT_EQ(story.back(), "DICE+SEED");
        EXPECT_EQ(std::count(story.begin(), story.end(), "ZAR") + 3,
                  static_cast<std::ptrdiff_t>(story.size()));
        // The guest contributed once, after the commitment, and the list holds its contribution.
        auto parts = part.globalMatch(QString::fromLatin1(said[guest]));
        ASSERT_TRUE(parts.hasNext());
        const QString hex = parts.next().captured(1);
        EXPECT_FALSE(parts.hasNext());
        EXPECT_TRUE(heard[guest].contains("DICE+MIX+2+") && heard[guest].contains(hex.toLatin1()));
    }
    for (Seat* seat : table.Seats()) {
        EXPECT_TRUE(MemoSays(*seat, QString::fromUtf8(HonestDiceLine)));
    }
}

TEST_F(TableDiceTest, AHostThatChangesOneThrowIsCaughtAtThatThrowByEveryGuest) {
    // The hostile host throws its fifth face from another secret than the game's.
    struct OneThrowSwapped : GameObserver {
        Game& game;
        std::int32_t seen = 0;
        DieSeed real{};
        explicit OneThrowSwapped(Game& hostGame) : game(hostGame) {}
        void DieSettled(PlayerColour, std::int32_t) override {
            ++seen;
            DiceSource& dice = game.Dice;
            if (seen == 4) {
                real = dice.Secret();
                DieSeed other = real;
                // Another secret whose fifth face differs from the real one's.
                for (other[0] = 0; FaceOf(dice.Keys(), other, 5) == FaceOf(dice.Keys(), real, 5);
                     ++other[0]) {
                }
                dice.Resume(other, dice.Throws(), false);
            } else if (seen == 5) {
                dice.Resume(real, dice.Throws(), false);
            }
        }
    } hostile(table.host.game);
    table.host.game.AddObserver(hostile);
    PlayAGame();
    table.host.game.RemoveObserver(hostile);
    for (const auto& guest : table.guests) {
        EXPECT_TRUE(MemoSays(*guest, QString::fromUtf8("Заровете не бяха честни: хвърляне 5 не "
                                                       "следва от ключа.")));
        EXPECT_FALSE(MemoSays(*guest, QString::fromUtf8(HonestDiceLine)));
    }
}

TEST_F(TableDiceTest, AHostThatRevealsAnotherSecretIsCaughtByEveryGuest) {
    table.hostToGuests = [](std::size_t, QByteArray bytes) {
        const qsizetype at = bytes.indexOf("DICE+SEED+");
        if (at >= 0) {
            char& digit = bytes[at + 10];
            digit = digit == '0' ? '1' : '0';
        }
        return bytes;
    };
    PlayAGame();
    for (const auto& guest : table.guests) {
        EXPECT_TRUE(MemoSays(*guest, QString::fromUtf8("Заровете не бяха честни: ключът на "
                                                       "домакина не отговаря на отпечатъка му.")));
    }
}

TEST_F(TableDiceTest, AGuestThatSendsNoContributionHoldsTheFirstThrowAFewSecondsAtMost) {
    // The first guest speaks as an older version would: it never contributes.
    table.guestToHost = [](std::size_t, QByteArray bytes) {
        const qsizetype at = bytes.indexOf("DICE+PART+");
        if (at >= 0) {
            bytes.remove(at, 10 + 64 + 1);
        }
        return bytes;
    };
    table.host.session.NewGameClick();
    table.Pump();
    EXPECT_TRUE(table.host.game.Dice.Throws().empty());
    table.Advance(HostDice::ContributionTime - 1);
    table.Pump();
    EXPECT_TRUE(table.host.game.Dice.Throws().empty());
    table.Advance(1);
    ASSERT_TRUE(table.PlayToTheEnd());
    table.Pump();
    for (const auto& guest : table.guests) {
        EXPECT_TRUE(MemoSays(*guest, QString::fromUtf8("Приносът ти към заровете не стигна "
                                                       "навреме.")));
        EXPECT_TRUE(MemoSays(*guest, QString::fromUtf8(HonestDiceLine)));
    }
}

TEST_F(TableDiceTest, AGuestBreaksOnADieMessageOutOfItsBoundsOrItsPlace) {
    for (const std::string& message : {"DICE+COMMIT+" + std::string(10, 'a') + ";",
                                       std::string("DICE+MIX+0;"), "DICE+PART+" + Hex + ";"}) {
        SCOPED_TRACE(message);
        MemoryTable fresh;
        ASSERT_EQ(fresh.Join(QStringLiteral("ana")), 0);
        fresh.Pump();
        fresh.guests[0]->session.GuestRead(QByteArray::fromStdString(message));
        EXPECT_TRUE(fresh.guests[0]->ended);
    }
}

} // namespace
} // namespace pulograd

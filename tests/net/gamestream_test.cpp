/*
 * Feeds raw bytes to a GameStream and checks the items it cuts from them. Text messages end at ";"
 * and come out without it, while a user table is taken by its length: a header, then 320 bytes of
 * records. An unfinished item stays pending between calls to Feed, so the items do not depend on
 * how the bytes were split. A table count that is no number, or too many pending bytes, breaks the
 * stream.
 */
#include "net/protocol/gamereader.h"
#include "net/protocol/gamestream.h"
#include "net/protocol/tablemessages.h"

#include <gtest/gtest.h>

namespace pulograd {
namespace {

UserTable OneUser() {
    UserTable table;
    table.UserCount = 1;
    table.Users[0].SetName("host");
    table.Users[0].IsTableHost = 1;
    return table;
}

// The items as text: a message as itself, a user table as "users:" and its count.
std::vector<std::string> Described(const std::vector<StreamItem>& items) {
    std::vector<std::string> lines;
    for (const StreamItem& item : items) {
        lines.push_back(item.kind == StreamItem::Kind::Message
                            ? item.Message.toStdString()
                            : "users:" + std::to_string(item.Table.UserCount));
    }
    return lines;
}

TEST(GameStreamTest, MessagesSharingOneReadComeOutOneByOne) {
    GameStream stream;
    const QByteArray bytes = WriteGameStatus(2) + WritePlayerStatus(0) + WriteZar(4) +
                             WriteUsersInfo(OneUser()) + WriteChat("a", "b") + WritePlayerStatus(1);
    EXPECT_EQ(Described(stream.Feed(bytes)),
              (std::vector<std::string>{"GAMESTATUS+2", "PLAYERSTATUS+0", "ZAR+4", "users:1",
                                        "CHAT+a+b", "PLAYERSTATUS+1"}));
    EXPECT_EQ(stream.PendingSize(), 0);
}

TEST(GameStreamTest, EverySplitOfTheBytesGivesTheSameItems) {
    const QByteArray bytes =
        WriteZar(6) + WriteUsersInfo(OneUser()) + WriteChat("x", "y") + WriteGameStatus(1);
    const std::vector<std::string> whole = Described(GameStream().Feed(bytes));
    ASSERT_EQ(whole.size(), 4u);
    // The cuts at 0 and at the full size make one of the two reads empty, which must add no item.
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        GameStream stream;
        std::vector<std::string> items = Described(stream.Feed(bytes.first(cut)));
        const std::vector<std::string> rest = Described(stream.Feed(bytes.sliced(cut)));
        items.insert(items.end(), rest.begin(), rest.end());
        EXPECT_EQ(items, whole) << cut;
    }
    GameStream stream;
    std::vector<std::string> items;
    for (const char byte : bytes) {
        const std::vector<std::string> more = Described(stream.Feed(QByteArrayView(&byte, 1)));
        items.insert(items.end(), more.begin(), more.end());
    }
    EXPECT_EQ(items, whole);
}

TEST(GameStreamTest, TheUserTableReplacesTheWholeTable) {
    GameStream stream;
    const std::vector<StreamItem> items = stream.Feed(WriteUsersInfo(OneUser()));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Table, OneUser());
}

TEST(GameStreamTest, AUserTableWithACountOutsideZeroToTenIsDroppedWhole) {
    GameStream stream;
    // The records are filled with ";" to show that they are skipped by length. Read as text, each
    // of these bytes would end a message.
    const QByteArray bytes = "USERSINFO+11+" + QByteArray(320, ';') + WriteZar(3);
    EXPECT_EQ(Described(stream.Feed(bytes)), (std::vector<std::string>{"ZAR+3"}));
    EXPECT_FALSE(stream.Broken());
}

TEST(GameStreamTest, AUserTableCountThatIsNoNumberBreaksTheStream) {
    // In the third header a ";" stands where the "+" belongs, and in the last one the digits run
    // on without any "+".
    for (const QByteArray& header :
         {QByteArray("USERSINFO+x+"), QByteArray("USERSINFO++"), QByteArray("USERSINFO+1;"),
          QByteArray("USERSINFO+123456789012")}) {
        GameStream stream;
        EXPECT_TRUE(stream.Feed(header + QByteArray(320, '\0') + WriteZar(1)).empty());
        EXPECT_TRUE(stream.Broken()) << header.toStdString();
        EXPECT_TRUE(stream.Feed(WriteZar(2)).empty());
    }
    // The "+" after "10" may still arrive, so an unfinished count is waited for and not taken as
    // an error.
    GameStream waiting;
    EXPECT_TRUE(waiting.Feed("USERSINFO+10").empty());
    EXPECT_FALSE(waiting.Broken());
}

TEST(GameStreamTest, APeerThatNeverEndsAMessageIsCutOff) {
    GameStream stream;
    const QByteArray chunk(4096, 'a');
    qsizetype fed = 0;
    // The second condition ends the loop even if the stream never breaks. Exactly PendingLimit
    // pending bytes are still allowed, and the next chunk of 4096 is the one that breaks the
    // stream.
    while (!stream.Broken() && fed <= GameStream::PendingLimit) {
        EXPECT_TRUE(stream.Feed(chunk).empty());
        fed += chunk.size();
    }
    EXPECT_TRUE(stream.Broken());
    EXPECT_EQ(fed, GameStream::PendingLimit + chunk.size());
    EXPECT_EQ(stream.PendingSize(), 0);
}

TEST(GameStreamTest, AMessageJustUnderTheLimitStillArrives) {
    GameStream stream;
    // The seven bytes of "CHAT+n+" bring the pending bytes to PendingLimit - 3, and the ";" makes
    // it PendingLimit - 2.
    const QByteArray text(GameStream::PendingLimit - 10, 't');
    EXPECT_TRUE(stream.Feed("CHAT+n+" + text).empty());
    const std::vector<StreamItem> items = stream.Feed(";");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(ReadGameMessage(items[0].Message).Text.size(), text.size());
}

} // namespace
} // namespace pulograd

/*
 * Pins how text typed by players is cleaned before others see it, first by calling the cleaning
 * functions on tables of cases, then by sending the same kinds of text through a MemoryTable.
 * There a name goes through Join, which gives the guest's index or -1 when the host refuses it,
 * and chat goes as raw bytes into the host's session. Pump has to run before the lines a seat
 * shows are compared.
 */
#include "memorytable.h"
#include "net/protocol/chatcleaning.h"
#include "net/protocol/windows1251.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace pulograd {
namespace {

using testing::MemoryTable;

TEST(ChatCleaningTest, ChatLinesLoseControlCharactersAndAreCutAt200Characters) {
    struct Case {
        QString typed;
        QString kept;
    };
    const QString longLine(300, QChar(u'ж'));
    // The wire's own separators, ";" and "+", are dropped along with control characters. The
    // second literal is split after each hex escape because the letters c, d and e are hex digits
    // too and would otherwise be read into the escape.
    const Case cases[] = {
        {QStringLiteral("hi\r\nДомакин> fake"), QStringLiteral("hiДомакин> fake")},
        {QStringLiteral("a\tb\x01"
                        "c\x1f"
                        "d\x7f"
                        "e"),
         QStringLiteral("abcde")},
        {QString::fromUtf16(u"x\u0085y\u009bz"), QStringLiteral("xyz")},
        {QStringLiteral("a;b+c"), QStringLiteral("abc")},
        {longLine, longLine.left(ChatLineLimit)},
        // Cut before a character that takes two, never through it.
        {QString(199, QChar(u'a')) + QString::fromUtf16(u"\U0001F600") + QStringLiteral("b"),
         QString(199, QChar(u'a'))},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.typed.toStdString());
        EXPECT_EQ(CleanChatLine(item.typed), item.kept);
    }
}

TEST(ChatCleaningTest, NamesAreTrimmedAndComparedAfterCaseFolding) {
    struct Case {
        QByteArray sent;
        QByteArray kept;
    };
    // Byte 0x98 stands for no character in Windows-1251, so it is dropped. In the long case the
    // three leading spaces go first, the cut to 20 bytes leaves 19 n and a space, and that space
    // is trimmed again.
    const Case cases[] = {
        {ToWindows1251(QString::fromUtf8("Ж ")), ToWindows1251(QString::fromUtf8("Ж"))},
        {"  ivan  ", "ivan"},
        {"a\tb\rc\nd", "abcd"},
        {"\x98x", "x"},
        // Leading spaces take no room in the 20 bytes, and the cut leaves no space at its end.
        {"   " + QByteArray(19, 'n') + " tail", QByteArray(19, 'n')},
        {"   ", ""},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.sent.toStdString());
        EXPECT_EQ(CleanNameBytes(item.sent), item.kept);
    }
    // Both sides are Windows-1251 bytes, so folding has to cover the Cyrillic half of the code
    // page as well as ASCII.
    EXPECT_TRUE(SameName(ToWindows1251(QString::fromUtf8("Жоро")),
                         ToWindows1251(QString::fromUtf8("жОРО"))));
    EXPECT_TRUE(SameName("Ivan", "iVAN"));
    EXPECT_FALSE(SameName("Ivan", "Ivana"));
}

TEST(ChatCleaningTest, ANameFitsTheTablesCodePageOnlyWhenEveryCharacterHasItsByte) {
    for (const char* fits : {"Иван", "Ђорђе №1", "ivan-2", ""}) {
        EXPECT_TRUE(FitsWindows1251(QString::fromUtf8(fits))) << fits;
    }
    // In the last case the question mark is a real one and has its byte; it is U+2028 that has
    // none.
    for (const char* lacks : {"Иван\U0001F600", "Ωмега", "日本", "x?\u2028"}) {
        EXPECT_FALSE(FitsWindows1251(QString::fromUtf8(lacks))) << lacks;
    }
}

TEST(ChatCleaningTest, TheHostRefusesANameThatDiffersOnlyBySpacesOrCase) {
    MemoryTable table;
    ASSERT_EQ(table.Join(QString::fromUtf8("Жоро")), 0);
    for (const char* twin : {"Жоро ", " жоро", "ЖОРО", "Домакин", " домакин "}) {
        SCOPED_TRACE(twin);
        EXPECT_EQ(table.Join(QString::fromUtf8(twin)), -1);
    }
    // The host and the first guest: a refused join leaves no user behind.
    EXPECT_EQ(table.host.session.Users().UserCount, 2);
    EXPECT_EQ(table.Join(QStringLiteral("  Mila ")), 1);
    // The host holds row 0, so the guest with index 1 is in row 2.
    EXPECT_EQ(table.host.session.Users().Users[2].Name(), "Mila");
    EXPECT_EQ(table.guests[1]->session.PlayerName(), QStringLiteral("Mila"));
}

TEST(ChatCleaningTest, AGuestCannotPrintFakeLinesNorFloodTheMemo) {
    MemoryTable table;
    table.Join(QStringLiteral("mallory"));
    table.Join(QStringLiteral("alice"));
    table.Pump();
    // Counted after Pump, so that lines caused by the joins are not taken for chat.
    const std::size_t before = table.guests[1]->ui.lines.size();
    const QByteArray fake = "CHAT+mallory+hi\r\n" +
                            ToWindows1251(QString::fromUtf8("Домакин> давайте")) + "\x98\t" +
                            ToWindows1251(QString::fromUtf8("пауза")) + "\x01;";
    // Fed straight into the host's session, past whatever cleaning the guest's own program would
    // do.
    table.host.session.ClientRead(table.connections[0], fake);
    table.host.session.ClientRead(table.connections[0],
                                  "CHAT+mallory+" + QByteArray(60000, 'x') + ";");
    table.Pump();
    const std::vector<QString> expected{QString::fromUtf8("mallory> hiДомакин> давайтепауза"),
                                        QStringLiteral("mallory> ") +
                                            QString(ChatLineLimit, QChar(u'x'))};
    for (testing::Seat* seat : {&table.host, table.guests[1].get()}) {
        const std::vector<QString>& lines = seat->ui.lines;
        ASSERT_GE(lines.size(), 2U);
        EXPECT_EQ(std::vector<QString>(lines.end() - 2, lines.end()), expected);
    }
    // Two messages make exactly two lines, so the line break inside the first one started no line
    // of its own.
    EXPECT_EQ(table.guests[1]->ui.lines.size(), before + 2);
}

} // namespace
} // namespace pulograd

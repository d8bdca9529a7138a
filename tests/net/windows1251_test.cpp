/*
 * Checks conversion between QString and Windows-1251 bytes both ways, with a question mark for
 * what the code page lacks.
 */
#include "net/protocol/windows1251.h"

#include <gtest/gtest.h>

namespace pulograd {
namespace {

TEST(Windows1251Test, CyrillicTextTakesOneByteACharacterBothWays) {
    const QString text = QString::fromUtf8("Пулоград Ёё №1");
    const QByteArray bytes = ToWindows1251(text);
    // The literal is split before the 1 because a hex escape swallows each hex digit after it.
    EXPECT_EQ(bytes, QByteArray("\xCF\xF3\xEB\xEE\xE3\xF0\xE0\xE4 \xA8\xB8 \xB9"
                                "1"));
    EXPECT_EQ(FromWindows1251(bytes), text);
}

TEST(Windows1251Test, EveryByteReadsAsOneCharacter) {
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte) {
        all += static_cast<char>(byte);
    }
    const QString text = FromWindows1251(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0xC0), QChar(0x0410));
    EXPECT_EQ(text.at(0xFF), QChar(0x044F));
}

TEST(Windows1251Test, CharactersTheCodePageLacksBecomeQuestionMarks) {
    // The emoji is two QChars, a surrogate pair, yet gives one question mark.
    EXPECT_EQ(ToWindows1251(QString::fromUtf8("a中б😀c")), QByteArray("a?\xE1?c"));
}

} // namespace
} // namespace pulograd

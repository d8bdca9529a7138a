#include "net/protocol/chatcleaning.h"

#include "net/protocol/tablemessages.h"
#include "net/protocol/userrecord.h"
#include "net/protocol/windows1251.h"

namespace pulograd {

namespace {

bool IsControl(QChar c) {
    return c.category() == QChar::Other_Control;
}

// The one Windows-1251 byte that stands for no letter reads as a C1 control character.
constexpr char UnassignedByte = static_cast<char>(0x98);

bool IsControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == UnassignedByte;
}

QByteArray TrimSpaces(QByteArray bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && bytes[begin] == ' ') {
        ++begin;
    }
    while (end > begin && bytes[end - 1] == ' ') {
        --end;
    }
    return bytes.sliced(begin, end - begin);
}

} // namespace

QString CleanChatLine(const QString& text) {
    QString clean = CleanFieldText(text);
    clean.removeIf(IsControl);
    if (clean.size() > ChatLineLimit) {
        // Never half of a character that takes two.
        const qsizetype cut =
            clean[ChatLineLimit].isLowSurrogate() ? ChatLineLimit - 1 : ChatLineLimit;
        clean.truncate(cut);
    }
    return clean;
}

QByteArray CleanNameBytes(QByteArrayView bytes) {
    QByteArray clean = CleanFieldBytes(bytes);
    clean.removeIf(IsControlByte);
    // Trimmed before the cut, so that leading spaces take no room, and after, so that no cut
    // ends in one.
    return TrimSpaces(CutName(TrimSpaces(std::move(clean))));
}

bool SameName(QByteArrayView a, QByteArrayView b) {
    return FromWindows1251(a).toCaseFolded() == FromWindows1251(b).toCaseFolded();
}

} // namespace pulograd

/*
 * Converts text to and from Windows-1251 with Qt's converters, made anew for each conversion so
 * that no error state carries over.
 */
#include "net/protocol/windows1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace pulograd {

namespace {

constexpr const char* CodePage = "windows-1251";

} // namespace

QByteArray ToWindows1251(const QString& text) {
    QStringEncoder encoder(CodePage);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError()) {
        return bytes;
    }
    // Some character has no byte: encode one code point at a time so that only that one
    // becomes "?".
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one code point, so it becomes one "?" and not two.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder single(CodePage);
        const QByteArray one = single.encode(QStringView(text).mid(i, length));
        bytes += single.hasError() || one.isEmpty() ? QByteArray("?") : one;
        i += length;
    }
    return bytes;
}

bool FitsWindows1251(const QString& text) {
    QStringEncoder encoder(CodePage);
    const QByteArray bytes = encoder.encode(text);
    // The round trip also rejects a text whose bytes were made without an error but decode to
    // something else.
    return !encoder.hasError() && FromWindows1251(bytes) == text;
}

QString FromWindows1251(QByteArrayView bytes) {
    QStringDecoder decoder(CodePage);
    return decoder.decode(bytes);
}

} // namespace pulograd

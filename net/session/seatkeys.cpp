/*
 * Keeps random keys under case-folded names, so "Ivan" and "IVAN" share one entry and a new key
 * for either replaces it.
 */
#include "net/session/seatkeys.h"

#include "net/protocol/seatkey.h"
#include "net/protocol/windows1251.h"

#include <QRandomGenerator>
#include <array>

namespace pulograd {

QByteArray SeatKeys::Issue(QByteArrayView name) {
    // Each 32-bit word becomes 8 hex digits; a key length of 32, say, would take 4 words.
    std::array<quint32, SeatKeyLength / 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    QByteArray key = QByteArray(reinterpret_cast<const char*>(words.data()),
                                static_cast<qsizetype>(sizeof words))
                         .toHex();
    keys_[Folded(name)] = key;
    return key;
}

bool SeatKeys::Matches(QByteArrayView name, QByteArrayView key) const {
    const auto found = keys_.find(Folded(name));
    return IsSeatKey(key) && found != keys_.end() && SameSeatKey(found->second, key);
}

QString SeatKeys::Folded(QByteArrayView name) {
    return FromWindows1251(name).toCaseFolded();
}

} // namespace pulograd

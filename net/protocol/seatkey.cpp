/*
 * Checks, writes and compares seat keys. WriteKeyedJoinRequest builds on the plain request and
 * adds the key field only when IsSeatKey accepts the key, so an empty or malformed one leaves the
 * plain request.
 */
#include "net/protocol/seatkey.h"

#include "net/protocol/tablemessages.h"

namespace pulograd {

bool IsSeatKey(QByteArrayView key) {
    if (key.size() != SeatKeyLength) {
        return false;
    }
    for (const char digit : key) {
        if (!((digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f'))) {
            return false;
        }
    }
    return true;
}

QByteArray WriteSeatKey(const QByteArray& key) {
    return AsBytes(SeatKeyPrefix).toByteArray() + key + MessageEnd;
}

QByteArray WriteKeyedJoinRequest(const QString& playerName, const QByteArray& key) {
    QByteArray request = WriteJoinRequest(playerName);
    if (IsSeatKey(key)) {
        // The zero byte ends the name, which has no terminator of its own; HostReader looks for
        // the fields behind it.
        request += '\0' + WriteSeatKey(key);
    }
    return request;
}

bool SameSeatKey(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Differing bits are gathered over the full length without an early exit. Two empty keys
    // compare equal.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

} // namespace pulograd

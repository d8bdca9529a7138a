/*
 * Prepares a typed password, adds it to a join request and compares two passwords. TablePassword
 * brings the text into the form that fits the field HostReader reads: no ";" to end it early and
 * no more than MaxPasswordLength bytes.
 */
#include "net/protocol/tablepassword.h"

#include "net/protocol/seatkey.h"
#include "net/protocol/tablemessages.h"

#include <QCryptographicHash>

namespace pulograd {

QByteArray TablePassword(const QString& typed) {
    QString clean;
    for (const QChar c : CleanFieldText(typed)) {
        if (c.category() != QChar::Other_Control) {
            clean += c;
        }
    }
    QByteArray bytes = clean.toUtf8();
    if (bytes.size() > MaxPasswordLength) {
        qsizetype end = MaxPasswordLength;
        // Back to the first byte of the character that does not fit.
        while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
            --end;
        }
        bytes.truncate(end);
    }
    return bytes;
}

QByteArray WritePasswordField(const QByteArray& password) {
    if (password.isEmpty()) {
        return {};
    }
    return AsBytes(PasswordPrefix).toByteArray() + password + MessageEnd;
}

QByteArray WriteJoinRequestWithPassword(const QString& playerName, const QByteArray& key,
                                        const QByteArray& password) {
    QByteArray request = WriteKeyedJoinRequest(playerName, key);
    if (password.isEmpty()) {
        return request;
    }
    // A valid key has already brought the zero byte. Without one it is added here, giving "Connect
    // me+Ann", zero, "PASSWORD+p;". A second zero after the key would keep the host from
    // recognising the password field.
    if (!IsSeatKey(key)) {
        request += '\0';
    }
    return request + WritePasswordField(password);
}

bool SamePassword(QByteArrayView given, QByteArrayView password) {
    // Digests of equal length, compared whole.
    const QByteArray a = QCryptographicHash::hash(given, QCryptographicHash::Sha256);
    // Hashing gives 32 bytes for any input, so the loop needs no length check and its running time
    // does not show where the passwords differ.
    const QByteArray b = QCryptographicHash::hash(password, QCryptographicHash::Sha256);
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

} // namespace pulograd

/*
 * Stores one seat key in the player's settings beside a text naming the place it belongs to. The
 * key is given back only when the same address, port and name build that text again.
 */
#include "net/session/keptseatkey.h"

#include "net/protocol/seatkey.h"

#include <QSettings>

namespace pulograd {

namespace {

QSettings PlayerSettings() {
    return QSettings(QSettings::UserScope, QStringLiteral("Pulograd"), QStringLiteral("Pulograd"));
}

// What a key belongs to: the table's address and port as the player gave them, and the name.
QString Place(const QString& address, std::uint16_t port, const QString& playerName) {
    // Trimming and case folding make " Host" and "host" the same place: with port 4000 and the
    // name "Ann" both give "host 4000 ann".
    return address.trimmed().toCaseFolded() + QLatin1Char(' ') + QString::number(port) +
           QLatin1Char(' ') + playerName.trimmed().toCaseFolded();
}

const QString KeyEntry = QStringLiteral("Table/SeatKey");
const QString PlaceEntry = QStringLiteral("Table/SeatKeyFor");

} // namespace

QByteArray KeptSeatKey(const QString& address, std::uint16_t port, const QString& playerName) {
    const QSettings settings = PlayerSettings();
    // A missing entry reads as an empty text, which no place equals, since each contains a port.
    if (settings.value(PlaceEntry).toString() != Place(address, port, playerName)) {
        return {};
    }
    const QByteArray key = settings.value(KeyEntry).toByteArray();
    // The settings file can change outside the program, so the key is checked again on reading.
    return IsSeatKey(key) ? key : QByteArray();
}

void KeepSeatKey(const QString& address, std::uint16_t port, const QString& playerName,
                 const QByteArray& key) {
    // Nothing is written here, so the key kept earlier stays.
    if (!IsSeatKey(key) || address.isEmpty()) {
        return;
    }
    QSettings settings = PlayerSettings();
    settings.setValue(PlaceEntry, Place(address, port, playerName));
    settings.setValue(KeyEntry, QString::fromLatin1(key));
}

} // namespace pulograd

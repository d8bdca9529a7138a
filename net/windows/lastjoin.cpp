/*
 * Reads and writes the three entries that let a player rejoin the last table; both functions open
 * the same user-scope settings.
 */
#include "net/windows/lastjoin.h"

#include <QSettings>

namespace pulograd {

namespace {

QSettings PlayerSettings() {
    return QSettings(QSettings::UserScope, QStringLiteral("Pulograd"), QStringLiteral("Pulograd"));
}

const QString NameEntry = QStringLiteral("Table/LastName");
const QString AddressEntry = QStringLiteral("Table/LastAddress");
const QString PortEntry = QStringLiteral("Table/LastPort");

} // namespace

std::optional<LastJoin> RememberedJoin() {
    const QSettings settings = PlayerSettings();
    bool number = false;
    // A missing entry, or text that is no number, leaves number false, so a first run offers
    // nothing.
    const int port = settings.value(PortEntry).toInt(&number);
    LastJoin join{settings.value(NameEntry).toString(), settings.value(AddressEntry).toString(), 0};
    // A settings file edited by hand may hold anything: only a whole entry is offered.
    if (!number || port < 1 || port > 65535 || join.Address.isEmpty()) {
        return std::nullopt;
    }
    // The range check makes this cast exact: unchecked, 65537 would wrap to 1.
    join.Port = static_cast<std::uint16_t>(port);
    return join;
}

void RememberJoin(const LastJoin& join) {
    QSettings settings = PlayerSettings();
    settings.setValue(NameEntry, join.PlayerName);
    settings.setValue(AddressEntry, join.Address);
    settings.setValue(PortEntry, join.Port);
}

} // namespace pulograd

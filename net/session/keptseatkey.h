#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace pulograd {

// On a guest: the seat key of the table it sat down at last, kept in the player's own settings
// file (the user's config folder, `XDG_CONFIG_HOME`), so that a restarted program, or a second
// table tool with the same folder, can take that seat back. One key is kept, with the address,
// port and name it belongs to.
QByteArray KeptSeatKey(const QString& address, std::uint16_t port, const QString& playerName);
void KeepSeatKey(const QString& address, std::uint16_t port, const QString& playerName,
                 const QByteArray& key);

} // namespace pulograd

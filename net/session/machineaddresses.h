#pragma once

#include <QHostAddress>
#include <QList>
#include <QStringList>

namespace pulograd {

// The addresses under which other machines may reach a table on this one, for its host to pass
// on: every address of the machine's interfaces but the loopback ones, read from the system's own
// tables (nothing is sent). IPv4 first, then IPv6, link-local IPv6 last, each once.
QStringList MachineAddresses();
// The same choice among `addresses`.
QStringList ReachableAddresses(const QList<QHostAddress>& addresses);

} // namespace pulograd

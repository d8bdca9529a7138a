#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace pulograd {

// Where a table is, as the player types it in the join dialog: a host name, a dotted IPv4
// address or an IPv6 address, with an optional ":port"; an IPv6 address takes its port in the
// bracketed form "[::1]:46512", while a bare one ("fe80::1%eth0") is taken whole.
struct TableAddress {
    QString Host;
    std::uint16_t Port = 0;

    bool operator==(const TableAddress&) const = default;
};

// The longest host name the name system carries; the join dialog's field holds a little more,
// for brackets and a port.
inline constexpr qsizetype MaxHostNameLength = 253;
inline constexpr qsizetype MaxTableAddressLength = MaxHostNameLength + 8;

// The address typed, trimmed; `defaultPort` where it names none. Nothing when it cannot be a
// table's address: empty, too long, spaces or control characters inside, a port that is not a
// number from 1 to 65535, unbalanced brackets or brackets around anything but an IPv6 address.
// Whether a name exists is the lookup's to find out.
std::optional<TableAddress> ParseTableAddress(const QString& text, std::uint16_t defaultPort);
// The address as the join dialog shows it again: without the port when it is `defaultPort`, an
// IPv6 address with a port in brackets.
QString FormatTableAddress(const TableAddress& address, std::uint16_t defaultPort);

} // namespace pulograd

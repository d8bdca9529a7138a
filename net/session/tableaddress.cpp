/*
 * Turns typed text into a host and port and back again. Parsing trims the text, then picks one of
 * three forms: bracketed IPv6, bare IPv6 when there is more than one colon, or a plain host with
 * an optional port. Formatting adds brackets only where the port's colon would otherwise run into
 * those of the host.
 */
#include "net/session/tableaddress.h"

#include <QHostAddress>

namespace pulograd {

namespace {

// Five digits at most keep toInt far from overflow; "00080" gives 80, while "65536" and "+80" are
// refused.
std::optional<std::uint16_t> ReadPort(QStringView text) {
    if (text.isEmpty() || text.size() > 5) {
        return std::nullopt;
    }
    for (const QChar digit : text) {
        if (digit < QLatin1Char('0') || digit > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    const int port = text.toInt();
    if (port < 1 || port > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(port);
}

// setAddress takes dotted IPv4 as well, so the protocol is checked too.
bool IsIPv6(QStringView text) {
    QHostAddress address;
    return address.setAddress(text.toString()) &&
           address.protocol() == QAbstractSocket::IPv6Protocol;
}

// A host part without brackets: no spaces, control characters or brackets, within the length
// the name system allows.
bool PlainHost(QStringView host) {
    if (host.isEmpty() || host.size() > MaxHostNameLength) {
        return false;
    }
    for (const QChar c : host) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c == QLatin1Char('[') ||
            c == QLatin1Char(']') || c == QLatin1Char('/')) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<TableAddress> ParseTableAddress(const QString& text, std::uint16_t defaultPort) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > MaxTableAddressLength) {
        return std::nullopt;
    }
    if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        if (close < 0) {
            return std::nullopt;
        }
        // For "[::1]:46512" the bracket closes at index 4, which leaves "::1" as the host and
        // ":46512" as the rest.
        const QStringView host = QStringView(trimmed).sliced(1, close - 1);
        const QStringView rest = QStringView(trimmed).sliced(close + 1);
        if (!IsIPv6(host)) {
            return std::nullopt;
        }
        if (rest.isEmpty()) {
            return TableAddress{host.toString(), defaultPort};
        }
        if (!rest.startsWith(QLatin1Char(':'))) {
            return std::nullopt;
        }
        // A colon with nothing after it is refused; it does not fall back to the default port.
        const std::optional<std::uint16_t> port = ReadPort(rest.sliced(1));
        if (!port) {
            return std::nullopt;
        }
        return TableAddress{host.toString(), *port};
    }
    const qsizetype colons = trimmed.count(QLatin1Char(':'));
    if (colons > 1) {
        // More than one colon: an IPv6 address without a port, or nothing.
        if (!IsIPv6(trimmed)) {
            return std::nullopt;
        }
        return TableAddress{trimmed, defaultPort};
    }
    // A view into `trimmed`, copied into a string of its own only on return.
    QStringView host(trimmed);
    std::uint16_t port = defaultPort;
    if (colons == 1) {
        const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
        const std::optional<std::uint16_t> given = ReadPort(host.sliced(colon + 1));
        if (!given) {
            return std::nullopt;
        }
        port = *given;
        host = host.first(colon);
    }
    if (!PlainHost(host)) {
        return std::nullopt;
    }
    return TableAddress{host.toString(), port};
}

QString FormatTableAddress(const TableAddress& address, std::uint16_t defaultPort) {
    if (address.Port == defaultPort) {
        return address.Host;
    }
    const QString port = QLatin1Char(':') + QString::number(address.Port);
    // Without brackets "::1" with port 5000 would become "::1:5000", which parses as a bare IPv6
    // address.
    if (address.Host.contains(QLatin1Char(':'))) {
        return QLatin1Char('[') + address.Host + QLatin1Char(']') + port;
    }
    return address.Host + port;
}

} // namespace pulograd

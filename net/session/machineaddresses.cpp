/*
 * Turns a list of network addresses into the texts a host can pass on: each is unwrapped,
 * filtered, compared with those already kept and finally sorted by Rank.
 */
#include "net/session/machineaddresses.h"

#include <QNetworkInterface>
#include <algorithm>

namespace pulograd {

namespace {

// The order the host reads them in: what a friend most likely types comes first.
int Rank(const QHostAddress& address) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        return 0;
    }
    // A link-local address is reachable only from the same network link, so it ranks last.
    return address.isLinkLocal() ? 2 : 1;
}

} // namespace

QStringList ReachableAddresses(const QList<QHostAddress>& addresses) {
    QList<QHostAddress> kept;
    for (const QHostAddress& address : addresses) {
        bool isV4 = false;
        // An IPv6 address that wraps an IPv4 one is unwrapped before the checks, so that a wrapped
        // loopback address or duplicate is caught too.
        const QHostAddress plain = address.protocol() == QAbstractSocket::IPv6Protocol &&
                                           address.toIPv4Address(&isV4) && isV4
                                       ? QHostAddress(address.toIPv4Address())
                                       : address;
        if (plain.isNull() || plain.isLoopback() || plain.isMulticast() ||
            plain == QHostAddress::AnyIPv4 || plain == QHostAddress::AnyIPv6 ||
            plain.protocol() == QAbstractSocket::UnknownNetworkLayerProtocol ||
            kept.contains(plain)) {
            continue;
        }
        kept.push_back(plain);
    }
    // The sort is stable, so equal ranks keep their given order: ranks 1, 0, 2, 0 come out as the
    // second, fourth, first and third address.
    std::stable_sort(kept.begin(), kept.end(), [](const QHostAddress& a, const QHostAddress& b) {
        return Rank(a) < Rank(b);
    });
    QStringList texts;
    for (const QHostAddress& address : kept) {
        texts.push_back(address.toString());
    }
    return texts;
}

QStringList MachineAddresses() {
    return ReachableAddresses(QNetworkInterface::allAddresses());
}

} // namespace pulograd

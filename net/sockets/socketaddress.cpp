/*
 * Turns the host part of a socket address into text, without the port.
 */
#include "net/sockets/socketaddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

namespace pulograd {

QString AddressText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        // A mapped address is ten zero bytes, two of 0xFF, then the four IPv4 bytes, which start
        // at index 12.
        if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
            ::inet_ntop(AF_INET, &v6.sin6_addr.s6_addr[12], text, sizeof text);
        } else {
            ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        }
    }
    return QString::fromLatin1(text);
}

} // namespace pulograd

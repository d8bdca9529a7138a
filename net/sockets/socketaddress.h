#pragma once

#include <QString>
#include <sys/socket.h>

namespace pulograd {

// A socket address's host as text: dotted for IPv4, also for an IPv4 peer that reached an IPv6
// socket (so one machine reads alike whichever socket it came through), else the IPv6 form.
// Empty for any other family.
QString AddressText(const sockaddr_storage& address);

} // namespace pulograd

/*
 * Pins down two lookups: from a WinSock number to its text, and from an errno value to a WinSock
 * number. The last test chains them, since the number made for an unmapped errno value is then
 * looked up as a text.
 */
#include "net/sockets/winsockerror.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace pulograd {
namespace {

TEST(WinSockErrorTest, TextsOfTheTable) {
    const struct {
        std::int32_t code;
        std::string_view text;
    } cases[] = {
        {10004, "Interrupted system call"},
        {10014, "Bad address"},
        {10035, "Operation would block"},
        {10038, "Socket operation on non-socket"},
        {10047, "Address family not supported by protocol family"},
        {10048, "Address already in use"},
        {10054, "Connection reset by peer"},
        {10059, "Too many references: can't splice"},
        {10060, "Connection timed out"},
        {10061, "Connection refused"},
        {10071, "Too many levels of remote in path"},
        {10091, "Network sub-system is unusable"},
        {10092, "WinSock DLL cannot support this application"},
        {10093, "WinSock not initialized"},
        {11001, "Host not found"},
        {11002, "Non-authoritative host not found"},
        {11003, "Non-recoverable error"},
        {11004, "No Data"},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(WinSockErrorText(code), text) << code;
    }
}

// Most of these codes sit right at the edges of the table's runs, so a bound that is off by one
// shows up: 10072 follows 10071, 10090 precedes 10091, and 11005 follows 11004.
TEST(WinSockErrorTest, CodesOutsideTheTableAreNotWinSockErrors) {
    for (const std::int32_t code :
         {0, -1, 10000, 10001, 10072, 10090, 10094, 11000, 11005, 20104}) {
        EXPECT_EQ(WinSockErrorText(code), "Not a WinSock error ?") << code;
    }
}

// The mapping cannot be reversed: ECONNRESET and EPIPE both become 10054.
TEST(WinSockErrorTest, SystemErrorsMapOntoWinSockNumbers) {
    const struct {
        int error;
        std::int32_t code;
    } cases[] = {
        {ECONNRESET, 10054}, {EPIPE, 10054},        {ECONNREFUSED, 10061}, {ETIMEDOUT, 10060},
        {EADDRINUSE, 10048}, {EWOULDBLOCK, 10035},  {EINPROGRESS, 10036},  {ENOTSOCK, 10038},
        {EBADF, 10009},      {EHOSTUNREACH, 10065}, {ENETUNREACH, 10051},  {EADDRNOTAVAIL, 10049},
        {EACCES, 10013},     {EMFILE, 10024},       {ECONNABORTED, 10053}, {ENOTCONN, 10057},
        {EINVAL, 10022},     {ENOBUFS, 10055},
    };
    for (const auto& [error, code] : cases) {
        EXPECT_EQ(WinSockErrorFromErrno(error), code) << error;
    }
}

TEST(WinSockErrorTest, AnUnmappedSystemErrorIsReportedButKnownToNoTable) {
    // The result must miss the table's own numbers. If it came out as 10054, say, an unrelated
    // failure would read as "Connection reset by peer".
    const std::int32_t code = WinSockErrorFromErrno(ENOEXEC);
    EXPECT_GT(code, 10000);
    EXPECT_EQ(WinSockErrorText(code), "Not a WinSock error ?");
}

} // namespace
} // namespace pulograd

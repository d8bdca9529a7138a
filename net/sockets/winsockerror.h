#pragma once

#include <cstdint>
#include <string_view>

namespace pulograd {

// The error numbers the socket components report. They are the WinSock numbers the table speaks
// of everywhere (the session tests for a reset and for a name that does not resolve); the
// system's own socket errors are mapped onto them.
namespace WinSock {
inline constexpr std::int32_t Interrupted = 10004;
inline constexpr std::int32_t BadFile = 10009;
inline constexpr std::int32_t AccessDenied = 10013;
inline constexpr std::int32_t BadAddress = 10014;
inline constexpr std::int32_t InvalidArgument = 10022;
inline constexpr std::int32_t TooManyOpenFiles = 10024;
inline constexpr std::int32_t WouldBlock = 10035;
inline constexpr std::int32_t InProgress = 10036;
inline constexpr std::int32_t NotSocket = 10038;
inline constexpr std::int32_t AddressInUse = 10048;
inline constexpr std::int32_t ConnectionAborted = 10053;
inline constexpr std::int32_t ConnectionReset = 10054;
inline constexpr std::int32_t NoBufferSpace = 10055;
inline constexpr std::int32_t NotConnected = 10057;
inline constexpr std::int32_t SendAfterShutdown = 10058;
inline constexpr std::int32_t TimedOut = 10060;
inline constexpr std::int32_t ConnectionRefused = 10061;
inline constexpr std::int32_t HostUnreachable = 10065;

// System errors without a WinSock counterpart are reported as this base plus the system's number,
// which the table does not know.
inline constexpr std::int32_t UnmappedBase = 20000;
} // namespace WinSock

// The English text of a WinSock error number, or "Not a WinSock error ?".
std::string_view WinSockErrorText(std::int32_t code);

// The WinSock number for a system error number (errno) from a socket call.
std::int32_t WinSockErrorFromErrno(int error);

// The WinSock number for the system error of the socket call that just failed.
std::int32_t LastWinSockError();

} // namespace pulograd

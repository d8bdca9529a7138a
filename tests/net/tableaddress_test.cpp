/*
 * Checks how a typed table address is read and written back, which of a machine's addresses are
 * offered to others, and how a host name is looked up. Parsing and formatting share a default
 * port, which is filled in when the text has none and left out again when written. The address
 * list is tested first on fixed input and then against the real network interfaces. Lookups answer
 * through a callback from the event loop, so those checks have to wait, and destroying a lookup
 * must silence it.
 */
#include "hostsfile.h"
#include "loopback.h"
#include "net/session/hostlookup.h"
#include "net/session/machineaddresses.h"
#include "net/session/tableaddress.h"

#include <QNetworkInterface>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace pulograd {
namespace {

// An unusual port on purpose: the round-trip test searches the written text for these digits.
constexpr std::uint16_t Default = 46512;

TEST(TableAddressTest, ReadsNamesAndAddressesWithAndWithoutAPort) {
    struct Case {
        const char* typed;
        std::optional<TableAddress> read;
    };
    // Wraps the expected address in an optional, so that it compares directly with the parser's
    // result; the port is spelled out even where the default is expected.
    const auto at = [](const char* host, std::uint16_t port) {
        return std::optional<TableAddress>(TableAddress{QString::fromUtf8(host), port});
    };
    // Ports run from 1 to 65535 in plain digits, so 0, 65536, "+80" and "8o" fail. Text with
    // several colons and no brackets is either an IPv6 address as a whole or nothing:
    // "2001:db8::7" gets the default port, while "masa:80:81" is refused.
    // "2001:db8::7:80:90:1:2:3" has eight groups already, which leaves its "::" nothing to stand
    // for. Brackets may hold only an IPv6 address, and spaces are dropped around the text but not
    // accepted inside it.
    const std::vector<Case> cases{
        {"192.168.1.5", at("192.168.1.5", Default)},
        {"  192.168.1.5:4000 ", at("192.168.1.5", 4000)},
        {"masa.local", at("masa.local", Default)},
        {"masa.local:1", at("masa.local", 1)},
        {"masa:65535", at("masa", 65535)},
        {"маса.бг:80", at("маса.бг", 80)},
        {"::1", at("::1", Default)},
        {"fe80::1%eth0", at("fe80::1%eth0", Default)},
        {"2001:db8::7", at("2001:db8::7", Default)},
        {"[::1]", at("::1", Default)},
        {"[::1]:46513", at("::1", 46513)},
        {"[2001:db8::7]:8080", at("2001:db8::7", 8080)},
        {"[::ffff:127.0.0.1]:5", at("::ffff:127.0.0.1", 5)},
        // What cannot be a table's address.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {":46512", std::nullopt},
        {"masa:", std::nullopt},
        {"masa:0", std::nullopt},
        {"masa:65536", std::nullopt},
        {"masa:123456", std::nullopt},
        {"masa:-1", std::nullopt},
        {"masa:+80", std::nullopt},
        {"masa:8o", std::nullopt},
        {"masa:80:81", std::nullopt},
        {"2001:db8::7:80:90:1:2:3", std::nullopt},
        {"[::1", std::nullopt},
        {"[::1]80", std::nullopt},
        {"[::1]:", std::nullopt},
        {"[::1]:0", std::nullopt},
        {"[masa.local]:80", std::nullopt},
        {"[192.168.1.5]:80", std::nullopt},
        {"]masa", std::nullopt},
        {"ma sa", std::nullopt},
        {"masa\t.local", std::nullopt},
        {"masa/stol", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ParseTableAddress(QString::fromUtf8(c.typed), Default), c.read);
    }
}

TEST(TableAddressTest, TakesANameUpToTheLengthTheNameSystemCarries) {
    const QString longest = QString(MaxHostNameLength, QLatin1Char('a'));
    // The limit applies to the name alone: with ":7" the text is two characters longer and still
    // reads.
    EXPECT_EQ(ParseTableAddress(longest + QStringLiteral(":7"), Default),
              (TableAddress{longest, 7}));
    EXPECT_EQ(ParseTableAddress(longest + QLatin1Char('a'), Default), std::nullopt);
}

TEST(TableAddressTest, WritesAnAddressSoThatItReadsBackAlike) {
    for (const TableAddress& address :
         {TableAddress{QStringLiteral("192.168.1.5"), Default},
          TableAddress{QStringLiteral("192.168.1.5"), 4000},
          TableAddress{QStringLiteral("masa.local"), 80}, TableAddress{QStringLiteral("::1"), 1},
          TableAddress{QStringLiteral("fe80::1%eth0"), Default},
          TableAddress{QStringLiteral("fe80::1%eth0"), 9}}) {
        const QString written = FormatTableAddress(address, Default);
        SCOPED_TRACE(written.toStdString());
        EXPECT_EQ(ParseTableAddress(written, Default), address);
        // Only the first and fifth addresses use the default port, and they must be written
        // without it.
        EXPECT_EQ(written.contains(QString::number(Default)), false);
    }
    // The brackets keep the port apart: "::1:80" would itself be a valid IPv6 address.
    EXPECT_EQ(FormatTableAddress({QStringLiteral("::1"), 80}, Default), QStringLiteral("[::1]:80"));
}

TEST(MachineAddressesTest, KeepsEveryAddressButTheLoopbackOnesOnceIPv4First) {
    const QList<QHostAddress> given{
        QHostAddress(QStringLiteral("fe80::1%2")),
        QHostAddress(QStringLiteral("127.0.0.1")),
        QHostAddress(QStringLiteral("2001:db8::5")),
        QHostAddress(QStringLiteral("::1")),
        QHostAddress(QStringLiteral("192.168.1.5")),
        QHostAddress(QStringLiteral("127.0.1.1")),
        QHostAddress(QStringLiteral("::ffff:10.0.0.3")),
        QHostAddress(QStringLiteral("10.0.0.3")),
        QHostAddress(),
        QHostAddress(QStringLiteral("192.168.1.5")),
    };
    EXPECT_EQ(ReachableAddresses(given),
              (QStringList{QStringLiteral("192.168.1.5"), QStringLiteral("10.0.0.3"),
                           QStringLiteral("2001:db8::5"), QStringLiteral("fe80::1%2")}));
    EXPECT_TRUE(
        ReachableAddresses({QHostAddress::LocalHost, QHostAddress::LocalHostIPv6}).isEmpty());
}

TEST(MachineAddressesTest, TheMachinesOwnAreItsInterfacesAddressesWithoutTheLoopbackOnes) {
    // This list depends on the machine and may be empty where only loopback exists; the first loop
    // then has nothing to check.
    const QStringList addresses = MachineAddresses();
    for (const QString& text : addresses) {
        SCOPED_TRACE(text.toStdString());
        const QHostAddress address(text);
        EXPECT_FALSE(address.isNull());
        EXPECT_FALSE(address.isLoopback());
    }
    // The other direction: no reachable interface address may be left out of the list.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (!address.isLoopback()) {
            EXPECT_TRUE(addresses.contains(address.toString())) << address.toString().toStdString();
        }
    }
}

// Names the machine's own hosts file answers, so no name server is asked.
TEST(HostLookupTest, AnswersThroughTheEventLoopAndAnAbandonedLookupNeverAnswers) {
    if (!testing::LocalhostFromHostsFile()) {
        GTEST_SKIP() << "this machine's hosts file does not answer for localhost first";
    }
    // The optional tells "no answer yet" from "answered with an empty list". The callback writes
    // to it by reference, so it is declared before the lookup and outlives it.
    std::optional<QList<QHostAddress>> abandoned;
    auto first = std::make_unique<HostLookup>(
        QStringLiteral("localhost"), [&](const QList<QHostAddress>& found) { abandoned = found; });
    // Destroyed before the event loop has had a turn, so its answer cannot have been delivered
    // yet.
    first.reset();
    std::optional<QList<QHostAddress>> answered;
    const HostLookup second(QStringLiteral("localhost"),
                            [&](const QList<QHostAddress>& found) { answered = found; });
    EXPECT_FALSE(answered.has_value()) << "the answer waits for the event loop";
    ASSERT_TRUE(testing::WaitFor([&] { return answered.has_value(); }));
    EXPECT_FALSE(answered->isEmpty());
    for (const QHostAddress& address : *answered) {
        EXPECT_TRUE(address.isLoopback()) << address.toString().toStdString();
    }
    // However long it would have taken, the first lookup's answer has been dropped.
    std::optional<QList<QHostAddress>> third;
    // Asks for the same name again after the abandoned lookup, which gives a wrongly kept answer
    // time to show up before the check below.
    const HostLookup again(QStringLiteral("localhost"),
                           [&](const QList<QHostAddress>& found) { third = found; });
    ASSERT_TRUE(testing::WaitFor([&] { return third.has_value(); }));
    testing::Settle();
    EXPECT_FALSE(abandoned.has_value());
    // What is no host name at all is answered with nothing, without asking anyone.
    std::optional<QList<QHostAddress>> none;
    // The empty label between the two dots makes this an invalid name. The answer still comes
    // through the callback, as an empty list, so a caller is not left waiting.
    const HostLookup invalid(QStringLiteral("a..b"),
                             [&](const QList<QHostAddress>& found) { none = found; });
    ASSERT_TRUE(testing::WaitFor([&] { return none.has_value(); }));
    EXPECT_TRUE(none->isEmpty());
}

} // namespace
} // namespace pulograd

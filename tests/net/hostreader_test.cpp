#include "net/protocol/hostreader.h"
#include "net/protocol/seatkey.h"
#include "net/protocol/tablemessages.h"

#include <gtest/gtest.h>
#include <optional>

namespace pulograd {
namespace {

// What the host reads from one read event of a connection that has not joined: the name at once,
// the name once its wait is over, or nothing at all.
std::optional<QByteArray> RequestOf(const QByteArray& event) {
    HostReader reader;
    if (std::optional<QByteArray> name = reader.ReadJoinRequest(event, 0)) {
        return name;
    }
    return reader.JoinRequestDue(HostReader::JoinNameWait);
}

TEST(HostReaderTest, TheHostReadsTheNameCutToTwentyBytes) {
    EXPECT_EQ(RequestOf(WriteJoinRequest("Petar")), QByteArray("Petar"));
    EXPECT_EQ(RequestOf("Connect me+"), QByteArray());
    EXPECT_EQ(RequestOf("Connect me+" + QByteArray(50, 'x')), QByteArray(20, 'x'));
    EXPECT_EQ(RequestOf(QByteArray("Connect me+ab\0cd", 16)), QByteArray("ab"));
    EXPECT_FALSE(RequestOf("Connect me"));
    EXPECT_FALSE(RequestOf("CHAT+a+b;"));
    EXPECT_FALSE(RequestOf(QByteArray("\0Connect me+x", 13)));
}

TEST(HostReaderTest, ASeatKeyAfterTheNameIsReadWholeWhateverTheReadsThatCarryIt) {
    const QByteArray key(SeatKeyLength, 'a');
    const QByteArray nineteen(19, 'n');
    const QByteArray twenty(20, 'n');
    struct Case {
        QByteArray request;
        QByteArray name;
        QByteArray key;
    };
    const Case cases[] = {
        {WriteKeyedJoinRequest(QStringLiteral("Petar"), key), "Petar", key},
        {WriteKeyedJoinRequest(QString::fromLatin1(nineteen), key), nineteen, key},
        // A malformed key field is no key; the name still counts.
        {QByteArray("Connect me+Petar\0SEATKEY+", 26) + QByteArray(31, 'a') + ";", "Petar", ""},
        {QByteArray("Connect me+Petar\0SEATKEY+", 26) + QByteArray(32, 'A') + ";", "Petar", ""},
        {QByteArray("Connect me+Petar\0junk", 22), "Petar", ""},
        {WriteJoinRequest(QStringLiteral("Petar")), "Petar", ""},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.request.toStdString());
        // One byte a read event, with no time passing: a whole keyed request needs no wait.
        HostReader reader;
        std::optional<QByteArray> name;
        for (qsizetype i = 0; i < item.request.size() && !name; ++i) {
            name = reader.ReadJoinRequest(QByteArrayView(item.request).sliced(i, 1), 0);
        }
        if (!name) {
            name = reader.JoinRequestDue(HostReader::JoinNameWait);
        }
        EXPECT_EQ(name, item.name);
        EXPECT_EQ(reader.SeatKey(), item.key);
    }
    // A name of the full 20 bytes is complete at once, as it always was: its key counts when it
    // comes in the same read, as the guest sends the whole request at once.
    HostReader whole;
    EXPECT_EQ(whole.ReadJoinRequest(WriteKeyedJoinRequest(QString::fromLatin1(twenty), key), 0),
              twenty);
    EXPECT_EQ(whole.SeatKey(), key);
    EXPECT_TRUE(IsSeatKey("0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(IsSeatKey("0123456789abcdef0123456789abcde"));
    EXPECT_FALSE(IsSeatKey("0123456789abcdef0123456789abcdeg"));
    EXPECT_TRUE(SameSeatKey(key, key));
    EXPECT_FALSE(SameSeatKey(key, QByteArray(SeatKeyLength, 'b')));
    EXPECT_FALSE(SameSeatKey(key, ""));
}

} // namespace
} // namespace pulograd

#include "net/protocol/hostreader.h"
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

} // namespace
} // namespace pulograd

// The guest's reading of the join handshake as a byte stream over a run of read events: whatever
// the split, every reply is sound (a table name of at most 20 bytes, a user count of 0 to 10), and
// once the user table is complete no reply follows and every later byte is kept for the game phase.

#include "net/protocol/joinstream.h"
#include "net/protocol/windows1251.h"
#include "readevents.h"

#include <cstdlib>

using namespace pulograd;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    JoinStream stream;
    QByteArray afterJoin;
    for (const QByteArrayView event : fuzz::ReadEvents(data, size)) {
        const bool wasComplete = stream.Complete();
        const std::vector<JoinReply> replies = stream.Feed(event);
        if (wasComplete) {
            if (!replies.empty()) {
                std::abort();
            }
            afterJoin += event;
        }
        for (const JoinReply& reply : replies) {
            if (reply.kind == JoinReply::Kind::Accepted &&
                (ToWindows1251(reply.TableName).size() >
                     static_cast<qsizetype>(UserRecord::NameCapacity) ||
                 reply.TableName.contains(QChar(0)))) {
                std::abort();
            }
            if (reply.kind == JoinReply::Kind::UsersInfo &&
                (reply.Table.UserCount < 0 || reply.Table.UserCount > MaxUsers)) {
                std::abort();
            }
        }
    }
    // The bytes that came once the join was over are all there, after those of the event that
    // completed it.
    if (stream.Complete() && !stream.TakeGamePhaseBytes().endsWith(afterJoin)) {
        std::abort();
    }
    return 0;
}

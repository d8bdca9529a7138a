// The guest's join reader over a run of read events from a table's host.

#include "net/protocol/joinreader.h"
#include "net/protocol/tablemessages.h"
#include "readevents.h"

#include <cstdlib>

using namespace pulograd;

// Passes the events of one connection in order to a single reader, so whatever it keeps carries
// over from one to the next. A user table has its bounds checked, then must survive being written
// and read again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    JoinReader reader;
    for (const QByteArrayView event : fuzz::ReadEvents(data, size)) {
        const JoinReply reply = reader.Read(event);
        if (reply.kind == JoinReply::Kind::Accepted && reply.TableName.contains(QChar(0))) {
            std::abort();
        }
        if (reply.kind != JoinReply::Kind::UsersInfo) {
            continue;
        }
        const UserTable& table = reply.Table;
        // Checked before the loop, which indexes Users up to this count.
        if (table.UserCount < 0 || table.UserCount > MaxUsers) {
            std::abort();
        }
        for (std::int32_t i = 0; i < table.UserCount; ++i) {
            const UserRecord& user = table.Users[static_cast<std::size_t>(i)];
            if (user.NameLength > UserRecord::NameCapacity ||
                (user.Colour != NoColour && !IsColour(user.Colour))) {
                std::abort();
            }
        }
        // What was read is what the host would have written.
        JoinReader again;
        // The echo gets its own reader, so earlier events cannot sway it and the outer one stays
        // undisturbed.
        const JoinReply echoed = again.Read(WriteUsersInfo(table));
        if (echoed.kind != JoinReply::Kind::UsersInfo || !(echoed.Table == table)) {
            std::abort();
        }
    }
    return 0;
}

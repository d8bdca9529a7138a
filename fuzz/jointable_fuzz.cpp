// The user tables of the guest's join stream over a run of read events from a table's host: each
// is sound, and reads back as itself once the host writes it again.

#include "net/protocol/joinstream.h"
#include "net/protocol/tablemessages.h"
#include "readevents.h"

#include <cstdlib>

using namespace pulograd;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    JoinStream stream;
    for (const QByteArrayView event : fuzz::ReadEvents(data, size)) {
        for (const JoinReply& reply : stream.Feed(event)) {
            if (reply.kind == JoinReply::Kind::Accepted && reply.TableName.contains(QChar(0))) {
                std::abort();
            }
            if (reply.kind != JoinReply::Kind::UsersInfo) {
                continue;
            }
            const UserTable& table = reply.Table;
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
            JoinStream again;
            const std::vector<JoinReply> echoed = again.Feed(WriteUsersInfo(table));
            if (echoed.size() != 1 || echoed[0].kind != JoinReply::Kind::UsersInfo ||
                !(echoed[0].Table == table)) {
                std::abort();
            }
        }
    }
    return 0;
}

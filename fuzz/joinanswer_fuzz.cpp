// The host's reading of a join request over one read event from a guest, once its name wait is
// over, and the host's answer to it.

#include "net/protocol/hostreader.h"
#include "net/protocol/tablemessages.h"

#include <cstdlib>

using namespace pulograd;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView event(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    HostReader reader;
    std::optional<QByteArray> name = reader.ReadJoinRequest(event, 0);
    if (!name) {
        name = reader.JoinRequestDue(HostReader::JoinNameWait);
    }
    if (!name) {
        return 0;
    }
    if (name->size() > static_cast<qsizetype>(UserRecord::NameCapacity) || name->contains('\0')) {
        std::abort();
    }
    UserTable table;
    table.UserCount = 1;
    table.Users[0].SetName("host");
    table.Users[0].IsTableHost = 1;
    if (!RejectJoin(table, *name)) {
        table.Users[1].SetName(*name);
        table.UserCount = 2;
        if (RejectJoin(table, *name) != QByteArray("REJECT+USEREXISTS")) {
            std::abort();
        }
    }
    return 0;
}

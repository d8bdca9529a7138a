// The host's reading of one guest's bytes over a run of read events: the join request first, then
// the game messages. The first byte of each event moves the clock on, so the name wait runs out
// at any point of a split request. An odd input length reads as a table with a password, whose
// requests end with the password's field.

#include "net/protocol/hostreader.h"
#include "net/protocol/tablepassword.h"
#include "net/protocol/userrecord.h"
#include "readevents.h"

#include <cstdlib>

using namespace pulograd;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    HostReader reader;
    reader.SetPasswordAsked(size % 2 == 1);
    std::int64_t now = 0;
    bool joined = false;
    for (QByteArrayView event : fuzz::ReadEvents(data, size)) {
        if (!event.isEmpty()) {
            now += static_cast<std::uint8_t>(event.front());
            event = event.sliced(1);
        }
        if (joined) {
            for (const QByteArray& message : reader.ReadMessages(event)) {
                if (message.contains(';')) {
                    std::abort();
                }
            }
            continue;
        }
        std::optional<QByteArray> name = reader.ReadJoinRequest(event, now);
        if (!name) {
            name = reader.JoinRequestDue(now);
        }
        if (name) {
            if (name->size() > static_cast<qsizetype>(UserRecord::NameCapacity) ||
                name->contains('\0') || reader.JoinDeadline() != -1 ||
                reader.Password().size() > MaxPasswordLength || reader.Password().contains(';')) {
                std::abort();
            }
            joined = true;
        } else if (reader.JoinDeadline() >= 0 &&
                   reader.JoinDeadline() > now + HostReader::JoinNameWait) {
            std::abort();
        }
    }
    return 0;
}

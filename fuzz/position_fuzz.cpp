// The "POSITION+" message's fields as a guest reads them from its host.

#include "net/protocol/positionmessage.h"
#include "net/protocol/tablemessages.h"

#include <cstdlib>

using namespace pulograd;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView fields(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<NetworkPosition> read = ReadPosition(fields);
    if (!read) {
        return 0;
    }
    // Only what a running game can hold is taken, and it writes back to a message that reads the
    // same.
    if (!IsTablePosition(*read)) {
        std::abort();
    }
    const QByteArray written = WritePosition(*read);
    const std::optional<NetworkPosition> again =
        ReadPosition(written.sliced(PositionPrefix.size()).chopped(1));
    if (!again || *again != *read) {
        std::abort();
    }
    return 0;
}

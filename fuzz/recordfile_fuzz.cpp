// The player's record file as the disk hands it over, damaged in any way: whatever is read as a
// record holds only possible tables, and reads back as itself once written again.

#include "app/recordfile.h"

#include <cstdlib>

using namespace pulograd;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto record = ParseRecordFile(bytes);
    if (!record) {
        return 0;
    }
    for (std::int32_t colours = FewestRecordColours; colours <= MostRecordColours; ++colours) {
        for (std::int32_t level = 0; level < ComputerLevelCount; ++level) {
            if (!IsPossibleTable(record->Table(colours, static_cast<ComputerLevel>(level)),
                                 colours)) {
                std::abort();
            }
        }
    }
    const auto again = ParseRecordFile(RecordFileBytes(*record));
    if (!again || !(*again == *record)) {
        std::abort();
    }
    return 0;
}

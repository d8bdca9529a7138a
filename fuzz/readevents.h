#pragma once

#include <QByteArrayView>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pulograd::fuzz {

// Cuts a fuzzer's input into the read events of a connection: each event is a two-byte
// little-endian length and that many bytes; what the last length promises beyond the input is
// the last event.
inline std::vector<QByteArrayView> ReadEvents(const std::uint8_t* data, std::size_t size) {
    std::vector<QByteArrayView> events;
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::size_t length = data[at] | std::size_t{data[at + 1]} << 8;
        at += 2;
        const std::size_t taken = length < size - at ? length : size - at;
        events.emplace_back(reinterpret_cast<const char*>(data + at),
                            static_cast<qsizetype>(taken));
        at += taken;
    }
    return events;
}

} // namespace pulograd::fuzz

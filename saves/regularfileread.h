#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace pulograd {

// What was read of a regular file: its first bytes, its whole size and its owner.
struct RegularFileRead {
    std::string bytes;
    std::size_t size = 0;
    std::uint32_t owner = 0;
};

// Reads the first `mostBytes` bytes of a regular file, all of it when it is shorter. The file is
// opened without blocking, so that a pipe or device planted under the name cannot hang the
// program. Nothing for anything but a readable regular file, for a symbolic link unless
// `followLinks`, or when the file ends before its size said.
std::optional<RegularFileRead> ReadRegularFile(const std::string& path, std::size_t mostBytes,
                                               bool followLinks);

} // namespace pulograd

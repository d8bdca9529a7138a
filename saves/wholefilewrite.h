#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pulograd {

// What a name that is a symbolic link gets: the file it leads to is written (as for a file the
// player chose), or the link itself is replaced and what it led to left alone (as for the
// program's own files, where a planted link must not redirect the write).
enum class LinkUse { Follow, Replace };

// Who may read the new file: its owner alone, or whoever could read the file it replaces (a new
// name gets what the umask leaves of read and write for all), which must be one the player may
// write.
enum class FileAccess { OwnerOnly, AsBefore };

// How a write ended; anything but Written leaves the file under the name as it was.
enum class WholeFileWrite {
    Written,
    // No new file could be made beside the name.
    NotCreated,
    // The disk took fewer bytes than asked, or could not keep them: a full disk or the size limit.
    CutShort,
    // The complete new file could not take the name.
    NotRenamed,
};

// Writes `bytes` as the whole of `path`: into a new file beside it (the name, a dot and six
// letters or digits), written unbuffered with every count checked, synced, and then renamed over
// the name, so that the old file stays whole until the new one is.
WholeFileWrite WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                              LinkUse links, FileAccess access);

// The same for text, its bytes as they are.
inline WholeFileWrite WriteWholeFile(const std::string& path, std::string_view text, LinkUse links,
                                     FileAccess access) {
    return WriteWholeFile(
        path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), links,
        access);
}

// Deletes what interrupted writes of `path` left behind beside it: the player's own regular files
// under the new file's name pattern, last changed at least `minimumAgeSeconds` ago, so that a
// write under way in another copy of the program is left alone.
void RemoveWriteLeftovers(const std::string& path, std::int64_t minimumAgeSeconds);

} // namespace pulograd

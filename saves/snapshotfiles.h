#pragma once

#include "game/gamesnapshot.h"

#include <string>

namespace pulograd {

// The name of the game the boss key leaves behind, in the temporary directory.
inline constexpr const char* AutosaveFileName = "last.pgd";

// A non-empty path that does not end in the separator gets one; an empty path stays empty, so
// that a file name after it is taken from the working directory.
std::string EnsureTrailingBackslash(std::string path);

// The system's temporary directory, with its trailing separator.
std::string TempDirectory();

// Reads the first 448 bytes of a regular file into the record. Fails for anything shorter,
// unreadable or not a regular file, and, unless `followLinks`, for a symbolic link.
bool ReadSnapshotFile(const std::string& path, GameSnapshot& record, bool followLinks);

// Writes the record as the whole of `path`, in a new private file beside it that is then renamed
// over the name, so that neither a planted link is followed nor a half-written file left behind.
bool WriteSnapshotFileAtomically(const std::string& path, const GameSnapshot& record);

// Deletes the file if it is a regular one; anything else under the name is left alone.
void DeleteRegularFile(const std::string& path);

} // namespace pulograd

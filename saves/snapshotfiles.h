#pragma once

#include "game/gamesnapshot.h"

#include <cstdint>
#include <string>

namespace pulograd {

// The name of the game the boss key and a close leave behind, in the player's state folder.
inline constexpr const char* AutosaveFileName = "last.pgd";

// A non-empty path that does not end in the separator gets one; an empty path stays empty, so
// that a file name after it is taken from the working directory.
std::string EnsureTrailingBackslash(std::string path);

// The system's temporary directory, with its trailing separator.
std::string TempDirectory();

// The program's folder in the player's own state folder, with its trailing separator:
// $XDG_STATE_HOME/Pulograd/ when that is an absolute path, else ~/.local/state/Pulograd/; empty
// when the player has no home.
std::string PlayerStateDirectory();

// Creates the folder and the missing ones above it, each private to the player, and makes the
// folder itself private if it is the player's. False when it cannot be made or is not a folder
// of the player's own.
bool MakePrivateDirectory(const std::string& path);

// Reads the first 448 bytes of a regular file into the record. Fails for anything shorter,
// unreadable or not a regular file, and, unless `followLinks`, for a symbolic link. `owner`, when
// given, gets the user the file belongs to.
bool ReadSnapshotFile(const std::string& path, GameSnapshot& record, bool followLinks,
                      std::uint32_t* owner = nullptr);

// Writes the record as the whole of `path`, in a new private file beside it that is then renamed
// over the name, so that neither a planted link is followed nor a half-written file left behind.
bool WriteSnapshotFileAtomically(const std::string& path, const GameSnapshot& record);

// Deletes the file if it is a regular one; anything else under the name is left alone.
void DeleteRegularFile(const std::string& path);

} // namespace pulograd

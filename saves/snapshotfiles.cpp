/*
 * Works out which folder the player's files belong in, makes it private, and reads, replaces and
 * deletes snapshot files by path. The folder functions return a path ending in a slash or an empty
 * string, so a file name can be appended directly. Opening and writing are left to ReadRegularFile
 * and WriteWholeFile, and ReadSnapshot decides whether the bytes make a record.
 */
#include "saves/snapshotfiles.h"

#include "saves/regularfileread.h"
#include "saves/wholefilewrite.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <span>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace pulograd {

namespace {

// A relative HOME is passed over for the user database; without an absolute path there either, the
// result is empty.
std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return home;
    }
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : std::string();
}

} // namespace

// The separator is a slash, despite the name: "/tmp" becomes "/tmp/".
std::string EnsureTrailingBackslash(std::string path) {
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string TempDirectory() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::temp_directory_path(error);
    return EnsureTrailingBackslash(error ? std::string() : path.string());
}

std::string PlayerStateDirectory() {
    std::string base;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') {
        base = state;
    } else if (const std::string home = HomeDirectory(); !home.empty()) {
        base = EnsureTrailingBackslash(home) + ".local/state";
    } else {
        return {};
    }
    return EnsureTrailingBackslash(EnsureTrailingBackslash(base) + "Pulograd");
}

bool MakePrivateDirectory(const std::string& path) {
    if (path.empty() || path.front() != '/') {
        return false;
    }
    // The search starts past the leading slash, so "/a/b/c" makes "/a" and then "/a/b". The
    // results of mkdir are ignored because it also fails for a folder that exists; lstat below
    // decides.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    }
    ::mkdir(path.c_str(), 0700);
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid()) {
        return false;
    }
    return (status.st_mode & 07777) == 0700 || ::chmod(path.c_str(), 0700) == 0;
}

bool ReadSnapshotFile(const std::string& path, GameSnapshot& record, bool followLinks,
                      std::uint32_t* owner) {
    const std::optional<RegularFileRead> file =
        ReadRegularFile(path, GameSnapshot::Size, followLinks);
    if (!file) {
        return false;
    }
    // Set before the contents are judged, so the owner is filled in even when ReadSnapshot then
    // refuses the bytes.
    if (owner) {
        *owner = file->owner;
    }
    return ReadSnapshot(
        std::span(reinterpret_cast<const std::uint8_t*>(file->bytes.data()), file->bytes.size()),
        record);
}

bool WriteSnapshotFileAtomically(const std::string& path, const GameSnapshot& record) {
    return WriteWholeFile(path, record.bytes, LinkUse::Replace, FileAccess::OwnerOnly) ==
           WholeFileWrite::Written;
}

void DeleteRegularFile(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        ::unlink(path.c_str());
    }
}

} // namespace pulograd

#include "saves/wholefilewrite.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace pulograd {

namespace {

constexpr std::size_t NameLetters = 6;
// Names tried for the new file before giving up: another file under a fresh name is rare.
constexpr int MostNameAttempts = 100;
// As the system itself stops following a chain of links.
constexpr int MostLinkHops = 40;

// The file a chain of links from `path` ends at, or `path` itself when it is no link. A dangling
// link gives the name it leads to, which the write then creates.
std::string LinkTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < MostLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
            return path;
        }
        target.resize(static_cast<std::size_t>(length));
        const std::size_t slash = current.rfind('/');
        current = target.front() == '/' || slash == std::string::npos
                      ? target
                      : current.substr(0, slash + 1) + target;
    }
    return path;
}

// A new file beside `path` under a name no other file has, open for writing.
int CreateBeside(const std::string& path, mode_t mode, std::string& name) {
    static constexpr std::string_view Letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, Letters.size() - 1);
    for (int attempt = 0; attempt < MostNameAttempts; ++attempt) {
        name = path + '.';
        for (std::size_t letter = 0; letter < NameLetters; ++letter) {
            name += Letters[pick(random)];
        }
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// Every byte written, without a buffer: a write the disk or the size limit cuts short shows
// in its count and is never taken for a whole file.
bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool IsLeftoverName(std::string_view candidate, std::string_view name) {
    if (candidate.size() != name.size() + 1 + NameLetters || !candidate.starts_with(name) ||
        candidate[name.size()] != '.') {
        return false;
    }
    for (const char c : candidate.substr(name.size() + 1)) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

} // namespace

WholeFileWrite WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                              LinkUse links, FileAccess access) {
    // Unless the link is followed here, rename() replaces whatever stands under the name, a link
    // included, and never follows it.
    const std::string target = links == LinkUse::Follow ? LinkTarget(path) : path;
    // The access is set exactly after the file is made, whatever the umask, or else left to it.
    mode_t mode = 0600;
    bool exactMode = access == FileAccess::OwnerOnly;
    if (access == FileAccess::AsBefore) {
        struct stat status {};
        exactMode = ::stat(target.c_str(), &status) == 0;
        // A file the player may not write is not replaced behind their back.
        if (exactMode && ::access(target.c_str(), W_OK) != 0) {
            return WholeFileWrite::NotCreated;
        }
        mode = exactMode ? status.st_mode & 07777 : 0666;
    }
    std::string temporary;
    const int fd = CreateBeside(target, exactMode ? 0600 : mode, temporary);
    if (fd < 0) {
        return WholeFileWrite::NotCreated;
    }
    const bool written =
        (!exactMode || ::fchmod(fd, mode) == 0) && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.c_str());
        return WholeFileWrite::CutShort;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return WholeFileWrite::NotRenamed;
    }
    return WholeFileWrite::Written;
}

void RemoveWriteLeftovers(const std::string& path, std::int64_t minimumAgeSeconds) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* entries = ::opendir(folder.c_str());
    if (!entries) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(entries)) {
        if (!IsLeftoverName(entry->d_name, name)) {
            continue;
        }
        const std::string leftover = folder + entry->d_name;
        struct stat status {};
        if (::lstat(leftover.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid() && now - status.st_mtime >= minimumAgeSeconds) {
            ::unlink(leftover.c_str());
        }
    }
    ::closedir(entries);
}

} // namespace pulograd

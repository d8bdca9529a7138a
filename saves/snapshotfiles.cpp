#include "saves/snapshotfiles.h"

#include "saves/wholefilewrite.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace pulograd {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return home;
    }
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir && entry->pw_dir[0] == '/' ? entry->pw_dir : std::string();
}

} // namespace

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
    // Non-blocking, so that a pipe or device planted under the name cannot hang the program.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW);
    Descriptor file(::open(path.c_str(), flags));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    if (owner) {
        *owner = status.st_uid;
    }
    std::vector<std::uint8_t> data(GameSnapshot::Size);
    std::size_t filled = 0;
    while (filled < data.size()) {
        const ssize_t got = ::read(file.get(), data.data() + filled, data.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    data.resize(filled);
    return ReadSnapshot(data, record);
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

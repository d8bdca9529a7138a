#include "saves/snapshotfiles.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <string_view>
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
    // Closes now, telling whether the close went well.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The name a temporary file beside `name` gets: the name, a dot and six letters or digits.
bool IsLeftoverName(std::string_view candidate, std::string_view name) {
    constexpr std::size_t Letters = 6;
    if (candidate.size() != name.size() + 1 + Letters || !candidate.starts_with(name) ||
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

void RemoveWriteLeftovers(const std::string& path, std::int64_t minimumAgeSeconds) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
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
        const std::string leftover = EnsureTrailingBackslash(folder) + entry->d_name;
        struct stat status {};
        if (::lstat(leftover.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid() && now - status.st_mtime >= minimumAgeSeconds) {
            ::unlink(leftover.c_str());
        }
    }
    ::closedir(entries);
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
    std::string temporary = path + ".XXXXXX";
    Descriptor file(::mkstemp(temporary.data()));
    if (file.get() < 0) {
        return false;
    }
    const bool written = WriteAll(file.get(), record.bytes.data(), record.bytes.size()) &&
                         ::fsync(file.get()) == 0 && file.Close();
    // rename() replaces whatever stands under the name, a link included, and never follows it.
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void DeleteRegularFile(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        ::unlink(path.c_str());
    }
}

} // namespace pulograd

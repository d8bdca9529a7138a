/*
 * Moves game records between memory and disk. Reading gathers up to 448 bytes from a regular file
 * and leaves it to ReadSnapshot to refuse a short one; whether the contents make a valid game is
 * not checked here. Writing fills a temporary file beside the target and renames it over the name
 * only once the data is synced and closed.
 */
#include "saves/snapshotfiles.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace pulograd {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
  public:
    // Takes ownership of the descriptor. A negative one, from a failed open, may be held too and
    // is not closed.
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
        // The field is cleared first, so that the destructor cannot close the same number again,
        // which might by then belong to another file.
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

// write() may take only part of the data: if it takes 64 of 448 bytes, the next round offers the
// remaining 384.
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

bool ReadSnapshotFile(const std::string& path, GameSnapshot& record, bool followLinks) {
    // Non-blocking, so that a pipe or device planted under the name cannot hang the program.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW);
    // The type is checked on the open descriptor, not on the path, so the file checked is the file
    // read.
    Descriptor file(::open(path.c_str(), flags));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    std::vector<std::uint8_t> data(GameSnapshot::Size);
    std::size_t filled = 0;
    while (filled < data.size()) {
        const ssize_t got = ::read(file.get(), data.data() + filled, data.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // End of file and a read error both stop here; the buffer is then cut to what arrived, and
        // a short one leaves the record untouched.
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    data.resize(filled);
    return ReadSnapshot(data, record);
}

bool WriteSnapshotFileAtomically(const std::string& path, const GameSnapshot& record) {
    // mkstemp() overwrites the X's in place, so the string then holds the real name for the rename
    // or the unlink.
    std::string temporary = path + ".XXXXXX";
    Descriptor file(::mkstemp(temporary.data()));
    if (file.get() < 0) {
        return false;
    }
    // The order matters: a write error may show only at the sync or the close, and either must
    // stop the rename.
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

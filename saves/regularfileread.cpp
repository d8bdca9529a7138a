/*
 * Reads the start of a file through a single descriptor, so that kind, size and owner are those of
 * the very file the bytes come from, even if the name changes hands meanwhile. Descriptor closes
 * it on every way out. A result is returned only once the smaller of size and limit has arrived in
 * full.
 */
#include "saves/regularfileread.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

std::optional<RegularFileRead> ReadRegularFile(const std::string& path, std::size_t mostBytes,
                                               bool followLinks) {
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW);
    Descriptor file(::open(path.c_str(), flags));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    RegularFileRead read;
    read.size = static_cast<std::size_t>(status.st_size);
    read.owner = status.st_uid;
    // With a limit of 448, a file of 1000 bytes gives 448 here while size stays 1000.
    read.bytes.resize(std::min(read.size, mostBytes));
    std::size_t filled = 0;
    while (filled < read.bytes.size()) {
        const ssize_t got =
            ::read(file.get(), read.bytes.data() + filled, read.bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file ended early; the part already read is dropped.
        if (got <= 0) {
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(got);
    }
    return read;
}

} // namespace pulograd

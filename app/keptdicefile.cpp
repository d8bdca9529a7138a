#include "app/keptdicefile.h"

#include "saves/wholefilewrite.h"

#include <cerrno>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace pulograd {

namespace {

constexpr std::string_view Heading = "Pulograd dice 1";
// Far beyond any game's throws, and a bound on what is read.
constexpr std::size_t MostThrows = 100000;
constexpr std::size_t MostBytes = 64 + MostThrows * 12 + 200;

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

std::optional<std::string> ReadSmallRegularFile(const std::string& path) {
    // Non-blocking, so that a pipe planted under the name cannot hang the program.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::size_t>(status.st_size) > MostBytes) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(file.get(), text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return std::nullopt;
        }
        filled += static_cast<std::size_t>(got);
    }
    return text;
}

} // namespace

std::string KeptDiceFileFor(const std::string& autosavePath) {
    return autosavePath + ".dice";
}

bool WriteKeptDice(const std::string& path, const KeptDice& dice) {
    std::ostringstream text;
    text << Heading << "\nsecret " << HexOf(dice.seed) << "\nrevealed " << dice.revealed << '\n';
    for (const DieThrow& thrown : dice.throws) {
        text << "throw " << thrown.colour << ' ' << thrown.face << '\n';
    }
    // For its owner alone: the secret must stay unread until shown.
    return WriteWholeFile(path, text.str(), LinkUse::Replace, FileAccess::OwnerOnly) ==
           WholeFileWrite::Written;
}

std::optional<KeptDice> ReadKeptDice(const std::string& path, const DieKeys& keys) {
    const std::optional<std::string> text = ReadSmallRegularFile(path);
    if (!text) {
        return std::nullopt;
    }
    std::istringstream lines(*text);
    std::string line;
    if (!std::getline(lines, line) || line != Heading) {
        return std::nullopt;
    }
    KeptDice dice;
    std::string word;
    std::string hex;
    std::int32_t revealed = -1;
    if (!(lines >> word >> hex) || word != "secret" || !(lines >> word >> revealed) ||
        word != "revealed" || (revealed != 0 && revealed != 1)) {
        return std::nullopt;
    }
    const std::optional<DieSeed> seed = SeedFromHex(hex);
    if (!seed) {
        return std::nullopt;
    }
    dice.seed = *seed;
    dice.revealed = revealed == 1;
    DieThrow thrown;
    while (lines >> word) {
        if (word != "throw" || !(lines >> thrown.colour >> thrown.face) ||
            !IsColour(thrown.colour) || dice.throws.size() >= MostThrows) {
            return std::nullopt;
        }
        dice.throws.push_back(thrown);
    }
    if (!CheckThrows(keys, FingerprintOf(keys, dice.seed), dice.seed, dice.throws).Honest()) {
        return std::nullopt;
    }
    return dice;
}

} // namespace pulograd

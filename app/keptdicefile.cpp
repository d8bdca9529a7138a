#include "app/keptdicefile.h"

#include "saves/regularfileread.h"
#include "saves/wholefilewrite.h"

#include <sstream>

namespace pulograd {

namespace {

constexpr std::string_view Heading = "Pulograd dice 1";
// Far beyond any game's throws, and a bound on what is read.
constexpr std::size_t MostThrows = 100000;
constexpr std::size_t MostBytes = 64 + MostThrows * 12 + 200;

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
    // A link is never followed, and anything larger than a real game's file is not read at all.
    const std::optional<RegularFileRead> file = ReadRegularFile(path, MostBytes, false);
    if (!file || file->size > MostBytes) {
        return std::nullopt;
    }
    std::istringstream lines(file->bytes);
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

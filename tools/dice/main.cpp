// pulograd-dice: checks a game's throws against the secret it revealed, outside the game.
//
//   pulograd-dice verify SEED FINGERPRINT FACES...
//   pulograd-dice check FILE
//
// FACES are the throws in order, as separate arguments or run together ("5 4 1" or "541"). FILE
// holds games as the self-play trace and the "Заровете" window write them: a line "commit
// FINGERPRINT", the throws as "throw COLOUR FACE", and "seed SEED" after the game's end; other
// lines are passed over. Each game's verdict is printed; the exit code is 0 when every throw of
// every game follows from its seed, 1 when one does not, 2 for arguments or files that cannot be
// read.

#include "dice/qtdiekeys.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace pulograd;

constexpr std::string_view Usage = "usage: pulograd-dice verify SEED FINGERPRINT FACES...\n"
                                   "       pulograd-dice check FILE\n";

bool Verdict(const QtDieKeys& keys, std::string_view fingerprint, const DieSeed& seed,
             const std::vector<DieThrow>& throws) {
    const DiceCheck check = CheckThrows(keys, fingerprint, seed, throws);
    std::cout << CheckLine(check, throws.size()) << '\n';
    return check.Honest();
}

int Verify(int argc, char** argv) {
    const std::optional<DieSeed> seed = SeedFromHex(argv[2]);
    const std::string_view fingerprint = argv[3];
    if (!seed || fingerprint.size() != 64) {
        std::cerr << Usage;
        return 2;
    }
    std::vector<DieThrow> throws;
    for (int index = 4; index < argc; ++index) {
        for (const char digit : std::string_view(argv[index])) {
            if (digit < '1' || digit > '6') {
                std::cerr << "not a face: " << argv[index] << '\n';
                return 2;
            }
            throws.push_back({NoColour, digit - '0'});
        }
    }
    return Verdict(QtDieKeys(), fingerprint, *seed, throws) ? 0 : 1;
}

int Check(const char* path) {
    std::ifstream file(path);
    if (!file) {
        std::cerr << "cannot read " << path << '\n';
        return 2;
    }
    const QtDieKeys keys;
    std::string line;
    std::string fingerprint;
    std::vector<DieThrow> throws;
    std::int64_t games = 0;
    bool honest = true;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "commit") {
            words >> fingerprint;
            throws.clear();
        } else if (word == "throw") {
            DieThrow thrown;
            if (!(words >> thrown.colour >> thrown.face) || thrown.face < 1 || thrown.face > 6) {
                std::cerr << "not a throw: " << line << '\n';
                return 2;
            }
            throws.push_back(thrown);
        } else if (word == "seed") {
            std::string hex;
            words >> hex;
            const std::optional<DieSeed> seed = SeedFromHex(hex);
            if (!seed || fingerprint.empty()) {
                std::cerr << "not a seed after a commitment: " << line << '\n';
                return 2;
            }
            ++games;
            std::cout << "game " << games << ": ";
            honest = Verdict(keys, fingerprint, *seed, throws) && honest;
            fingerprint.clear();
        }
    }
    if (games == 0) {
        std::cerr << "no revealed game in " << path << '\n';
        return 2;
    }
    return honest ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    if (command == "verify" && argc >= 4) {
        return Verify(argc, argv);
    }
    if (command == "check" && argc == 3) {
        return Check(argv[2]);
    }
    std::cerr << Usage;
    return 2;
}

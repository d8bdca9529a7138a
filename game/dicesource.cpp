/*
 * Derives each die face from a secret seed and the throw's number, so that a game's throws can be
 * worked out again and checked. DiceSource keeps the seed, its fingerprint and the throws made,
 * and the length of that list gives the next throw's number. CheckThrows repeats the same
 * derivation for a given seed and compares the faces. DiceSource needs its keys set before a game
 * starts or a face is drawn, otherwise it throws std::logic_error.
 */
#include "game/dicesource.h"

#include <stdexcept>

namespace pulograd {

namespace {

// The bytes below this bound are spread evenly over the six faces: 252 = 6 x 42.
constexpr std::uint8_t FaceByteBound = 252;

} // namespace

std::int32_t FaceOf(const DieKeys& keys, const DieSeed& seed, std::uint64_t k) {
    std::array<std::uint8_t, 9> message{};
    for (std::size_t index = 0; index < 8; ++index) {
        // The shift falls from 56 to 0, so k = 258 becomes six zero bytes, then 1 and 2.
        message[index] = static_cast<std::uint8_t>(k >> (8 * (7 - index)));
    }
    // A round without a face byte has odds of (4/256)^32, so the 255 appended bytes never run
    // out; the bound only keeps the loop finite.
    for (std::int32_t extra = 0; extra <= 255; ++extra) {
        message[8] = static_cast<std::uint8_t>(extra);
        const std::span<const std::uint8_t> hashed(message.data(), extra == 0 ? 8 : 9);
        for (const std::uint8_t byte : keys.HmacSha256(seed, hashed)) {
            // Bytes 252 to 255 are skipped because their remainders 0 to 3 would favour the faces
            // 1 to 4. A byte of 200 leaves 2 and gives face 3.
            if (byte < FaceByteBound) {
                return 1 + byte % 6;
            }
        }
    }
    throw std::runtime_error("no face byte in 256 rounds");
}

std::string FingerprintOf(const DieKeys& keys, const DieSeed& seed) {
    return HexOf(keys.Sha256(seed));
}

std::string HexOf(std::span<const std::uint8_t> bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        hex.push_back(Digits[byte >> 4]);
        hex.push_back(Digits[byte & 0xF]);
    }
    return hex;
}

std::optional<DieSeed> SeedFromHex(std::string_view hex) {
    // Two digits for each of the 32 bytes; this keeps the indexing below inside the text.
    if (hex.size() != 64) {
        return std::nullopt;
    }
    const auto digit = [](char c) -> std::int32_t {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'f') {
            return c - 'a' + 10;
        }
        if (c >= 'A' && c <= 'F') {
            return c - 'A' + 10;
        }
        return -1;
    };
    DieSeed seed{};
    for (std::size_t index = 0; index < seed.size(); ++index) {
        const std::int32_t high = digit(hex[2 * index]);
        const std::int32_t low = digit(hex[2 * index + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        seed[index] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return seed;
}

DiceCheck CheckThrows(const DieKeys& keys, std::string_view fingerprint, const DieSeed& seed,
                      std::span<const DieThrow> throws) {
    DiceCheck check;
    check.seedMatches = FingerprintOf(keys, seed) == fingerprint;
    for (std::size_t index = 0; index < throws.size(); ++index) {
        // Only the face is compared, not the colour. The index is raised by one because throws
        // count from 1 and a firstWrong of 0 means that none was wrong.
        if (FaceOf(keys, seed, index + 1) != throws[index].face) {
            check.firstWrong = index + 1;
            break;
        }
    }
    return check;
}

std::string CheckLine(const DiceCheck& check, std::size_t throws) {
    // A wrong seed is reported first, since faces derived from it say nothing about the throws.
    if (!check.seedMatches) {
        return "Ключът не отговаря на отпечатъка.";
    }
    if (check.firstWrong != 0) {
        return "Хвърляне " + std::to_string(check.firstWrong) + " не следва от ключа.";
    }
    if (throws == 1) {
        return "Единственото хвърляне следва от ключа.";
    }
    return "Всички " + std::to_string(throws) + " хвърляния следват от ключа.";
}

const DieKeys& DiceSource::Keys() const {
    if (!keys_) {
        throw std::logic_error("the game's die has no keys");
    }
    return *keys_;
}

DieKeys& DiceSource::MutableKeys() {
    if (!keys_) {
        throw std::logic_error("the game's die has no keys");
    }
    return *keys_;
}

void DiceSource::StartGame() {
    StartGame(MutableKeys().NewSeed());
}

void DiceSource::StartGame(const DieSeed& seed) {
    Resume(seed, {}, false);
}

void DiceSource::Resume(const DieSeed& seed, std::vector<DieThrow> throws, bool revealed) {
    seed_ = seed;
    fingerprint_ = FingerprintOf(Keys(), seed);
    // The kept throws also set the count: after five of them NextFace derives throw 6.
    throws_ = std::move(throws);
    started_ = true;
    revealed_ = revealed;
}

std::int32_t DiceSource::NextFace(PlayerColour colour) {
    if (!started_) {
        StartGame();
    }
    // The number is taken before the throw is added, so an empty list gives throw 1.
    const std::int32_t face = FaceOf(Keys(), seed_, throws_.size() + 1);
    throws_.push_back({colour, face});
    return face;
}

std::string DiceSource::RevealedSeed() const {
    return revealed_ ? HexOf(seed_) : std::string{};
}

} // namespace pulograd

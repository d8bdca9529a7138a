#pragma once

#include "game/colours.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pulograd {

// A game's secret: 32 bytes from which every face of its die follows.
using DieSeed = std::array<std::uint8_t, 32>;
using Sha256Digest = std::array<std::uint8_t, 32>;

// What the dice need from outside the rules core: fresh secrets, and the two hashes that turn a
// secret into faces and a fingerprint. The program takes secrets from the system's random source;
// tools and tests derive them from their seed, so their games replay.
class DieKeys {
  public:
    virtual ~DieKeys() = default;
    virtual DieSeed NewSeed() = 0;
    virtual Sha256Digest Sha256(std::span<const std::uint8_t> bytes) const = 0;
    virtual Sha256Digest HmacSha256(std::span<const std::uint8_t> key,
                                    std::span<const std::uint8_t> message) const = 0;
};

// Throw number `k` (from 1) of the game with this seed: 1 + (b mod 6) for the first byte b below
// 252 of HMAC-SHA-256 keyed with the seed over k as 8 big-endian bytes; when all 32 bytes are 252
// or more, over k followed by the byte 1, then 2, and so on.
std::int32_t FaceOf(const DieKeys& keys, const DieSeed& seed, std::uint64_t k);
// The commitment to a seed: the SHA-256 of its 32 bytes, in lower-case hex.
std::string FingerprintOf(const DieKeys& keys, const DieSeed& seed);

std::string HexOf(std::span<const std::uint8_t> bytes);
// 64 hex digits, either case; nothing for anything else.
std::optional<DieSeed> SeedFromHex(std::string_view hex);

struct DieThrow {
    PlayerColour colour = NoColour;
    std::int32_t face = 0;
    bool operator==(const DieThrow&) const = default;
};

// A game's die as a kept game takes it along: its secret, its throws and whether it was shown.
struct KeptDice {
    DieSeed seed{};
    std::vector<DieThrow> throws;
    bool revealed = false;
};

// The result of checking a game's throws against a revealed seed.
struct DiceCheck {
    bool seedMatches = false;     // the seed's fingerprint is the one committed to
    std::uint64_t firstWrong = 0; // the first throw (from 1) that does not follow; 0: none
    bool Honest() const { return seedMatches && firstWrong == 0; }
};
DiceCheck CheckThrows(const DieKeys& keys, std::string_view fingerprint, const DieSeed& seed,
                      std::span<const DieThrow> throws);
// What a check found, in a line for the player: "Всички 143 хвърляния следват от ключа.", or
// what does not follow.
std::string CheckLine(const DiceCheck& check, std::size_t throws);

// One game's die: its secret, the throws made from it so far in one count over every colour,
// and whether the secret has been shown. Each game starts with a fresh secret, whose fingerprint
// may be shown at once; the secret itself only once revealed.
class DiceSource {
  public:
    void SetKeys(DieKeys& keys) { keys_ = &keys; }
    bool HasKeys() const { return keys_ != nullptr; }
    const DieKeys& Keys() const;

    // A fresh secret from the keys, for a die made of more than one secret.
    DieSeed FreshSecret() { return MutableKeys().NewSeed(); }
    // A new game with a fresh secret, or with the one given.
    void StartGame();
    void StartGame(const DieSeed& seed);
    // A kept game going on: its secret and the throws it had made.
    void Resume(const DieSeed& seed, std::vector<DieThrow> throws, bool revealed);

    // The next throw's face, for `colour`, counted among the game's throws.
    std::int32_t NextFace(PlayerColour colour);

    bool Started() const { return started_; }
    const std::string& Fingerprint() const { return fingerprint_; }
    const std::vector<DieThrow>& Throws() const { return throws_; }
    // Shows the secret from now on: at the game's end, or earlier when the player asks.
    void Reveal() { revealed_ = started_; }
    bool Revealed() const { return revealed_; }
    // The secret in hex once revealed; empty before.
    std::string RevealedSeed() const;
    // The secret itself, for keeping the game beside its record.
    const DieSeed& Secret() const { return seed_; }
    KeptDice Kept() const { return {seed_, throws_, revealed_}; }

  private:
    DieKeys& MutableKeys();

    DieKeys* keys_ = nullptr;
    DieSeed seed_{};
    std::string fingerprint_;
    std::vector<DieThrow> throws_;
    bool started_ = false;
    bool revealed_ = false;
};

} // namespace pulograd

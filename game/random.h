#pragma once

#include <cstdint>

namespace pulograd {

// The game's pseudo-random generator (SplitMix64). Every draw advances the state by exactly one
// step, which lets a run of draws whose results nobody reads be skipped in one jump; it is
// seedable so that tests and tools replay a game exactly.
class RandomGenerator {
  public:
    explicit RandomGenerator(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed) { state_ = seed; }

    // A uniform integer from 0 to n - 1; n must be at least 1. It is the draw times n divided by
    // 2^64, whose bias, below n / 2^64, is far beneath anything a game could show.
    std::int32_t RandomInt(std::int32_t n) {
        const std::uint64_t draw = Next();
        const auto bound = static_cast<std::uint64_t>(static_cast<std::uint32_t>(n));
        const std::uint64_t high = (draw >> 32) * bound;
        const std::uint64_t low = ((draw & 0xFFFFFFFFULL) * bound) >> 32;
        return static_cast<std::int32_t>((high + low) >> 32);
    }

    // The same as making `draws` draws and dropping them.
    void Discard(std::uint64_t draws) { state_ += draws * Gamma; }

  private:
    std::uint64_t Next() {
        std::uint64_t z = (state_ += Gamma);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

    static constexpr std::uint64_t Gamma = 0x9E3779B97F4A7C15ULL;
    std::uint64_t state_ = 0;
};

} // namespace pulograd

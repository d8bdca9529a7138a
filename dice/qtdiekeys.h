#pragma once

#include "game/dicesource.h"

#include <cstdint>
#include <optional>

namespace pulograd {

// The die's keys through Qt's hashes. The program's secrets come from the system's random
// source; given a seed, as the tools and tests are, secret n (from 0) of the object is the
// SHA-256 of the seed as 8 big-endian bytes followed by n as 8 big-endian bytes, so a run with
// the same seed throws the same faces.
class QtDieKeys : public DieKeys {
  public:
    QtDieKeys() = default;
    explicit QtDieKeys(std::uint64_t seed) : seed_(seed) {}

    DieSeed NewSeed() override;
    Sha256Digest Sha256(std::span<const std::uint8_t> bytes) const override;
    Sha256Digest HmacSha256(std::span<const std::uint8_t> key,
                            std::span<const std::uint8_t> message) const override;

    // Secret `number` of a run with `seed`.
    DieSeed DerivedSeed(std::uint64_t seed, std::uint64_t number) const;

  private:
    std::optional<std::uint64_t> seed_;
    std::uint64_t handedOut_ = 0;
};

} // namespace pulograd

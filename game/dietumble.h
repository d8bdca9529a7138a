#pragma once

#include "game/random.h"

#include <cstdint>

namespace pulograd {

// The die from a draw of 0 to 59999: 1 to 7 by the formula, the one 7 made a 6.
inline constexpr std::int32_t DieDrawRange = 60000;
constexpr std::int32_t DieFromDraw(std::int32_t draw) {
    const std::int32_t value = (draw + 10001) / 10000;
    return value < 1 ? 1 : value > 6 ? 6 : value;
}

// One face of the die as a tumble draws it: a hundred draws, of which only the last counts.
std::int32_t DrawDieFace(RandomGenerator& random);

// A throw's tumble in the order it takes from the generator: the number of tumbles and the base
// angle first, then for each tumble its face and the angle the die lies at. Every throw of the
// local game and of the table, and every test that foresees one, draws through this.
class DieTumble {
  public:
    struct Frame {
        std::int32_t value = 0;
        std::int32_t angle = 0;
    };

    explicit DieTumble(RandomGenerator& random);

    std::int32_t Tumbles() const { return tumbles_; }
    // The next tumble's face and angle.
    Frame Next();

  private:
    RandomGenerator& random_;
    std::int32_t tumbles_;
    std::int32_t baseAngle_;
};

// The face a whole throw settles on, its tumbles drawn from the generator.
std::int32_t SettledThrow(RandomGenerator& random);

} // namespace pulograd

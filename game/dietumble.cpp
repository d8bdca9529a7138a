/*
 * Draws a die tumble from the generator in a fixed order, and SettledThrow runs a whole one
 * without showing it.
 */
#include "game/dietumble.h"

#include "game/animationpace.h"

namespace pulograd {

std::int32_t DrawDieFace(RandomGenerator& random) {
    random.Discard(DrawsPerTumble - 1);
    return DieFromDraw(random.RandomInt(DieDrawRange));
}

// Members are initialised in the order of their declaration, so tumbles_ must stay declared before
// baseAngle_ to keep the draws in order.
DieTumble::DieTumble(RandomGenerator& random)
    : random_(random), tumbles_(random.RandomInt(5) + 5), baseAngle_(random.RandomInt(9) * 10) {}

DieTumble::Frame DieTumble::Next() {
    const std::int32_t value = DrawDieFace(random_);
    return {value, random_.RandomInt(60) + baseAngle_ - 30};
}

std::int32_t SettledThrow(RandomGenerator& random) {
    DieTumble tumble(random);
    std::int32_t value = 0;
    for (std::int32_t frame = 0; frame < tumble.Tumbles(); ++frame) {
        value = tumble.Next().value;
    }
    return value;
}

} // namespace pulograd

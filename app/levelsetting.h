#pragma once

#include "players/computerlevel.h"

namespace pulograd {

// The level the computer plays at, kept between runs in the user's settings.
// Normal when nothing, or nothing sensible, is stored.
ComputerLevel StoredComputerLevel();
void StoreComputerLevel(ComputerLevel level);

} // namespace pulograd

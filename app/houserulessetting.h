#pragma once

#include "game/houserules.h"

namespace pulograd {

// The house rules the player chose for the games on this computer, kept between runs in the
// user's settings by their codes. Classic when nothing, or nothing readable, is stored.
HouseRules StoredHouseRules();
void StoreHouseRules(HouseRules rules);

} // namespace pulograd

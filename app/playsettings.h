#pragma once

#include "game/animationpace.h"

namespace pulograd {

// How the game plays and looks for this player, kept between runs in the user's settings: the
// pace of the animations (Normal when nothing sensible is stored) and the colours' shapes (on
// when nothing is stored).
Pace StoredPace();
void StorePace(Pace pace);
bool StoredColourMarks();
void StoreColourMarks(bool on);

} // namespace pulograd

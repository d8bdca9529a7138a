#pragma once

#include "game/tools.h"

#include <string>

namespace pulograd {

// What is wrong with the pawn table and standings, or an empty text when nothing is: every record
// in its own slot, yard pawns on their own number, squares within their state's range, home slots
// 2 to 4 held at most once, colours out of the game still in their yards, places all different.
std::string BrokenInvariant(const Tools& tools);

} // namespace pulograd

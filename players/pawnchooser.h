#pragma once

#include "game/pawnchooser.h"

#include <memory>

namespace pulograd {

// The computer player of the given level.
std::unique_ptr<PawnChooser> MakeComputerPlayer(ComputerLevel level);

} // namespace pulograd

#pragma once

#include "game/computerlevel.h"
#include "game/tools.h"

#include <cstdint>
#include <memory>

namespace pulograd {

// How a colour the program plays picks its move: the position and the die in, a pawn out. The
// game asks it for every colour no person holds, local or at a table.
class PawnChooser {
  public:
    virtual ~PawnChooser() = default;
    // The number of the pawn `colour` moves after throwing `die`, or 0 when it moves none.
    virtual std::int32_t ChoosePawn(const Tools& tools, PlayerColour colour,
                                    std::int32_t die) const = 0;
};

// Makes the computer player of a level; the game is handed one, so that it knows no level's
// code.
using ComputerFactory = std::unique_ptr<PawnChooser> (*)(ComputerLevel level);

} // namespace pulograd

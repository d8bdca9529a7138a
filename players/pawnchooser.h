#pragma once

#include "game/tools.h"
#include "players/computerlevel.h"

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

// The computer player of the given level.
std::unique_ptr<PawnChooser> MakeComputerPlayer(ComputerLevel level);

} // namespace pulograd

#pragma once

namespace pulograd {

// Who picks a colour's pawn: the person at this computer, the computer at the colour's level, or
// a person at another seat of the table.
enum class SeatHolder { PersonHere, Computer, PersonAtTable };

} // namespace pulograd

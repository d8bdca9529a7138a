/*
 * Translates between a seat's own track numbering and the table's, and packs the position in the
 * table's terms. Only track squares are translated; yard, home-row and home numbers are copied as
 * they are.
 */
#include "game/networkposition.h"

namespace pulograd {

// If green starts at 15 on this board, 15 becomes 1 and 14 becomes 56. The added track lengths
// keep the remainder from going negative.
std::int32_t TableSquare(const Tools& tools, std::int32_t seatSquare) {
    return (seatSquare - tools.StartSquare(Green) + 2 * TrackLength) % TrackLength + 1;
}

// Undoes TableSquare: with green's start at 15, table square 1 gives 15 again.
std::int32_t SeatSquare(const Tools& tools, std::int32_t tableSquare) {
    return (tableSquare - 2 + tools.StartSquare(Green) + 2 * TrackLength) % TrackLength + 1;
}

NetworkPosition TakeNetworkPosition(const Tools& tools, std::int32_t dieFace,
                                    PlayerColour dieOwner) {
    NetworkPosition position;
    for (std::size_t index = 0; index < tools.Pawns.size(); ++index) {
        const PawnRecord& pawn = tools.Pawns[index];
        position.Pawns[index] = {pawn.state, pawn.state == Track ? TableSquare(tools, pawn.square)
                                                                 : pawn.square};
    }
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        position.ColourStatus[static_cast<std::size_t>(colour - 1)] = tools.Status(colour);
    }
    position.DieFace = dieFace;
    position.DieOwner = dieOwner;
    return position;
}

} // namespace pulograd

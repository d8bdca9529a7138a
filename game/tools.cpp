/*
 * Answers questions about the pawn table by plain scans that change nothing. The square queries
 * count a pawn only while it is on the track, so an equal number held in another state never
 * matches; PawnsAt lets the caller choose the state instead.
 */
#include "game/tools.h"

namespace pulograd {

PawnRef Tools::FirstOpponentOnSquare(std::int32_t square, PlayerColour colour) const {
    for (const PawnRecord& pawn : Pawns) {
        if (pawn.colour != colour && pawn.state == Track && pawn.square == square) {
            return {pawn.colour, pawn.number};
        }
    }
    return {};
}

PawnRef Tools::FirstPawnOnSquare(std::int32_t square) const {
    for (const PawnRecord& pawn : Pawns) {
        if (pawn.state == Track && pawn.square == square) {
            return {pawn.colour, pawn.number};
        }
    }
    return {};
}

std::int32_t Tools::PawnsOnSquare(std::int32_t square) const {
    std::int32_t count = 0;
    for (const PawnRecord& pawn : Pawns) {
        // The whole condition adds as 1 or 0.
        count += pawn.state == Track && pawn.square == square;
    }
    return count;
}

std::int32_t Tools::PawnsAt(PlayerColour colour, PawnState state, std::int32_t square) const {
    std::int32_t count = 0;
    for (std::int32_t number = 1; number <= 4; ++number) {
        const PawnRecord& pawn = Pawn(colour, number);
        count += pawn.state == state && pawn.square == square;
    }
    return count;
}

std::int32_t Tools::HomeCount(PlayerColour colour) const {
    std::int32_t count = 0;
    for (std::int32_t number = 1; number <= 4; ++number) {
        const PawnState state = Pawn(colour, number).state;
        count += state == HomeRow || state == Home;
    }
    return count;
}

std::int32_t Tools::LeadDistance(PlayerColour colour) const {
    std::int32_t lead = TrackLength;
    for (std::int32_t number = 1; number <= 4; ++number) {
        const PawnRecord& pawn = Pawn(colour, number);
        if (pawn.state != Track) {
            continue;
        }
        // With a last track square of 50, pawns on 44 and 30 give 6 and 20, so the lead is 6. A
        // pawn on 50 gives 0 and one on 53 gives -3, and neither counts.
        const std::int32_t distance = LastTrackSquare(colour) - pawn.square;
        if (distance > 0 && distance < lead) {
            lead = distance;
        }
    }
    return lead;
}

} // namespace pulograd

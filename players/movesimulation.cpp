/*
 * Plays moves directly on the tables it is given and measures how far pawns have come, so a caller
 * trying several moves must lay the pawns out again before each.
 */
#include "players/movesimulation.h"

#include "game/moverules.h"

namespace pulograd {

namespace {

constexpr std::int32_t LastHomeRowSquare = 5;
constexpr std::int32_t HomeRowStart = TrackLength;
// 56 + 5 + 1 = 62, one past the last home-row square.
constexpr std::int32_t FirstHomeSlotProgress = HomeRowStart + LastHomeRowSquare + 1;

void CaptureOn(Tools& tools, PlayerColour colour, std::int32_t square) {
    for (PawnRecord& pawn : tools.Pawns) {
        if (pawn.square == square && CanBeHit(tools, pawn, colour)) {
            pawn.state = Yard;
            pawn.square = pawn.number;
        }
    }
}

} // namespace

std::int32_t PawnProgress(const Tools& tools, const PawnRecord& pawn) {
    switch (pawn.state) {
    case Track:
        // With the start on 43, a pawn on square 3 gives (3 - 43 + 56) % 56 + 1 = 17.
        return (pawn.square - tools.StartSquare(pawn.colour) + TrackLength) % TrackLength + 1;
    case HomeRow:
        return HomeRowStart + pawn.square;
    case Home:
        return pawn.square == 1 ? FirstHomeSlotProgress : FirstHomeSlotProgress + 1;
    default:
        return 0;
    }
}

void SimulateMove(Tools& tools, PlayerColour colour, std::int32_t number, std::int32_t die) {
    PawnRecord& pawn = tools.Pawn(colour, number);
    pawn = LandingOf(tools, pawn, die);
    // Home-row squares count from 1 again, so comparing them with track squares could match pawns
    // standing elsewhere.
    if (pawn.state == Track) {
        CaptureOn(tools, colour, pawn.square);
    }
}

bool HasFinished(const Tools& tools, PlayerColour colour) {
    for (std::int32_t number = 1; number <= 4; ++number) {
        if (tools.Pawn(colour, number).state != Home) {
            return false;
        }
    }
    // Two pawns sharing slot 1 are Home but not finished.
    return tools.PawnsAt(colour, Home, 1) == 1;
}

} // namespace pulograd

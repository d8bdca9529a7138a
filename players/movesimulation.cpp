#include "players/movesimulation.h"

#include "game/moverules.h"

namespace pulograd {

namespace {

constexpr std::int32_t LastHomeRowSquare = 5;
constexpr std::int32_t HomeRowStart = TrackLength;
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
    if (pawn.state == Yard) {
        pawn.state = Track;
        pawn.square = tools.StartSquare(colour);
        CaptureOn(tools, colour, pawn.square);
        return;
    }
    std::int32_t steps = die;
    if (pawn.state == Track) {
        if (const std::int32_t target = TargetSquare(tools, pawn, die); target != -1) {
            pawn.square = target;
            CaptureOn(tools, colour, pawn.square);
            return;
        }
        // The steps to the colour's last track square are spent; the next one enters the row.
        steps -= (tools.LastTrackSquare(colour) - pawn.square + TrackLength) % TrackLength;
        pawn.state = HomeRow;
        pawn.square = 0;
    }
    if (pawn.state == HomeRow) {
        const std::int32_t toLastSquare = LastHomeRowSquare - pawn.square;
        if (steps <= toLastSquare) {
            pawn.square += steps;
            return;
        }
        steps -= toLastSquare;
        pawn.state = Home;
        pawn.square = 0;
    }
    // Home: exactly enough steps reach slot 1, one more (or a 1 from slot 1) the lowest free slot.
    pawn.square = steps == 1 && pawn.square == 0 ? 1 : FirstFreeHomeSlot(tools, colour);
}

bool HasFinished(const Tools& tools, PlayerColour colour) {
    for (std::int32_t number = 1; number <= 4; ++number) {
        if (tools.Pawn(colour, number).state != Home) {
            return false;
        }
    }
    return tools.PawnsAt(colour, Home, 1) == 1;
}

} // namespace pulograd

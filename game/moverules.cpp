#include "game/moverules.h"

namespace pulograd {

namespace {

constexpr std::int32_t HomeRowLength = 5;

} // namespace

std::int32_t FirstFreeHomeSlot(const Tools& tools, PlayerColour colour) {
    for (std::int32_t slot = 2; slot <= 4; ++slot) {
        if (tools.PawnsAt(colour, Home, slot) == 0) {
            return slot;
        }
    }
    return 0;
}

bool CanMove(const Tools& tools, const PawnRecord& pawn, std::int32_t die) {
    switch (pawn.state) {
    case Yard:
        return die == 6;
    case Track:
        return true;
    case HomeRow: {
        // Exactly this many steps reach slot 1; one more reaches slots 2 to 4.
        const std::int32_t toSlotTwo = HomeRowLength + 2 - pawn.square;
        return die < toSlotTwo || (die == toSlotTwo && FirstFreeHomeSlot(tools, pawn.colour) != 0);
    }
    case Home:
        return pawn.square == 1 && die == 1 && FirstFreeHomeSlot(tools, pawn.colour) != 0;
    default:
        return false;
    }
}

bool AnyPawnCanMove(const Tools& tools, PlayerColour colour, std::int32_t die) {
    for (std::int32_t number = 1; number <= 4; ++number) {
        if (CanMove(tools, tools.Pawn(colour, number), die)) {
            return true;
        }
    }
    return false;
}

std::int32_t TargetSquare(const Tools& tools, const PawnRecord& pawn, std::int32_t die) {
    const std::int32_t last = tools.LastTrackSquare(pawn.colour);
    std::int32_t square = pawn.square;
    for (std::int32_t step = 0; step < die; ++step) {
        if (square == last) {
            return -1;
        }
        square = NextTrackSquare(square);
    }
    return square;
}

} // namespace pulograd

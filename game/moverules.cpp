/*
 * Works out which pawns a throw can move, where they land and which may be hit under the house
 * rules. A pawn passes from the yard to its start square, along the track to its colour's last
 * square, through the home row and into a home slot. CanMoveChecked judges a throw against these
 * stages, and LandingOf spends its steps over them. LandingOf does not ask whether the move is
 * allowed, so that must be settled first. Only PlaceStartingPawns changes the position it is
 * given.
 */
#include "game/moverules.h"

namespace pulograd {

namespace {

constexpr std::int32_t HomeRowLength = 5;

} // namespace

// Slot 1 is left out because only an exact throw leads there; 0 means slots 2 to 4 are all taken.
std::int32_t FirstFreeHomeSlot(const Tools& tools, PlayerColour colour) {
    for (std::int32_t slot = 2; slot <= 4; ++slot) {
        if (tools.PawnsAt(colour, Home, slot) == 0) {
            return slot;
        }
    }
    return 0;
}

// Expects a pawn on the track. The state is not checked, and a yard pawn's square is a plain
// number that could equal a start square.
bool CanBeHitUnderHouseRules(const Tools& tools, const PawnRecord& pawn) {
    if (tools.Rules.Has(HouseRule::SafeStart) && pawn.square == tools.StartSquare(pawn.colour)) {
        return false;
    }
    return !(tools.Rules.Has(HouseRule::Walls) &&
             tools.PawnsAt(pawn.colour, Track, pawn.square) >= 2);
}

bool BlocksColour(const Tools& tools, std::int32_t square, PlayerColour mover) {
    if (!tools.Rules.Has(HouseRule::Walls)) {
        return false;
    }
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        if (colour != mover && tools.PawnsAt(colour, Track, square) >= 2) {
            return true;
        }
    }
    return false;
}

void PlaceStartingPawns(Tools& tools) {
    if (!tools.Rules.Has(HouseRule::Quick)) {
        return;
    }
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        if (tools.Status(colour) == 0) {
            // Pawn 1 is overwritten wherever it stands, so this belongs to setting up a board, not
            // to play.
            PawnRecord& first = tools.Pawn(colour, 1);
            first.state = Track;
            first.square = tools.StartSquare(colour);
        }
    }
}

bool CanMoveChecked(const Tools& tools, const PawnRecord& pawn, std::int32_t die) {
    switch (pawn.state) {
    case Yard:
        return die == 6 && !BlocksColour(tools, tools.StartSquare(pawn.colour), pawn.colour);
    case Track: {
        // Without walls a track pawn can use any throw: even from its last track square a 6
        // crosses the five row squares and ends in slot 1.
        if (!tools.Rules.Has(HouseRule::Walls)) {
            return true;
        }
        // Every square walked over counts, the landing one too, up to the turn into the home row.
        const std::int32_t last = tools.LastTrackSquare(pawn.colour);
        std::int32_t square = pawn.square;
        for (std::int32_t step = 0; step < die && square != last; ++step) {
            square = NextTrackSquare(square);
            if (BlocksColour(tools, square, pawn.colour)) {
                return false;
            }
        }
        return true;
    }
    case HomeRow: {
        // Exactly this many steps reach slot 1; one more reaches slots 2 to 4.
        const std::int32_t toSlotTwo = HomeRowLength + 2 - pawn.square;
        // On row square 3 the limit is 5 + 2 - 3 = 4: a 1 or 2 stays in the row, a 3 reaches slot
        // 1, a 4 needs a free slot, and 5 or 6 is too much. Slot 1 is not tested for room.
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
        // Tested before each step, so ending exactly on the last square still counts as a track
        // move; -1 means steps remain for the home row.
        if (square == last) {
            return -1;
        }
        square = NextTrackSquare(square);
    }
    return square;
}

PawnRecord LandingOf(const Tools& tools, const PawnRecord& pawn, std::int32_t die) {
    constexpr std::int32_t LastRowSquare = 5;
    PawnRecord landed = pawn;
    if (pawn.state == Yard) {
        landed.state = Track;
        landed.square = tools.StartSquare(pawn.colour);
        return landed;
    }
    std::int32_t steps = die;
    if (pawn.state == Track) {
        if (const std::int32_t target = TargetSquare(tools, pawn, die); target != -1) {
            landed.square = target;
            return landed;
        }
        // The steps to the colour's last track square are spent; the next one enters the row.
        steps -= (tools.LastTrackSquare(pawn.colour) - pawn.square + TrackLength) % TrackLength;
        // Row square 0 stands just before the row. A 6 from two squares short of the last track
        // square has 4 steps left and lands on row square 4.
        landed.state = HomeRow;
        landed.square = 0;
    }
    if (landed.state == HomeRow) {
        if (steps <= LastRowSquare - landed.square) {
            landed.square += steps;
            return landed;
        }
        steps -= LastRowSquare - landed.square;
        landed.state = Home;
        // The 0 tells a pawn arriving from the row from one that began in slot 1 and must move on
        // to a free slot.
        landed.square = 0;
    }
    // Exactly enough steps reach slot 1; one more, or a 1 from slot 1, the lowest free slot.
    landed.square = steps == 1 && landed.square == 0 ? 1 : FirstFreeHomeSlot(tools, pawn.colour);
    return landed;
}

bool LandingHits(const Tools& tools, const PawnRecord& landing) {
    // Home row and home squares reuse low numbers, so the state is checked before the square is
    // compared with the track.
    return landing.state == Track &&
           tools.FirstOpponentOnSquare(landing.square, landing.colour).found();
}

} // namespace pulograd

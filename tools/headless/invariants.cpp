/*
 * Checks a game's pawn table and standings against the rules that hold between moves and describes
 * the first breach found. BrokenInvariant walks the colours in order, judging each pawn record by
 * itself through PawnFault, then the home slots, then the standing. Only the places already taken
 * are carried from one colour to the next. Nothing in the tools is changed.
 */
#include "tools/headless/invariants.h"

#include <array>

namespace pulograd {

namespace {

// What is wrong with one pawn record, or nullptr.
const char* PawnFault(const PawnRecord& pawn, PlayerColour colour, std::int32_t number) {
    // Checked before the state, because the yard rule below compares the square with the number
    // this slot should hold.
    if (pawn.colour != colour || pawn.number != number) {
        return "stands in another pawn's slot";
    }
    switch (pawn.state) {
    case Yard:
        return pawn.square == number ? nullptr : "a yard pawn must stand on its own number";
    case Track:
        return pawn.square >= 1 && pawn.square <= 56 ? nullptr : "track square out of 1-56";
    case HomeRow:
        return pawn.square >= 1 && pawn.square <= 5 ? nullptr : "home-row square out of 1-5";
    case Home:
        return pawn.square >= 1 && pawn.square <= 4 ? nullptr : "home slot out of 1-4";
    default:
        return "unknown state";
    }
}

// Gives the slot asked for first and the record's own fields in parentheses, so a record in the
// wrong slot shows both.
std::string DescribePawn(const PawnRecord& pawn, PlayerColour colour, std::int32_t number) {
    return "pawn " + std::to_string(colour) + "/" + std::to_string(number) + " (colour " +
           std::to_string(pawn.colour) + ", number " + std::to_string(pawn.number) + ", state " +
           std::to_string(pawn.state) + ", square " + std::to_string(pawn.square) + ")";
}

} // namespace

std::string BrokenInvariant(const Tools& tools) {
    std::array<bool, 5> placeTaken{};
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        for (std::int32_t number = 1; number <= 4; ++number) {
            const PawnRecord& pawn = tools.Pawn(colour, number);
            if (const char* fault = PawnFault(pawn, colour, number)) {
                return DescribePawn(pawn, colour, number) + ": " + fault;
            }
            if (tools.Status(colour) == -1 && pawn.state != Yard) {
                return "colour " + std::to_string(colour) +
                       " is not in the game but has a pawn out of its yard";
            }
        }
        // Slot 1 is left out, so several pawns of a colour may share it without a report.
        for (std::int32_t slot = 2; slot <= 4; ++slot) {
            if (tools.PawnsAt(colour, Home, slot) > 1) {
                return "colour " + std::to_string(colour) + " holds home slot " +
                       std::to_string(slot) + " more than once";
            }
        }
        const std::int32_t place = tools.Status(colour);
        // This range check must stay ahead of the lookup below: a standing of 7 would index past
        // the five entries of placeTaken.
        if (place < -1 || place > 3) {
            return "colour " + std::to_string(colour) + " has standing " + std::to_string(place);
        }
        // Standings -1 and 0 may be shared by several colours; just places 1 to 3 must differ.
        if (place >= 1) {
            if (placeTaken[static_cast<std::size_t>(place)]) {
                return "place " + std::to_string(place) + " given twice";
            }
            placeTaken[static_cast<std::size_t>(place)] = true;
        }
    }
    return {};
}

} // namespace pulograd

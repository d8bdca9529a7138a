#include "players/easyplayer.h"

#include "game/moverules.h"
#include "players/movesimulation.h"

namespace pulograd {

namespace {

// A number drawn from the position and the throw: the beginner's whim, the same every time the
// same position comes up.
std::uint32_t Whim(const Tools& tools, PlayerColour colour, std::int32_t die) {
    std::uint32_t hash = 2166136261U;
    const auto mix = [&hash](std::int32_t value) {
        hash = (hash ^ static_cast<std::uint32_t>(value)) * 16777619U;
    };
    for (const PawnRecord& pawn : tools.Pawns) {
        mix(pawn.state);
        mix(pawn.square);
    }
    mix(colour);
    mix(die);
    return hash ^ (hash >> 15);
}

// Whether a whim's three bits, taken from the given place, fall below `eighths` of eight.
bool Chance(std::uint32_t whim, std::int32_t shift, std::uint32_t eighths) {
    return ((whim >> shift) & 7U) < eighths;
}

bool Hits(const Tools& tools, const PawnRecord& pawn, std::int32_t die) {
    if (pawn.state != Track) {
        return false;
    }
    const std::int32_t target = TargetSquare(tools, pawn, die);
    if (target == -1) {
        return false;
    }
    for (const PawnRecord& other : tools.Pawns) {
        if (other.square == target && CanBeHit(tools, other, pawn.colour)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Tuned by self-play to lose clearly to the normal computer: it sees half the captures it could
// make, forgets a new pawn now and then, runs its leading pawn only sometimes and otherwise moves
// any pawn at all, with no thought of the pawns it leaves to be hit.
std::int32_t ChooseEasyPawn(const Tools& tools, PlayerColour colour, std::int32_t die) {
    if (!IsColour(colour)) {
        return 0;
    }
    const std::uint32_t whim = Whim(tools, colour, die);
    std::int32_t movable = 0;
    std::int32_t hitting = 0;
    std::int32_t entering = 0;
    std::int32_t foremost = 0;
    std::int32_t foremostProgress = 0;
    for (std::int32_t number = 1; number <= 4; ++number) {
        const PawnRecord& pawn = tools.Pawn(colour, number);
        if (!CanMove(tools, pawn, die)) {
            continue;
        }
        ++movable;
        if (hitting == 0 && Hits(tools, pawn, die)) {
            hitting = number;
        }
        if (entering == 0 && pawn.state == Yard) {
            entering = number;
        }
        const std::int32_t progress = PawnProgress(tools, pawn);
        if (pawn.state != Yard && (foremost == 0 || progress > foremostProgress)) {
            foremost = number;
            foremostProgress = progress;
        }
    }
    if (movable == 0) {
        return 0;
    }
    if (hitting != 0 && Chance(whim, 0, 4)) {
        return hitting;
    }
    if (entering != 0 && Chance(whim, 3, 6)) {
        return entering;
    }
    if (foremost != 0 && Chance(whim, 6, 3)) {
        return foremost;
    }
    std::uint32_t pick = (whim >> 9) % static_cast<std::uint32_t>(movable);
    for (std::int32_t number = 1; number <= 4; ++number) {
        if (CanMove(tools, tools.Pawn(colour, number), die) && pick-- == 0) {
            return number;
        }
    }
    return 0;
}

} // namespace pulograd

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

bool Hits(const Tools& tools, const PawnRecord& pawn, std::int32_t die) {
    if (pawn.state != Track) {
        return false;
    }
    const std::int32_t target = TargetSquare(tools, pawn, die);
    return target != -1 && tools.FirstOpponentOnSquare(target, pawn.colour).found();
}

} // namespace

std::int32_t ChooseEasyPawn(const Tools& tools, PlayerColour colour, std::int32_t die) {
    if (!IsColour(colour)) {
        return 0;
    }
    const std::uint32_t whim = Whim(tools, colour, die);
    std::int32_t movable = 0;
    std::int32_t hitting = 0;
    std::int32_t entering = 0;
    std::int32_t hindmost = 0;
    std::int32_t hindmostProgress = 0;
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
        if (pawn.state != Yard && (hindmost == 0 || progress < hindmostProgress)) {
            hindmost = number;
            hindmostProgress = progress;
        }
    }
    if (movable == 0) {
        return 0;
    }
    // A beginner sees a capture only now and then.
    if (hitting != 0 && whim % 3 == 0) {
        return hitting;
    }
    // A six brings a new pawn in whenever it can.
    if (entering != 0) {
        return entering;
    }
    // Mostly the hindmost pawn, to bring it along; otherwise any pawn that can move.
    if (hindmost != 0 && (whim >> 4) % 4 != 0) {
        return hindmost;
    }
    std::int32_t pick =
        static_cast<std::int32_t>((whim >> 8) % static_cast<std::uint32_t>(movable));
    for (std::int32_t number = 1; number <= 4; ++number) {
        if (CanMove(tools, tools.Pawn(colour, number), die) && pick-- == 0) {
            return number;
        }
    }
    return 0;
}

} // namespace pulograd

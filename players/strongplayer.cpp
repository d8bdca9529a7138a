#include "players/strongplayer.h"

#include "game/moverules.h"
#include "players/computerplayer.h"
#include "players/movesimulation.h"

#include <array>

namespace pulograd {

namespace {

// The weights of the evaluation, tuned by self-play against the normal computer.
constexpr double YardCost = 4.0;
constexpr double SafeBonus = 6.0;
constexpr double OpponentWeight = 0.5;
constexpr double FinishBonus = 1000.0;

bool Plays(const Tools& tools, PlayerColour colour) {
    return tools.Status(colour) == 0;
}

// What a colour's pawns are worth to it: their progress, less a little for each pawn that has
// still to enter, more for each that can no longer be hit.
double ColourWorth(const Tools& tools, PlayerColour colour) {
    double worth = 0;
    for (std::int32_t number = 1; number <= 4; ++number) {
        const PawnRecord& pawn = tools.Pawn(colour, number);
        worth += PawnProgress(tools, pawn);
        if (pawn.state == Yard) {
            worth -= YardCost;
        } else if (pawn.state != Track) {
            worth += SafeBonus;
        }
    }
    return worth;
}

// The colour's worth less its playing opponents' worth, so that sending one home counts.
double PositionValue(const Tools& tools, PlayerColour colour) {
    if (HasFinished(tools, colour)) {
        return FinishBonus;
    }
    double value = ColourWorth(tools, colour);
    for (PlayerColour other = Red; other <= Blue; ++other) {
        if (other != colour && Plays(tools, other)) {
            value -= OpponentWeight * ColourWorth(tools, other);
        }
    }
    return value;
}

// What the position is expected to lose for `colour` while the opponent throws once and moves as
// the normal computer does.
double ExpectedChangeByOpponent(const Tools& after, PlayerColour colour, PlayerColour opponent,
                                double base) {
    double total = 0;
    for (std::int32_t die = 1; die <= 6; ++die) {
        const std::int32_t pick = ChooseComputerPawn(after, opponent, die);
        if (pick == 0 || !CanMove(after, after.Pawn(opponent, pick), die)) {
            continue;
        }
        Tools answered = after;
        SimulateMove(answered, opponent, pick, die);
        total += PositionValue(answered, colour) - base;
    }
    return total / 6;
}

double MoveValue(const Tools& after, PlayerColour colour) {
    const double base = PositionValue(after, colour);
    if (HasFinished(after, colour)) {
        return base;
    }
    double value = base;
    for (PlayerColour opponent = Red; opponent <= Blue; ++opponent) {
        if (opponent != colour && Plays(after, opponent)) {
            value += ExpectedChangeByOpponent(after, colour, opponent, base);
        }
    }
    return value;
}

} // namespace

std::int32_t ChooseStrongPawn(const Tools& tools, PlayerColour colour, std::int32_t die) {
    if (!IsColour(colour)) {
        return 0;
    }
    std::int32_t best = 0;
    double bestValue = 0;
    std::array<PawnRecord, 4> tried{};
    std::size_t triedCount = 0;
    for (std::int32_t number = 1; number <= 4; ++number) {
        const PawnRecord& pawn = tools.Pawn(colour, number);
        if (!CanMove(tools, pawn, die)) {
            continue;
        }
        // Pawns standing together, or waiting in the yard, make the same move; the lower number
        // stands for them.
        bool same = false;
        for (std::size_t i = 0; i < triedCount; ++i) {
            same = same || (tried[i].state == pawn.state &&
                            (pawn.state == Yard || tried[i].square == pawn.square));
        }
        if (same) {
            continue;
        }
        tried[triedCount++] = pawn;
        Tools after = tools;
        SimulateMove(after, colour, number, die);
        const double value = MoveValue(after, colour);
        if (best == 0 || value > bestValue) {
            best = number;
            bestValue = value;
        }
    }
    return best;
}

} // namespace pulograd

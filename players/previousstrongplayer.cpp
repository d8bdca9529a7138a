#include "players/previousstrongplayer.h"

#include "game/moverules.h"
#include "players/computerplayer.h"
#include "players/movesimulation.h"

#include <algorithm>
#include <array>

namespace pulograd {

namespace {

// The weights of the evaluation, tuned by self-play against the normal computer. Progress counts
// one a square; the opponents' worth counts against the colour's own, so that a capture pays,
// and the leading opponent's worth counts once more, since only finishing first wins.
constexpr double YardCost = 4.0;
constexpr double SafeBonus = 6.0;
constexpr double OpponentWeight = 0.8;
constexpr double LeaderWeight = 1.0;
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

// The colour's worth against its playing opponents'.
double PositionValue(const Tools& tools, PlayerColour colour) {
    if (HasFinished(tools, colour)) {
        return FinishBonus;
    }
    double value = ColourWorth(tools, colour);
    double leader = 0;
    for (PlayerColour other = Red; other <= Blue; ++other) {
        if (other != colour && Plays(tools, other)) {
            const double worth = ColourWorth(tools, other);
            value -= OpponentWeight * worth;
            leader = std::max(leader, worth);
        }
    }
    return value - LeaderWeight * leader;
}

// The position's value once `colour` has thrown again and made the best move by the value above.
// `scratch` is a copy of the tables whose pawns are laid out afresh for each move tried.
double NextTurnValue(const Tools& tools, PlayerColour colour, Tools& scratch) {
    const double now = PositionValue(tools, colour);
    if (HasFinished(tools, colour)) {
        return now;
    }
    double total = 0;
    for (std::int32_t die = 1; die <= 6; ++die) {
        double best = now;
        bool moved = false;
        for (std::int32_t number = 1; number <= 4; ++number) {
            if (!CanMove(tools, tools.Pawn(colour, number), die)) {
                continue;
            }
            scratch.Pawns = tools.Pawns;
            SimulateMove(scratch, colour, number, die);
            const double value = PositionValue(scratch, colour);
            if (!moved || value > best) {
                best = value;
                moved = true;
            }
        }
        total += best;
    }
    return total / 6;
}

// How the value of the position after `colour`'s move is expected to change while the opponent
// throws once and moves as the normal computer does.
double ExpectedChangeByOpponent(const Tools& after, PlayerColour colour, PlayerColour opponent,
                                double base, Tools& answered, Tools& scratch) {
    double total = 0;
    for (std::int32_t die = 1; die <= 6; ++die) {
        const std::int32_t pick = ChooseComputerPawn(after, opponent, die);
        if (pick == 0 || !CanMove(after, after.Pawn(opponent, pick), die)) {
            continue;
        }
        answered.Pawns = after.Pawns;
        SimulateMove(answered, opponent, pick, die);
        total += NextTurnValue(answered, colour, scratch) - base;
    }
    return total / 6;
}

// The worth of the position after a move: what the colour can make of its next throw, less what
// each opponent's answer is expected to cost it, each answer taken on its own.
double MoveValue(const Tools& after, PlayerColour colour, Tools& answered, Tools& scratch) {
    const double base = NextTurnValue(after, colour, scratch);
    if (HasFinished(after, colour)) {
        return base;
    }
    double value = base;
    for (PlayerColour opponent = Red; opponent <= Blue; ++opponent) {
        if (opponent != colour && Plays(after, opponent)) {
            value += ExpectedChangeByOpponent(after, colour, opponent, base, answered, scratch);
        }
    }
    return value;
}

} // namespace

std::int32_t ChoosePreviousStrongPawn(const Tools& tools, PlayerColour colour, std::int32_t die) {
    if (!IsColour(colour)) {
        return 0;
    }
    Tools after = tools;
    Tools answered = tools;
    Tools scratch = tools;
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
        after.Pawns = tools.Pawns;
        SimulateMove(after, colour, number, die);
        const double value = MoveValue(after, colour, answered, scratch);
        if (best == 0 || value > bestValue) {
            best = number;
            bestValue = value;
        }
    }
    return best;
}

} // namespace pulograd

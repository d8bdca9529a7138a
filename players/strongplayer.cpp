#include "players/strongplayer.h"

#include "game/moverules.h"
#include "players/computerplayer.h"
#include "players/movesimulation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace pulograd {

namespace {

// What the evaluation weighs, in squares of a colour's remaining way home.
struct StrongWeights {
    // Added for each pawn still in the yard, beyond its 63 squares: entering takes a six and
    // brings the pawn only one square on.
    double yardCost;
    // Added once while pawns wait in the yard and none stands on the track, so that the colour
    // wastes its throws until a six comes.
    double idleCost;
    // A track pawn counts this share of the way it has come against it for each face of an
    // opponent's next throw that would hit it (one sixth of the way for a share of 1).
    double dangerWeight;
    // A track pawn counts this share of progress x (56 - progress) / 56 against it: the longer a
    // pawn that has come far stays on the track, the more opponents pass behind it, so a leader is
    // better hurried home than the rear pawns spread out.
    double exposureWeight;
    // The lead in squares that makes a colour's chance against one opponent about 73 %, one unit
    // of the logistic curve.
    double leadScale;
};

// The weights were tuned by self-play against the normal computer, one weight at a time over a
// grid (yard cost 0-25, idle cost 0-20, danger 0-2, exposure 0-1, lead scale 10-50), each setting
// playing 1,200 to 3,600 games from the same six seeds, in four colours with "Силен" in seat 3
// and in two colours from seats 1 and 3; the best two-colour settings were then played again,
// 6,000 games each from six other seeds. Settings within about one point of each other are alike
// at these sizes. Two colours want the entry most: with one opponent a six left unused for a new
// pawn is the largest loss there is. In four colours the danger and the exposure matter most:
// leaving out the danger cost eight points of first places at the first settings tried, and the
// exposure added about five. Three colours play best with the four-colour weights.
constexpr StrongWeights TwoColourWeights{20.0, 12.0, 0.5, 0.5, 35.0};
constexpr StrongWeights ManyColourWeights{8.0, 0.0, 1.0, 0.7, 25.0};

// The throws looked at after the move: every face of each, the colour's own throws answered by
// its best move and the opponents' by the normal computer's rules. Four throws gain nothing in
// self-play and take six times as long.
constexpr std::int32_t ThrowsAhead = 3;

constexpr std::int32_t LastProgress = 63;

bool Plays(const Tools& tools, PlayerColour colour) {
    return tools.Status(colour) == 0;
}

PlayerColour NextPlaying(const Tools& tools, PlayerColour colour) {
    PlayerColour next = colour;
    for (std::int32_t step = 0; step < 4; ++step) {
        next = NextColour(next);
        if (Plays(tools, next)) {
            return next;
        }
    }
    return colour;
}

// Over the other colours, the faces of each one's next throw that would hit the pawn: a walk of
// one to six squares onto it, or a six that brings a waiting pawn onto the start square it holds,
// where the rules let that pawn move and hit it.
std::int32_t FacesThatHit(const Tools& tools, const PawnRecord& pawn) {
    std::int32_t faces = 0;
    for (PlayerColour other = Red; other <= Blue; ++other) {
        if (other == pawn.colour || !Plays(tools, other) || !CanBeHit(tools, pawn, other)) {
            continue;
        }
        std::uint32_t hitting = 0;
        for (std::int32_t number = 1; number <= 4; ++number) {
            const PawnRecord& hunter = tools.Pawn(other, number);
            if (hunter.state == Yard && pawn.square == tools.StartSquare(other) &&
                CanMove(tools, hunter, 6)) {
                hitting |= 1U << 6;
            }
            if (hunter.state != Track) {
                continue;
            }
            const std::int32_t distance = (pawn.square - hunter.square + TrackLength) % TrackLength;
            const std::int32_t toLast =
                (tools.LastTrackSquare(other) - hunter.square + TrackLength) % TrackLength;
            if (distance >= 1 && distance <= 6 && distance <= toLast &&
                CanMove(tools, hunter, distance)) {
                hitting |= 1U << distance;
            }
        }
        faces += std::popcount(hitting);
    }
    return faces;
}

// The squares a colour still has to cover, with what waiting to enter and standing where
// opponents pass are expected to add to them.
double RemainingWork(const Tools& tools, PlayerColour colour, const StrongWeights& weights) {
    double work = 0;
    std::int32_t waiting = 0;
    std::int32_t onTrack = 0;
    for (std::int32_t number = 1; number <= 4; ++number) {
        const PawnRecord& pawn = tools.Pawn(colour, number);
        const std::int32_t progress = PawnProgress(tools, pawn);
        work += LastProgress - progress;
        if (pawn.state == Yard) {
            ++waiting;
        } else if (pawn.state == Track) {
            ++onTrack;
            work += weights.dangerWeight * progress * FacesThatHit(tools, pawn) / 6.0;
            work += weights.exposureWeight * progress * (TrackLength - progress) / TrackLength;
        }
    }
    work += weights.yardCost * waiting;
    if (waiting > 0 && onTrack == 0) {
        work += weights.idleCost;
    }
    return work;
}

// The chance that `colour` finishes before every other colour still playing: against each, a
// logistic curve of the lead in remaining work, and the colour must beat them all.
double WinChance(const Tools& tools, PlayerColour colour, const StrongWeights& weights) {
    const double own = RemainingWork(tools, colour, weights);
    double chance = 1;
    for (PlayerColour other = Red; other <= Blue; ++other) {
        if (other != colour && Plays(tools, other)) {
            const double lead = (RemainingWork(tools, other, weights) - own) / weights.leadScale;
            chance /= 1 + std::exp(-lead);
        }
    }
    return chance;
}

// Pawns standing together, or waiting in the yard, make the same move; the first of them stands
// for the others.
class DistinctMoves {
  public:
    bool Add(const PawnRecord& pawn) {
        for (std::size_t i = 0; i < count_; ++i) {
            if (tried_[i].state == pawn.state &&
                (pawn.state == Yard || tried_[i].square == pawn.square)) {
                return false;
            }
        }
        tried_[count_++] = pawn;
        return true;
    }

  private:
    std::array<PawnRecord, 4> tried_{};
    std::size_t count_ = 0;
};

// The expected chance of finishing first over the coming throws. Each depth has its own copy of
// the tables, whose pawns are laid out afresh for each move tried, so the search allocates nothing.
class Search {
  public:
    Search(const Tools& tools, PlayerColour colour, const StrongWeights& weights)
        : colour_(colour), weights_(weights) {
        levels_.fill(tools);
    }

    // The tables a move at the root is laid out on.
    Tools& Root() { return Level(ThrowsAhead); }

    // The chance after `mover` has moved with `die` to reach `after`, with `depth` throws left.
    double AfterMove(const Tools& after, PlayerColour mover, std::int32_t die, std::int32_t depth) {
        if (HasFinished(after, mover)) {
            return mover == colour_ ? 1.0 : 0.0;
        }
        // Only a six enters, so the extra throw after an entry is the one after a six.
        return Throw(after, die == 6 ? mover : NextPlaying(after, mover), depth);
    }

  private:
    Tools& Level(std::int32_t depth) { return levels_[static_cast<std::size_t>(depth)]; }

    double Throw(const Tools& tools, PlayerColour thrower, std::int32_t depth) {
        if (depth == 0) {
            return WinChance(tools, colour_, weights_);
        }
        double total = 0;
        for (std::int32_t die = 1; die <= 6; ++die) {
            total += thrower == colour_ ? OwnThrow(tools, die, depth)
                                        : OpponentThrow(tools, thrower, die, depth);
        }
        return total / 6;
    }

    // A throw that moves nothing: a six throws again, any other passes the turn.
    double NoMove(const Tools& tools, PlayerColour thrower, std::int32_t die, std::int32_t depth) {
        return Throw(tools, die == 6 ? thrower : NextPlaying(tools, thrower), depth - 1);
    }

    double OpponentThrow(const Tools& tools, PlayerColour opponent, std::int32_t die,
                         std::int32_t depth) {
        const std::int32_t pick = ChooseComputerPawn(tools, opponent, die);
        if (pick == 0 || !CanMove(tools, tools.Pawn(opponent, pick), die)) {
            return NoMove(tools, opponent, die, depth);
        }
        Tools& after = Level(depth - 1);
        after.Pawns = tools.Pawns;
        SimulateMove(after, opponent, pick, die);
        return AfterMove(after, opponent, die, depth - 1);
    }

    double OwnThrow(const Tools& tools, std::int32_t die, std::int32_t depth) {
        double best = -1;
        DistinctMoves distinct;
        for (std::int32_t number = 1; number <= 4; ++number) {
            const PawnRecord& pawn = tools.Pawn(colour_, number);
            if (!CanMove(tools, pawn, die) || !distinct.Add(pawn)) {
                continue;
            }
            Tools& after = Level(depth - 1);
            after.Pawns = tools.Pawns;
            SimulateMove(after, colour_, number, die);
            best = std::max(best, AfterMove(after, colour_, die, depth - 1));
        }
        return best < 0 ? NoMove(tools, colour_, die, depth) : best;
    }

    PlayerColour colour_;
    const StrongWeights& weights_;
    std::array<Tools, ThrowsAhead + 1> levels_;
};

const StrongWeights& WeightsFor(const Tools& tools) {
    std::int32_t playing = 0;
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        playing += Plays(tools, colour) ? 1 : 0;
    }
    return playing <= 2 ? TwoColourWeights : ManyColourWeights;
}

} // namespace

std::int32_t ChooseStrongPawn(const Tools& tools, PlayerColour colour, std::int32_t die) {
    if (!IsColour(colour)) {
        return 0;
    }
    std::array<std::int32_t, 4> moves{};
    std::size_t moveCount = 0;
    DistinctMoves distinct;
    for (std::int32_t number = 1; number <= 4; ++number) {
        const PawnRecord& pawn = tools.Pawn(colour, number);
        if (CanMove(tools, pawn, die) && distinct.Add(pawn)) {
            moves[moveCount++] = number;
        }
    }
    if (moveCount <= 1) {
        return moveCount == 0 ? 0 : moves[0];
    }
    Search search(tools, colour, WeightsFor(tools));
    Tools& after = search.Root();
    std::int32_t best = 0;
    double bestValue = -1;
    for (std::size_t i = 0; i < moveCount; ++i) {
        after.Pawns = tools.Pawns;
        SimulateMove(after, colour, moves[i], die);
        const double value = search.AfterMove(after, colour, die, ThrowsAhead);
        if (value > bestValue) {
            best = moves[i];
            bestValue = value;
        }
    }
    return best;
}

} // namespace pulograd

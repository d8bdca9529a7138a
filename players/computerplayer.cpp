/*
 * Picks a pawn for a thrown die by fixed rules, without looking ahead. ChooseComputerPawn builds a
 * Chooser for one position, which first gathers the captures its track pawns can make; a single
 * one is taken at once, and several are weighed against each other. Only with none do the other
 * rules run, in order, until one names a pawn that can move. Pawns are numbered 1 to 4, so 0
 * serves throughout as no pick.
 */
#include "players/computerplayer.h"

#include "game/moverules.h"

#include <array>

namespace pulograd {

namespace {

// An own pawn whose walk would end on another colour's pawn, and the pawn it would hit.
struct CaptureCandidate {
    std::int32_t pawn = 0;
    PawnRecord victim;
};

class Chooser {
  public:
    Chooser(const Tools& tools, PlayerColour colour, std::int32_t die)
        : tools_(tools), colour_(colour), die_(die) {}

    std::int32_t Choose() {
        CollectCaptures();
        if (count_ == 1) {
            return candidates_[0].pawn;
        }
        if (count_ >= 2) {
            return BestCapture();
        }
        // The order is the priority. A pick that fails CanMove passes the choice to the next rule,
        // not to the same rule's next pawn. FirstMovable comes last and takes a pawn in any state,
        // so 0 is left only when no pawn can move.
        for (const auto rule :
             {&Chooser::MoveStack, &Chooser::UseSixAtStart, &Chooser::MoveUpBehindOpponent,
              &Chooser::NearestToHomeRow, &Chooser::FirstMovableOnTrack,
              &Chooser::FirstMovableInHomeRow, &Chooser::FirstMovable}) {
            // A rule's pick stands only where the rules let that pawn move.
            if (const std::int32_t pawn = (this->*rule)();
                pawn != 0 && CanMove(tools_, Own(pawn), die_)) {
                return pawn;
            }
        }
        return 0;
    }

  private:
    const PawnRecord& Own(std::int32_t number) const { return tools_.Pawn(colour_, number); }
    std::int32_t Target(std::int32_t number) const {
        return TargetSquare(tools_, Own(number), die_);
    }
    bool IsOpponent(PawnRef pawn) const { return pawn.found() && pawn.colour != colour_; }

    void CollectCaptures() {
        for (std::int32_t number = 1; number <= 4; ++number) {
            if (Own(number).state != Track || !CanMove(tools_, Own(number), die_)) {
                continue;
            }
            const std::int32_t target = Target(number);
            if (target == -1) {
                continue;
            }
            const PawnRef victim = tools_.FirstPawnOnSquare(target);
            if (!IsOpponent(victim) ||
                !CanBeHit(tools_, tools_.Pawn(victim.colour, victim.number), colour_)) {
                continue;
            }
            // Own pawns with a common target make the same capture, so the lowest number stands
            // for them and one capture is not mistaken for a choice of two. At most one entry per
            // own pawn keeps candidates_ within its four places.
            bool sameTarget = false;
            for (std::size_t i = 0; i < count_; ++i) {
                sameTarget = sameTarget || Target(candidates_[i].pawn) == target;
            }
            if (!sameTarget) {
                candidates_[count_++] = {number, tools_.Pawn(victim.colour, victim.number)};
            }
        }
    }

    // Hit the biggest stack; else the colour with most pawns in its home row and home, and of
    // those the one whose leading pawn is nearest its home row.
    std::int32_t BestCapture() const {
        // Sizes are tried from 4 down, so a stack of 3 beats one of 2 whatever the colours; equal
        // stacks go to the lower pawn number. Single pawns fall through to the comparison below.
        for (std::int32_t stack = 4; stack >= 2; --stack) {
            for (std::size_t i = 0; i < count_; ++i) {
                if (tools_.PawnsOnSquare(Target(candidates_[i].pawn)) == stack) {
                    return candidates_[i].pawn;
                }
            }
        }
        std::int32_t best = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            best = std::max(best, tools_.HomeCount(candidates_[i].victim.colour));
        }
        std::int32_t pick = candidates_[0].pawn;
        // With home counts 2, 2, 1 and lead distances 12, 9, 3, the third victim drops out despite
        // its short distance and the second capture wins with 9. The strict comparison leaves ties
        // with the lower pawn number.
        std::int32_t nearest = TrackLength;
        for (std::size_t i = 0; i < count_; ++i) {
            const PlayerColour victim = candidates_[i].victim.colour;
            if (tools_.HomeCount(victim) != best) {
                continue;
            }
            const std::int32_t lead = tools_.LeadDistance(victim);
            if (lead < nearest) {
                nearest = lead;
                pick = candidates_[i].pawn;
            }
        }
        return pick;
    }

    std::int32_t MoveStack() const {
        for (std::int32_t number = 1; number <= 4; ++number) {
            const PawnRecord& pawn = Own(number);
            if (pawn.state == Track && tools_.PawnsOnSquare(pawn.square) >= 2 &&
                CanMove(tools_, pawn, die_)) {
                return number;
            }
        }
        return 0;
    }

    // With a six: move the pawn off the start square unless an opponent lies within reach of
    // being jumped over, else bring a new pawn in.
    std::int32_t UseSixAtStart() const {
        if (die_ != 6) {
            return 0;
        }
        const std::int32_t start = tools_.StartSquare(colour_);
        const PawnRef onStart = tools_.FirstPawnOnSquare(start);
        if (onStart.found() && onStart.colour == colour_) {
            // The nearest opponent found decides. At distance 4 a six would jump it, so the rule
            // gives 0 and brings no new pawn in either; at 7 the pawn on the start square goes.
            // With none found, a yard pawn is picked instead.
            for (std::int32_t distance = 1; distance <= 10; ++distance) {
                if (IsOpponent(tools_.FirstPawnOnSquare(start + distance))) {
                    return distance < die_ ? 0 : onStart.number;
                }
            }
        }
        for (std::int32_t number = 1; number <= 4; ++number) {
            if (Own(number).state == Yard) {
                return number;
            }
        }
        return 0;
    }

    std::int32_t MoveUpBehindOpponent() const {
        for (std::int32_t number = 1; number <= 4; ++number) {
            const PawnRecord& pawn = Own(number);
            if (pawn.state != Track) {
                continue;
            }
            std::int32_t square = pawn.square;
            for (std::int32_t distance = 1; distance <= 6; ++distance) {
                square = NextTrackSquare(square);
                if (IsOpponent(tools_.FirstPawnOnSquare(square))) {
                    // With an opponent 5 squares ahead, a 3 picks this pawn and leaves it 2
                    // behind; a 6 would carry it past, so the search goes on with the next pawn.
                    if (distance >= die_) {
                        return number;
                    }
                    break;
                }
            }
        }
        return 0;
    }

    std::int32_t NearestToHomeRow() const {
        std::int32_t pick = 0;
        std::int32_t nearest = 0;
        for (std::int32_t number = 1; number <= 4; ++number) {
            const PawnRecord& pawn = Own(number);
            if (pawn.state != Track) {
                continue;
            }
            const std::int32_t distance = tools_.LastTrackSquare(colour_) - pawn.square;
            // A distance of zero or less leaves the pawn to later rules. The test on pick lets the
            // first distance stand, since nearest starts at 0.
            if (distance > 0 && (pick == 0 || distance < nearest)) {
                pick = number;
                nearest = distance;
            }
        }
        return pick;
    }

    std::int32_t FirstMovableIn(bool anyState, PawnState state) const {
        for (std::int32_t number = 1; number <= 4; ++number) {
            const PawnRecord& pawn = Own(number);
            if ((anyState || pawn.state == state) && CanMove(tools_, pawn, die_)) {
                return number;
            }
        }
        return 0;
    }
    std::int32_t FirstMovableOnTrack() const { return FirstMovableIn(false, Track); }
    std::int32_t FirstMovableInHomeRow() const { return FirstMovableIn(false, HomeRow); }
    // Yard is only a filler here: with anyState set, the state is not looked at.
    std::int32_t FirstMovable() const { return FirstMovableIn(true, Yard); }

    // A reference, not a copy: the tables must outlive the Chooser and stay unchanged while it
    // picks, since targets are worked out again from pawn numbers.
    const Tools& tools_;
    PlayerColour colour_;
    std::int32_t die_;
    std::array<CaptureCandidate, 4> candidates_{};
    std::size_t count_ = 0;
};

} // namespace

std::int32_t ChooseComputerPawn(const Tools& tools, PlayerColour colour, std::int32_t die) {
    if (!IsColour(colour)) {
        return 0;
    }
    return Chooser(tools, colour, die).Choose();
}

} // namespace pulograd

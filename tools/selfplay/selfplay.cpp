/*
 * Runs complete games without a display and stops at the first broken check. RunSelfPlay sets up
 * the game, its seats and an observer, then starts each game with a click on the board. Computer
 * seats move inside the game's own turn chain, so control comes back only when a person's seat is
 * due or the game is over; PlayHumanTurn then supplies one throw or one pawn press. The observer
 * is called back along the way, counts and checks what it sees, and writes into the same result
 * whose failed flag ends the loops.
 */
#include "tools/selfplay/selfplay.h"

#include "dice/qtdiekeys.h"
#include "game/game.h"
#include "players/pawnchooser.h"
#include "players/previousstrongplayer.h"
#include "tools/headless/headlesswindow.h"
#include "tools/headless/houserulecheck.h"
#include "tools/headless/invariants.h"
#include "tools/headless/nullboardview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace pulograd {

namespace {

// Moves a single game may take before it counts as running away.
constexpr std::int64_t MoveLimitPerGame = 100000;

// A point inside each colour's corner of the unturned board, for the colour choice.
constexpr std::array<std::array<std::int32_t, 2>, 5> CornerPoints{
    {{0, 0}, {400, 100}, {100, 100}, {100, 400}, {400, 400}}};

// Turns the game's callbacks into counts, trace lines and checks. It keeps references only, so the
// game, options, result and streams must outlive its use.
class SelfPlayObserver : public GameObserver {
  public:
    SelfPlayObserver(const Game& game, const SelfPlayOptions& options, SelfPlayResult& result,
                     std::ostream& out, std::ostream& errors)
        : game_(game), options_(options), result_(result), out_(out), errors_(errors) {}

    // Must run before the click that starts the game, so that callbacks raised by that click count
    // towards the new game and their trace lines follow its heading.
    void StartGame(std::int64_t number) {
        gameNumber_ = number;
        movesInGame_ = 0;
        if (!options_.trace) {
            return;
        }
        out_ << "game " << number << " players " << options_.players;
        if (options_.people.empty()) {
            out_ << " human " << options_.human << '\n';
            return;
        }
        out_ << " people";
        for (std::size_t index = 0; index < options_.people.size(); ++index) {
            out_ << (index == 0 ? ' ' : ',') << options_.people[index];
        }
        out_ << '\n';
    }

    // Reports only the first failure, since later ones may merely follow from it. It does not
    // interrupt the game: the loops in RunSelfPlay read the flag once control returns to them.
    void Fail(const std::string& what) {
        if (!result_.failed) {
            errors_ << "game " << gameNumber_ << " move " << movesInGame_ << ": " << what << '\n';
        }
        result_.failed = true;
    }

    // Move 100000 is still allowed; move 100001 counts as running away.
    bool RanAway() const { return movesInGame_ > MoveLimitPerGame; }

    void GameStarted() override { Check(rules_.GameStarted(game_.tools)); }

    void DieSettled(PlayerColour colour, std::int32_t value) override {
        ++result_.throws;
        if (options_.trace) {
            out_ << "throw " << colour << ' ' << value << '\n';
        }
        // Only a colour with standing 0 may throw. RunSelfPlay reads -1 as a colour that takes no
        // part.
        if (game_.tools.Status(colour) != 0) {
            Fail("colour " + std::to_string(colour) + " throws with standing " +
                 std::to_string(game_.tools.Status(colour)));
        }
        Check(rules_.DieSettled(colour, value));
    }

    void MoveStarted(PlayerColour colour, std::int32_t number) override {
        ++result_.moves;
        // Counted before the check, so a failure message names the move that has just begun.
        ++movesInGame_;
        if (options_.trace) {
            out_ << "move " << colour << ' ' << number << '\n';
        }
        Check(rules_.MoveStarted(game_.tools, colour, number));
    }

    void MoveSettled() override {
        // The position is written before the checks, so a trace also shows the table on which a
        // check failed. Each pawn appears as state:square, then come the four standings.
        if (options_.trace) {
            out_ << "pos";
            for (const PawnRecord& pawn : game_.tools.Pawns) {
                out_ << ' ' << pawn.state << ':' << pawn.square;
            }
            out_ << " status";
            for (PlayerColour colour = Red; colour <= Blue; ++colour) {
                out_ << ' ' << game_.tools.Status(colour);
            }
            out_ << '\n';
        }
        if (const std::string broken = BrokenInvariant(game_.tools); !broken.empty()) {
            Fail(broken);
        }
        Check(rules_.MoveSettled(game_.tools));
    }

    void PlaceGiven(PlayerColour colour, std::int32_t place) override {
        // The colour is tested because it is used as an index into firsts.
        if (place == 1 && IsColour(colour)) {
            ++result_.firsts[static_cast<std::size_t>(colour)];
        }
        if (options_.trace) {
            out_ << "place " << colour << ' ' << place << '\n';
        }
    }

    void GameEnded(bool won) override {
        ++(won ? result_.won : result_.lost);
        if (options_.trace) {
            out_ << "end " << (won ? "won" : "lost") << '\n';
        }
    }

    void DiceCommitted(const std::string& fingerprint) override {
        if (options_.trace) {
            out_ << "commit " << fingerprint << '\n';
        }
    }

    void DiceRevealed(const std::string& seed) override {
        if (options_.trace) {
            out_ << "seed " << seed << '\n';
        }
    }

  private:
    // The checks return a description of what is broken; an empty one means that nothing is.
    void Check(const std::string& broken) {
        if (!broken.empty()) {
            Fail(broken);
        }
    }

    const Game& game_;
    const SelfPlayOptions& options_;
    SelfPlayResult& result_;
    std::ostream& out_;
    std::ostream& errors_;
    std::int64_t gameNumber_ = 0;
    std::int64_t movesInGame_ = 0;
    // One checker serves the whole run and is told of each new game through GameStarted. It
    // follows throws and moves in order, so the callbacks must keep passing them on, with or
    // without a trace.
    HouseRuleCheck rules_;
};

// The strong level as it first played, to measure today's against.
class PreviousStrongPlayer : public PawnChooser {
  public:
    // Holds no state, so one object can serve several seats.
    std::int32_t ChoosePawn(const Tools& tools, PlayerColour colour,
                            std::int32_t die) const override {
        return ChoosePreviousStrongPawn(tools, colour, die);
    }
};

// The seat of the person whose turn it is: a click on the board to throw, a press on the pawn its
// level picks.
bool PlayHumanTurn(Game& game, const std::array<const PawnChooser*, 5>& people,
                   SelfPlayObserver& observer) {
    // Stays null when no colour is to move, when the seat is not a person's here, or when no
    // chooser was set for it. Each of these means the chain stopped where it should have gone on.
    const PawnChooser* human =
        IsColour(game.ColourToMove) && game.WhoPicks(game.ColourToMove) == SeatHolder::PersonHere
            ? people[static_cast<std::size_t>(game.ColourToMove)]
            : nullptr;
    if (human == nullptr) {
        observer.Fail("the chain returned while colour " + std::to_string(game.ColourToMove) +
                      " is to move");
        return false;
    }
    // Each call does one step: phase 0 throws and phase 1 picks a pawn, so a turn with both takes
    // two calls.
    if (game.TurnPhase == 0) {
        game.ImageClick();
        return true;
    }
    if (game.TurnPhase == 1) {
        const std::int32_t pawn = human->ChoosePawn(game.tools, game.ColourToMove, game.DieValue);
        // 0 stands for no movable pawn. Waiting for a pick in that case is a fault in the chain,
        // as a person could not go on.
        if (pawn == 0) {
            observer.Fail("the human must move but no pawn can");
            return false;
        }
        // Checked before the press, so a wrong choice by the level is reported as such and does
        // not show up as a game that fails to advance.
        if (!game.MayPick(pawn)) {
            observer.Fail("the human's level picks pawn " + std::to_string(pawn) +
                          ", which cannot move");
            return false;
        }
        game.PawnMouseDown(game.ColourToMove, pawn, true);
        return true;
    }
    observer.Fail("the human's turn has nothing to do");
    return false;
}

} // namespace

SelfPlayResult RunSelfPlay(const SelfPlayOptions& options, std::ostream& out,
                           std::ostream& errors) {
    SelfPlayResult result;
    NullBoardView view;
    HeadlessWindow window;
    // The number of players reaches the game through the window, as if checked there by hand.
    window.checkedPlayers = options.players;
    // Before the game, which keeps it for the colours it plays.
    const PreviousStrongPlayer previousStrong;
    Game game(view, window, MakeComputerPlayer);
    QtDieKeys keys(options.seed);
    game.SetDieKeys(keys);
    SelfPlayObserver observer(game, options, result, out, errors);
    game.SetObserver(&observer);
    game.SetHouseRules(options.rules);
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        const auto seat = static_cast<std::size_t>(colour);
        game.SetComputerLevel(colour, options.levels[seat]);
        // A null pointer leaves the seat to the level set just above.
        game.SetComputerPlayer(colour, options.previousStrong[seat] ? &previousStrong : nullptr);
    }
    const std::vector<PlayerColour> people =
        options.people.empty() ? std::vector<PlayerColour>{options.human} : options.people;
    PeopleColours chosen = 0;
    // Owns the players made for people's seats. The array below only points to them or to the
    // shared earlier player, and stays null for seats no person holds.
    std::array<std::unique_ptr<PawnChooser>, 5> levels;
    std::array<const PawnChooser*, 5> choosers{};
    for (const PlayerColour colour : people) {
        const auto seat = static_cast<std::size_t>(colour);
        chosen |= ColourBit(colour);
        levels[seat] = MakeComputerPlayer(options.levels[seat]);
        choosers[seat] = options.previousStrong[seat] ? &previousStrong : levels[seat].get();
    }
    game.SetPeopleChoice(chosen);
    game.FormShow(options.seed);

    // The first person picks a colour by clicking its corner: people 3,1 gives colour 3 and the
    // point 100, 400.
    const auto corner = CornerPoints[static_cast<std::size_t>(people.front())];
    for (std::int64_t number = 1; number <= options.games && !result.failed; ++number) {
        // FormShow has already prepared the first game, so only later ones need the menu command.
        if (number > 1) {
            // "Нова игра", as the player chooses it, also after a game lost on a computer's move.
            game.miNewGameClick();
            if (game.ColourToMove != NoColour) {
                observer.Fail("\"Нова игра\" left the finished game on the board");
                break;
            }
        }
        observer.StartGame(number);
        game.ImageMouseDown(false, corner[0], corner[1]);
        for (PlayerColour colour = Red; colour <= Blue; ++colour) {
            // Read after the click, since that is what starts the game and settles who takes part.
            // Each game overwrites it, so the result holds the last one's seats.
            result.playing[static_cast<std::size_t>(colour)] = game.tools.Status(colour) != -1;
        }
        while (!game.GameOver && !result.failed) {
            // A false return has already gone through Fail, so leaving here also ends the outer
            // loop.
            if (!PlayHumanTurn(game, choosers, observer)) {
                break;
            }
            if (observer.RanAway()) {
                observer.Fail("the game does not end");
            }
        }
        if (const std::string broken = BrokenInvariant(game.tools); !broken.empty()) {
            observer.Fail(broken);
        }
        // A game that failed midway is counted too, so won and lost together can come to less than
        // games.
        ++result.games;
    }
    return result;
}

ShareInterval FirstPlaceShare(std::int64_t firsts, std::int64_t games) {
    // With no games there is no share to give, and the division below would fail; all three values
    // stay 0.
    if (games <= 0) {
        return {};
    }
    constexpr double z = 1.959963984540054;
    const auto n = static_cast<double>(games);
    const double share = static_cast<double>(firsts) / n;
    const double spread = z * z / n;
    const double centre = (share + spread / 2) / (1 + spread);
    const double half = z * std::sqrt(share * (1 - share) / n + spread / (4 * n)) / (1 + spread);
    // The bounds are clamped because rounding could carry them just past 0 or 1. For 0 firsts in
    // 100 games centre and half are both about 0.0185, which gives 0 to 3.7 per cent.
    return {100 * share, 100 * std::max(0.0, centre - half), 100 * std::min(1.0, centre + half)};
}

} // namespace pulograd

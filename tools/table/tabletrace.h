#pragma once

#include "game/game.h"
#include "game/gameobserver.h"
#include "game/networkposition.h"

#include <ostream>

namespace pulograd {

// Tells a table's game in the self-play tool's trace lines: "throw C V", "move C P",
// "pos S:Q ... status A B C D", "place C N", "end won|lost", so that the traces of all the seats
// at a table can be compared line by line. Each seat numbers the track from its own colour's
// start; the trace counts it from green's start, the same on every seat.
class TableTrace : public GameObserver {
  public:
    TableTrace(const Game& game, std::ostream& out) : game_(game), out_(out) {}

    void DieSettled(PlayerColour colour, std::int32_t value) override {
        out_ << "throw " << colour << ' ' << value << std::endl;
    }
    void MoveStarted(PlayerColour colour, std::int32_t number) override {
        out_ << "move " << colour << ' ' << number << std::endl;
    }
    void MoveSettled() override {
        out_ << "pos";
        for (const PawnRecord& pawn : game_.tools.Pawns) {
            const std::int32_t square =
                pawn.state == Track ? TableSquare(game_.tools, pawn.square) : pawn.square;
            out_ << ' ' << pawn.state << ':' << square;
        }
        out_ << " status";
        for (PlayerColour colour = Red; colour <= Blue; ++colour) {
            out_ << ' ' << game_.tools.Status(colour);
        }
        out_ << std::endl;
    }
    void PlaceGiven(PlayerColour colour, std::int32_t place) override {
        out_ << "place " << colour << ' ' << place << std::endl;
    }
    void GameEnded(bool won) override { out_ << "end " << (won ? "won" : "lost") << std::endl; }

  private:
    const Game& game_;
    std::ostream& out_;
};

} // namespace pulograd

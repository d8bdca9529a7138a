#pragma once

#include "game/colours.h"
#include "game/networkposition.h"
#include "game/tools.h"

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace pulograd {

// On the host: what the table has been told of the running game, so that a guest who sits down in
// the middle of it is told the same. The host's own tables may be half-way through a throw or a
// walk when the guest arrives; what the table was told is the die of the last "ZAR+" and, while a
// move is under way, the position from before that move and the "MOVE+" itself.
class PositionInForce {
  public:
    // A new game is set up: no die thrown, no move under way.
    void GameSetUp();
    void Thrown(PlayerColour colour, std::int32_t value);
    // A move is about to change `tools`: the position before it is kept with the move.
    void MoveStarting(const Tools& tools, PlayerColour colour, std::int32_t number);
    // The turn went on: the move under way, if any, is over.
    void TurnPassed() { move_.reset(); }

    // The messages a newcomer gets after its user table: "POSITION+", the "GAMESTATUS+" and
    // "PLAYERSTATUS+" in force, then the "MOVE+" under way, if any. A game that is over has no
    // move due and none under way.
    // A move that is due goes with the number of its throw, `throwNumber` (none when 0).
    QByteArray ForNewcomer(const Tools& tools, PlayerColour gameStatus, std::int32_t playerStatus,
                           std::int32_t throwNumber, bool gameOver) const;

  private:
    struct MoveUnderWay {
        NetworkPosition before;
        PlayerColour colour = NoColour;
        std::int32_t number = 0;
    };

    std::int32_t dieFace_ = 0;
    PlayerColour dieOwner_ = NoColour;
    std::optional<MoveUnderWay> move_;
};

} // namespace pulograd

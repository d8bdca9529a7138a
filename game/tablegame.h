#pragma once

#include "game/colours.h"
#include "game/dicesource.h"
#include "game/networkposition.h"
#include "game/networktable.h"
#include "game/tools.h"

#include <cstdint>

namespace pulograd {

// What a table's session asks of the game: the network turn's entries, the local seat's colour
// and the questions the table's decisions need. The session reaches the game through nothing
// else.
class TableGame {
  public:
    virtual ~TableGame() = default;

    // The game becomes the table's: the local game is reset and the table holds the colour to
    // move from now on.
    virtual void JoinTable(NetworkTable& table) = 0;
    // The table is left with `toMove` to move and, when `moveDue`, its throw made: the local game
    // goes on from the table's position when the local seat plays a colour in a game still
    // running, else it starts afresh with the colour choice.
    virtual void LeaveTable(PlayerColour toMove, bool moveDue) = 0;
    // The table is gone without handing the game back: the game no longer reaches it.
    virtual void DropTable(const NetworkTable& table) = 0;
    // Whether the game is the table's.
    virtual bool InTableGame() const = 0;

    // The colour the local seat holds at the table, NoColour for an onlooker.
    virtual PlayerColour LocalColour() const = 0;
    virtual void SetLocalColour(PlayerColour colour) = 0;
    virtual bool IsOver() const = 0;
    virtual bool IsClosing() const = 0;
    // The pawns and standings as they stand on this seat's board.
    virtual const Tools& Position() const = 0;
    // The host's face for the next throw, from the game's die.
    virtual std::int32_t DrawHostFace() = 0;
    // The game's die, which a table's host makes from its secret and the guests' contributions.
    virtual DiceSource& TableDice() = 0;

    // The house rules this computer's player has chosen, which a table this seat hosts plays by.
    virtual HouseRules ChosenHouseRules() const = 0;

    // The table's game is played by `rules` from now on.
    virtual void SetTableRules(HouseRules rules) = 0;
    // A table game starts afresh, played by `rules`.
    virtual void NetworkSetUp(HouseRules rules) = 0;
    virtual void NetworkThrow(std::int32_t value) = 0;
    virtual void NetworkComputerTurn() = 0;
    virtual bool MayPick(std::int32_t number) const = 0;
    virtual void PickPawn(std::int32_t number) = 0;
    virtual void NetworkShowPosition(const NetworkPosition& position) = 0;
    virtual void NetworkSeatChanged() = 0;
    virtual void SetTablePause(bool paused) = 0;
};

} // namespace pulograd

#pragma once

#include "game/colours.h"

#include <cstdint>

namespace pulograd {

// What a network game asks of the table's session: the table holds the colour to move and its
// phase, the host decides every throw, and a move goes through the table so that every board
// follows it.
class NetworkTable {
  public:
    virtual ~NetworkTable() = default;

    // 0 no table, 1 this seat opened the table (the host), 2 it sits at another's (a guest).
    virtual std::int32_t NetworkMode() const = 0;
    // The colour to move, 1 to 4; -1 before the first game.
    virtual PlayerColour GameStatus() const = 0;
    // 1 while the colour to move must move a pawn, else 0.
    virtual std::int32_t PlayerStatus() const = 0;
    // Set while a throw or an automatic move is under way: received messages wait meanwhile.
    virtual bool Busy() const = 0;
    virtual void SetBusy(bool busy) = 0;

    // Hands the turn to a colour; on the host this tells the table and throws for it.
    virtual void SetGameStatus(PlayerColour colour) = 0;
    virtual void SetPlayerStatus(std::int32_t value) = 0;
    // Handles the received messages that wait, unless Busy.
    virtual void ProcessQueue() = 0;

    // Whether a user of the table holds the colour: it then moves by that person's choice, never
    // automatically.
    virtual bool HeldByPerson(PlayerColour colour) const = 0;
    // A networked move of GameStatus's pawn `number` is about to run: the host tells the table.
    virtual void MoveStarting(PlayerColour colour, std::int32_t number) = 0;
    // The local seat picked one of its pawns, movable with the die, while its colour must move:
    // the host moves it and tells the table, a guest asks the host.
    virtual void RequestMove(std::int32_t number) = 0;
    // The player asked for the pause (F12, or a click on the paused board): whether the table
    // took it, its host pausing or resuming the whole table; otherwise the pause is this seat's.
    virtual bool TakePauseClick() { return false; }
};

} // namespace pulograd

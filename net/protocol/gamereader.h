#pragma once

#include "game/houserules.h"
#include "game/networkposition.h"

#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace pulograd {

// What one game message (already without its ";") asks of the session.
struct GameMessage {
    enum class Kind {
        Dropped,        // not a game message
        Broken,         // a game message whose number cannot be read: the connection is broken
        Chat,           // show Line
        GameStatus,     // Value is the colour to move
        PlayerStatus,   // Value is 1 when the colour to move must move a pawn
        Zar,            // show Line, then throw Value over the network
        Move,           // move pawn Pawn of colour Value, answering throw Throw (0: not said)
        ThrowNumber,    // Value is the number of the throw whose move falls due next
        SeatKey,        // Key is this guest's seat key
        Position,       // put Position on the board
        Rules,          // the table plays by Rules
        RulesConfirmed, // a guest plays by Rules
        Pause,          // Value is 1 while the host holds the whole table paused, 0 once it goes on
    };

    Kind kind = Kind::Dropped;
    std::int32_t Value = 0;
    std::int32_t Pawn = 0;
    std::int32_t Throw = 0;
    QString Name;
    QByteArray Key;
    QString Text;
    // The chat window's line: the name, "> " and the text; "Proc: " and the die value.
    QString Line;
    NetworkPosition Position;
    HouseRules Rules;
};

// Reads one game message, the first matching prefix winning: "CHAT+", "GAMESTATUS+",
// "PLAYERSTATUS+", "ZAR+", "MOVE+" (two numbers parted by "+", and a third, a throw number, that a
// request may add), "THROW+" (a throw number within its bounds), "SEATKEY+" (a seat key, see
// IsSeatKey), "POSITION+" (a position within its bounds, see ReadPosition), "RULES+" and "RULESOK+"
// (the bits of a valid set of house rules), "PAUSE+" (0 or 1). A chat's name (cut to 20 bytes) is
// what comes before the next "+", empty when there is none; the numbers must be decimal integers.
GameMessage ReadGameMessage(QByteArrayView message);

} // namespace pulograd

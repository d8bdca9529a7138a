#pragma once

#include "game/colours.h"
#include "game/people.h"
#include "players/computerlevel.h"

#include <QString>
#include <array>

namespace pulograd {

// Who plays each colour at this computer, as "Кой играе..." sets it: a person, with the name the
// status line calls them by, or the computer at its level. Entry 0 is unused.
struct WhoPlays {
    struct Seat {
        bool person = false;
        QString name;
        ComputerLevel level = ComputerLevel::Normal;
    };
    std::array<Seat, 5> seats;

    // The colours people hold.
    PeopleColours People() const;

    bool operator==(const WhoPlays&) const = default;
};

// The choice kept in the user's settings. Nothing stored (the game of one person, whose colour
// is picked on the board) gives every colour to the computer at `level`, each named after its
// colour; a name that is blank or too long, or a level no one knows, is replaced the same way.
WhoPlays StoredWhoPlays(ComputerLevel level);
void StoreWhoPlays(const WhoPlays& choice);
// The "Компютърът" menu sets one level for every colour the computer plays.
void StoreLevelForEveryColour(ComputerLevel level);

// The longest name the status line shows, in characters.
inline constexpr qsizetype PersonNameLimit = 24;

} // namespace pulograd

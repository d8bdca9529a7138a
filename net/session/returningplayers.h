#pragma once

#include "game/colours.h"

#include <QByteArray>
#include <array>
#include <cstddef>

namespace pulograd {

// On the host, for the running game only: which name held which colour when that person left the
// table or dropped, so that the same name sitting down again gets the colour back. One entry per
// colour at most: whoever left holding a colour last is the one it is kept for.
class ReturningPlayers {
  public:
    // `name` left holding `colour`; a colour that is no colour is not kept.
    void Left(const QByteArray& name, PlayerColour colour);
    // The colour kept for `name`, which is forgotten with it; NoColour when none is.
    PlayerColour TakeColour(const QByteArray& name);
    // The game ended or a new one began: nothing is kept.
    void Clear() { names_ = {}; }
    // How many colours are kept.
    std::size_t Size() const;

  private:
    // Indexed by colour 1-4 (entry 0 unused): the name the colour is kept for, empty for none.
    std::array<QByteArray, 5> names_{};
};

} // namespace pulograd

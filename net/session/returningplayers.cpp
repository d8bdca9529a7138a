#include "net/session/returningplayers.h"

#include <algorithm>

namespace pulograd {

void ReturningPlayers::Left(const QByteArray& name, PlayerColour colour) {
    if (!IsColour(colour) || name.isEmpty()) {
        return;
    }
    // A name holds one colour at a time: what was kept for it before is out of date.
    TakeColour(name);
    names_[static_cast<std::size_t>(colour)] = name;
}

PlayerColour ReturningPlayers::TakeColour(const QByteArray& name) {
    if (name.isEmpty()) {
        return NoColour;
    }
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        QByteArray& kept = names_[static_cast<std::size_t>(colour)];
        if (kept == name) {
            kept.clear();
            return colour;
        }
    }
    return NoColour;
}

std::size_t ReturningPlayers::Size() const {
    return static_cast<std::size_t>(std::count_if(
        names_.begin() + 1, names_.end(), [](const QByteArray& name) { return !name.isEmpty(); }));
}

} // namespace pulograd

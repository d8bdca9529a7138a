#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace pulograd {

// The table a player last sat down at, kept in the player's settings so that the join dialog
// offers it again: the name given and the table's address and port.
struct LastJoin {
    QString PlayerName;
    QString Address;
    std::uint16_t Port = 0;
};

std::optional<LastJoin> RememberedJoin();
void RememberJoin(const LastJoin& join);

} // namespace pulograd

#pragma once

#include "game/dicesource.h"

#include <optional>
#include <string>

namespace pulograd {

// The kept game's die lives in a small private file beside the kept game's record, whose 448
// bytes have no room for it: the secret, whether it was shown, and the throws made from it.
std::string KeptDiceFileFor(const std::string& autosavePath);

// Writes the die as the whole of a new file readable by its owner only, renamed over `path`.
bool WriteKeptDice(const std::string& path, const KeptDice& dice);

// The die kept in a regular file at `path` (a link is not followed), if the file is whole and
// every throw in it follows from its secret.
std::optional<KeptDice> ReadKeptDice(const std::string& path, const DieKeys& keys);

} // namespace pulograd

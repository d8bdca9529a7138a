#pragma once

#include "game/computerlevel.h"

#include <optional>
#include <string_view>

namespace pulograd {

// The level named "easy", "normal" or "strong"; none for any other word.
std::optional<ComputerLevel> ComputerLevelNamed(std::string_view name);

} // namespace pulograd

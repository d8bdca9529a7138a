#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pulograd {

// How well the computer plays a colour. Normal is the computer's fixed list of rules.
enum class ComputerLevel : std::int32_t { Easy = 0, Normal = 1, Strong = 2 };

inline constexpr std::int32_t ComputerLevelCount = 3;

// The level named "easy", "normal" or "strong"; none for any other word.
std::optional<ComputerLevel> ComputerLevelNamed(std::string_view name);

} // namespace pulograd

#pragma once

#include <cstdint>

namespace pulograd {

// How well the computer plays a colour. Normal is the computer's fixed list of rules.
enum class ComputerLevel : std::int32_t { Easy = 0, Normal = 1, Strong = 2 };

inline constexpr std::int32_t ComputerLevelCount = 3;

} // namespace pulograd

#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace pulograd {

// A whole decimal command-line value from `low` to `high`; nothing for anything else.
inline std::optional<long long> NumberArgument(std::string_view text, long long low,
                                               long long high) {
    try {
        std::size_t used = 0;
        const long long value = std::stoll(std::string(text), &used);
        if (used != text.size() || value < low || value > high) {
            return std::nullopt;
        }
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace pulograd

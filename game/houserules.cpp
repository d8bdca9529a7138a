/*
 * Turns a set of house rules into text and back, and checks stored bits before they become a set.
 * Reading and writing text both walk HouseRuleTexts, so the output follows the table's order
 * whatever order the codes came in.
 */
#include "game/houserules.h"

namespace pulograd {

namespace {

template <typename Field>
std::string Joined(HouseRules rules, std::string_view none, std::string_view separator,
                   Field field) {
    if (rules.Classic()) {
        return std::string(none);
    }
    std::string joined;
    for (const HouseRuleText& text : HouseRuleTexts) {
        if (rules.Has(text.rule)) {
            if (!joined.empty()) {
                joined += separator;
            }
            joined += field(text);
        }
    }
    return joined;
}

} // namespace

std::optional<HouseRules> HouseRules::FromBits(std::uint32_t bits) {
    // Tested at full width, before the narrowing below: 256 cut to eight bits would be 0 and pass
    // for the classic game.
    if ((bits & ~static_cast<std::uint32_t>(AllBits)) != 0) {
        return std::nullopt;
    }
    HouseRules rules;
    rules.bits_ = static_cast<std::uint8_t>(bits);
    return rules;
}

std::optional<HouseRules> HouseRules::FromCodes(std::string_view codes) {
    if (codes == ClassicRulesCode) {
        return HouseRules{};
    }
    HouseRules rules;
    // Each pass takes the piece before the next comma. An empty piece matches no code, so "walls,"
    // fails on its second pass; a repeated code just sets its bit again.
    while (true) {
        const std::size_t comma = codes.find(',');
        const std::string_view code = codes.substr(0, comma);
        bool known = false;
        for (const HouseRuleText& text : HouseRuleTexts) {
            if (code == text.code) {
                rules.Set(text.rule, true);
                known = true;
            }
        }
        if (!known) {
            return std::nullopt;
        }
        if (comma == std::string_view::npos) {
            return rules;
        }
        codes.remove_prefix(comma + 1);
    }
}

std::string HouseRules::Codes() const {
    return Joined(*this, ClassicRulesCode, ",",
                  [](const HouseRuleText& text) { return text.code; });
}

std::string HouseRules::Names() const {
    return Joined(*this, ClassicRulesName, ", ",
                  [](const HouseRuleText& text) { return text.name; });
}

} // namespace pulograd

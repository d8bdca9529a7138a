#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pulograd {

// The variants a family may play beside the classic game, each an independent switch that is
// off unless chosen. The move and turn rules ask these switches; nothing else knows them.
enum class HouseRule : std::uint8_t {
    SafeStart = 1,    // a pawn on its own colour's start square cannot be hit
    ThreeSixes = 2,   // a third six in a row ends the turn without a move
    CaptureBonus = 4, // a capture earns one more throw
    HomeBonus = 8,    // a pawn reaching home earns one more throw
    Walls = 16,       // two pawns of one colour on a track square cannot be hit or passed
    Quick = 32,       // each colour starts with one pawn on its start square
};

// One switch as the program shows and names it.
struct HouseRuleText {
    HouseRule rule;
    std::string_view code;        // the command line's and the settings' name
    std::string_view name;        // the name the player reads
    std::string_view explanation; // one line under the name
};

inline constexpr std::array<HouseRuleText, 6> HouseRuleTexts{{
    {HouseRule::SafeStart, "safe-start", "Безопасни полета",
     "Пул на началното поле на своя цвят не може да бъде ударен."},
    {HouseRule::ThreeSixes, "three-sixes", "Три шестици",
     "Третата поредна шестица завършва хода без местене."},
    {HouseRule::CaptureBonus, "capture-bonus", "Бонус за удар",
     "Ударът на чужд пул дава още едно хвърляне."},
    {HouseRule::HomeBonus, "home-bonus", "Бонус за дом",
     "Пул, който стигне у дома, дава още едно хвърляне."},
    {HouseRule::Walls, "walls", "Стена",
     "Два пула от един цвят на едно поле не могат да бъдат ударени, нито прескочени."},
    {HouseRule::Quick, "quick", "Бърза игра",
     "Всеки цвят започва с един пул на началното си поле."},
}};

inline constexpr std::string_view ClassicRulesCode = "classic";
inline constexpr std::string_view ClassicRulesName = "Класически";

// A set of switches, stored as their bits; no bit set is the classic game.
class HouseRules {
  public:
    static constexpr std::uint8_t AllBits = 63;

    constexpr HouseRules() = default;
    // The set whose bits these are; nothing when a bit names no switch.
    static std::optional<HouseRules> FromBits(std::uint32_t bits);
    // The set of comma-separated codes ("walls,three-sixes"), "classic" for none; nothing when a
    // name is unknown or the list is malformed.
    static std::optional<HouseRules> FromCodes(std::string_view codes);

    constexpr bool Has(HouseRule rule) const {
        return (bits_ & static_cast<std::uint8_t>(rule)) != 0;
    }
    constexpr void Set(HouseRule rule, bool on) {
        bits_ = on ? bits_ | static_cast<std::uint8_t>(rule)
                   : bits_ & static_cast<std::uint8_t>(~static_cast<std::uint8_t>(rule));
    }
    constexpr std::uint8_t Bits() const { return bits_; }
    constexpr bool Classic() const { return bits_ == 0; }

    // The codes of the switches on, comma-separated, or "classic".
    std::string Codes() const;
    // The names of the switches on, comma-separated, or "Класически".
    std::string Names() const;

    friend constexpr bool operator==(HouseRules, HouseRules) = default;

  private:
    std::uint8_t bits_ = 0;
};

} // namespace pulograd

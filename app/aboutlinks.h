#pragma once

#include <array>

namespace pulograd {

// The addresses the "Лично" menu offers: one mail address per contact, and the web site.
struct AboutContact {
    const char* caption;
    const char* mailAddress;
};

inline constexpr std::array<AboutContact, 2> AboutContacts{{
    {"Екипът на Пулоград", "team@pulograd.example.org"},
    {"Поддръжка", "support@pulograd.example.org"},
}};

inline constexpr const char* AboutWebSite = "https://pulograd.example.org";

} // namespace pulograd

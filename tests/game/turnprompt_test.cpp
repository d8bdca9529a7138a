#include "game/turnprompt.h"

#include <gtest/gtest.h>
#include <vector>

namespace pulograd {
namespace {

// The throw and the move are asked for in their steps only; the move's countdown shows whole
// seconds left, rounded up, from ten on, and never goes below nought.
TEST(TurnPromptTest, AsksForTheTurnsStepWithTheSecondsLeftAtTheEnd) {
    struct Case {
        std::int32_t phase;
        std::optional<std::int64_t> left;
        std::string prompt;
    };
    const std::vector<Case> cases{
        {-1, std::nullopt, ""},      {0, std::nullopt, "Хвърляй!"}, {0, 3000, "Хвърляй!"},
        {1, std::nullopt, "Мести!"}, {1, 60000, "Мести!"},          {1, 10001, "Мести!"},
        {1, 10000, "Мести! (10)"},   {1, 9001, "Мести! (10)"},      {1, 9000, "Мести! (9)"},
        {1, 1, "Мести! (1)"},        {1, 0, "Мести! (0)"},          {1, -2500, "Мести! (0)"},
        {2, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TurnPrompt(c.phase, c.left), c.prompt)
            << "phase " << c.phase << ", left " << (c.left ? *c.left : -1);
    }
}

} // namespace
} // namespace pulograd

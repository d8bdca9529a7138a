/*
 * Checks that the table of computer levels agrees with the lookups by level and by key, and with
 * the player made for each level.
 */
#include "players/computerlevel.h"
#include "players/levels.h"
#include "players/pawnchooser.h"
#include "tests/support/tablefixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string_view>

namespace pulograd {
namespace {

using LevelsTest = testing::TableFixture;

TEST_F(LevelsTest, EveryLevelHasOneRowInOrderWithItsOwnKeyNameAndMenuItem) {
    std::set<std::string_view> keys;
    std::set<std::string_view> names;
    std::set<std::string_view> items;
    for (std::int32_t index = 0; index < ComputerLevelCount; ++index) {
        const LevelRow& row = Levels()[static_cast<std::size_t>(index)];
        SCOPED_TRACE(row.key);
        EXPECT_EQ(static_cast<std::int32_t>(row.level), index);
        // Comparing addresses means LevelOf must return the table's own row, not an equal copy.
        EXPECT_EQ(&LevelOf(row.level), &row);
        EXPECT_EQ(ComputerLevelNamed(row.key), row.level);
        EXPECT_FALSE(row.name.empty());
        // The second member of what insert returns is false for a duplicate, so a repeated key
        // fails here.
        EXPECT_TRUE(keys.insert(row.key).second);
        EXPECT_TRUE(names.insert(row.name).second);
        EXPECT_TRUE(items.insert(row.menuItem).second);
        // The level's player picks as its row's function does.
        Put(Red, 1, Track, 30);
        // Red 2 reaches blue's square 34 with a 1, red 1 from 30 with a 4.
        Put(Red, 2, Track, 33);
        Put(Blue, 1, Track, 34);
        for (std::int32_t die = 1; die <= 6; ++die) {
            EXPECT_EQ(MakeComputerPlayer(row.level)->ChoosePawn(tools, Red, die),
                      row.choose(tools, Red, die));
        }
    }
    // An unknown key gives no level rather than a default one.
    EXPECT_EQ(ComputerLevelNamed("hard"), std::nullopt);
    EXPECT_EQ(ComputerLevelNamed(""), std::nullopt);
}

} // namespace
} // namespace pulograd

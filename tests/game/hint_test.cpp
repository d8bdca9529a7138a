#include "game/networktable.h"
#include "players/computerplayer.h"
#include "players/strongplayer.h"
#include "tests/support/gamefixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace pulograd::testing {
namespace {

// The table's side of a network game at a guest's seat, with its state set by the test.
class StandingTable : public NetworkTable {
  public:
    PlayerColour toMove = Red;
    std::int32_t mustMove = 0;
    std::vector<std::int32_t> requested;

    std::int32_t NetworkMode() const override { return 2; }
    PlayerColour GameStatus() const override { return toMove; }
    std::int32_t PlayerStatus() const override { return mustMove; }
    bool Busy() const override { return false; }
    void SetBusy(bool) override {}
    void SetGameStatus(PlayerColour colour) override { toMove = colour; }
    void SetPlayerStatus(std::int32_t value) override { mustMove = value; }
    void ProcessQueue() override {}
    bool HeldByPerson(PlayerColour) const override { return true; }
    void MoveStarting(PlayerColour, std::int32_t) override {}
    void RequestMove(std::int32_t number) override { requested.push_back(number); }
};

// The human plays green: it enters on 1, blue on 15, red on 29, yellow on 43.
class HintTest : public GameFixture {
  protected:
    HintTest() { PickColour(Green); }

    // A choice where the two levels part: moving green 1 four squares would leave it two squares
    // ahead of a yellow pawn, while green 2 can move four in safety. The normal computer moves
    // green 1, nearest its home row.
    void PutChoiceWhereTheLevelsPart() {
        Put(Yellow, 1, Track, 48);
        Put(Green, 1, Track, 46);
        Put(Green, 2, Track, 20);
    }

    std::vector<std::string> Hints() const { return view.Lines("ShowHint"); }
};

TEST_F(HintTest, PointsAtThePawnTheStrongLevelWouldMoveAndMovesNothing) {
    PutChoiceWhereTheLevelsPart();
    SetMove(Green, 4);
    ASSERT_EQ(ChooseComputerPawn(game.tools, Green, 4), 1);
    ASSERT_EQ(ChooseStrongPawn(game.tools, Green, 4), 2);
    const Tools before = game.tools;

    game.miHintClick();

    EXPECT_EQ(view.log, std::vector<std::string>{"ShowHint 3/2"});
    EXPECT_FALSE(probe.settled);
    EXPECT_EQ(game.TurnPhase, 1);
    EXPECT_EQ(game.ColourToMove, Green);
    for (std::size_t index = 0; index < before.Pawns.size(); ++index) {
        EXPECT_EQ(game.tools.Pawns[index].state, before.Pawns[index].state) << index;
        EXPECT_EQ(game.tools.Pawns[index].square, before.Pawns[index].square) << index;
    }
}

TEST_F(HintTest, EndsWhenThePlayerMoves) {
    PutChoiceWhereTheLevelsPart();
    SetMove(Green, 4);
    game.miHintClick();
    // The player moves the other pawn than the hint's: the light goes before the pawn walks.
    game.PawnMouseDown(1, true);
    ASSERT_TRUE(probe.settled);
    const auto hidden = std::find(view.log.begin(), view.log.end(), "HideHint");
    const auto walked = std::find_if(view.log.begin(), view.log.end(), [](const std::string& line) {
        return line.rfind("DrawPawn 3/1", 0) == 0;
    });
    ASSERT_NE(hidden, view.log.end());
    EXPECT_LT(hidden, walked);
}

TEST_F(HintTest, DoesNothingWhereThereIsNoChoiceToHelpWith) {
    const struct {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"before the throw",
         [this] {
             PutChoiceWhereTheLevelsPart();
             SetMove(Green, 4);
             game.PutPhase(0);
         }},
        {"one pawn can move",
         [this] {
             Put(Green, 1, Track, 18);
             SetMove(Green, 4);
         }},
        {"four alike in the yard", [this] { SetMove(Green, 6); }},
        {"no pawn can move",
         [this] {
             Put(Green, 1, HomeRow, 4);
             SetMove(Green, 5);
         }},
        {"the computer's turn",
         [this] {
             Put(Red, 1, Track, 30);
             Put(Red, 2, Track, 40);
             SetMove(Red, 4);
         }},
        {"paused",
         [this] {
             PutChoiceWhereTheLevelsPart();
             SetMove(Green, 4);
             game.PutPaused(true);
         }},
        {"game over",
         [this] {
             PutChoiceWhereTheLevelsPart();
             SetMove(Green, 4);
             game.PutGameOver(true);
         }},
    };
    const Tools start = game.tools;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.PutTables(start);
        game.PutPaused(false);
        game.PutGameOver(false);
        c.arrange();
        game.miHintClick();
        EXPECT_TRUE(view.log.empty());
    }
}

TEST_F(HintTest, AtATablePointsForTheLocalSeatOnlyWhenItMustMove) {
    StandingTable table;
    game.SetNetworkTable(&table);
    PutChoiceWhereTheLevelsPart();
    SetMove(NetworkColour, 4);
    table.toMove = Green;

    // Green has thrown at the table, but the host has not yet made its move due.
    game.miHintClick();
    EXPECT_TRUE(Hints().empty());

    table.mustMove = 1;
    game.miHintClick();
    EXPECT_EQ(Hints(), std::vector<std::string>{"ShowHint 3/2"});
    EXPECT_TRUE(table.requested.empty());

    // Another seat's colour must move.
    view.log.clear();
    table.toMove = Red;
    Put(Red, 1, Track, 30);
    Put(Red, 2, Track, 40);
    game.miHintClick();
    EXPECT_TRUE(Hints().empty());
    game.SetNetworkTable(nullptr);
}

} // namespace
} // namespace pulograd::testing

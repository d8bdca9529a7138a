// A saved-game record from outside: validated, applied to a game that draws nothing, then played
// on for a while with the human's moves picked by the computer's rules. A record that passes the
// checks may hold a position play never reaches (a yard pawn off its own place, a pawn state
// outside 0-3, two pawns in one home slot): the record format takes those as they are, so what is
// looked for here is a read or write outside a table, undefined behaviour or a hang.

#include "dice/qtdiekeys.h"
#include "game/game.h"
#include "game/gamesnapshot.h"
#include "players/computerplayer.h"
#include "players/pawnchooser.h"
#include "tools/headless/headlesswindow.h"
#include "tools/headless/nullboardview.h"

#include <span>

using namespace pulograd;

namespace {

// Human actions to play after the record is applied.
constexpr int ActionsAfterApplying = 200;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GameSnapshot record;
    if (!ReadSnapshot(std::span(data, size), record) || !IsValidSnapshot(record)) {
        return 0;
    }
    std::uint64_t seed = 0;
    for (std::size_t i = GameSnapshot::Size; i < size && i < GameSnapshot::Size + 8; ++i) {
        seed = seed << 8 | data[i];
    }
    NullBoardView view;
    HeadlessWindow window;
    Game game(view, window, MakeComputerPlayer);
    QtDieKeys keys(seed);
    game.SetDieKeys(keys);
    game.FormShow(seed);
    game.ApplySnapshot(record);
    for (int action = 0; action < ActionsAfterApplying && !game.GameOver; ++action) {
        if (game.ColourToMove != game.HumanColour) {
            break;
        }
        if (game.TurnPhase == 0) {
            game.ImageClick();
        } else if (game.TurnPhase == 1) {
            const std::int32_t pawn =
                ChooseComputerPawn(game.tools, game.HumanColour, game.DieValue);
            if (pawn == 0) {
                break;
            }
            game.PawnMouseDown(pawn, true);
        } else {
            break;
        }
    }
    return 0;
}

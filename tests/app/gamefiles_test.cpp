#include "app/gamefiles.h"
#include "app/keptdicefile.h"
#include "app/savefailure.h"
#include "players/pawnchooser.h"
#include "saves/snapshotfiles.h"
#include "tests/support/gamefixture.h"

#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pulograd::testing {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, so comparing it with a record fails instead
// of stopping the test run.
std::vector<char> FileBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Truncates, so a shorter write leaves no tail of the earlier content. The stream closes on
// return, and the bytes are then there for the next reader.
void WriteBytes(const fs::path& path, const std::vector<char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Gives the record the same type as FileBytes, so the two can be compared directly.
std::vector<char> RecordBytes(const GameSnapshot& record) {
    return {record.bytes.begin(), record.bytes.end()};
}

// The program started afresh on the same temporary directory, its autosave taken up.
struct NextStart {
    // The order of the members matters: the game is built on the view and the window, and the
    // files on the game, so each must come after what it refers to and be destroyed before it.
    RecordingView view;
    HeadlessWindow window;
    // This start has die keys of its own. The tests tell a die carried over from a new one by
    // whether its fingerprint matches that of the fixture's keys.
    QtDieKeys keys{1};
    Game game{view, window, MakeComputerPlayer};
    GameFiles files;

    // The autosave is taken up last, once the die keys are set and the form is shown, so each
    // check on a NextStart sees the game as it stands after resuming.
    explicit NextStart(const fs::path& temporary) : files(game, window, temporary.string()) {
        game.SetDieKeys(keys);
        game.FormShow(1);
        files.RestoreAutosave();
    }
};

// Runs GameFiles with a single folder, where the autosave lies beside the files a test chooses.
// The directory is declared first and so destroyed last, after everything that uses its path.
class GameFilesTest : public GameFixture {
  protected:
    QTemporaryDir directory;
    fs::path root{directory.path().toStdString()};
    GameFiles files{game, window, root.string()};
    // The path both dialogs answer with; empty stands for a cancelled dialog.
    std::string chosen;
    // Counts save and load dialogs together, so an unchanged number proves that neither was
    // opened.
    int dialogs = 0;
    std::vector<std::string> failures;

    GameFilesTest() {
        // Captures the fixture rather than a path, so the value of chosen at the moment of the
        // click counts and a test may change it between clicks.
        const auto choose = [this] {
            ++dialogs;
            return chosen;
        };
        files.chooseSaveFile = choose;
        files.chooseLoadFile = choose;
        files.reportSaveFailure = [this](const std::string& why) { failures.push_back(why); };
    }

    // Green picked and thrown: a six with every pawn in the yard, so green is to move.
    void ThrowASix() {
        // A failed ASSERT in this helper leaves only the helper: the failure is recorded, but the
        // calling test runs on.
        PickColour(Green);
        RigThrows({6});
        game.ImageClick();
        ASSERT_EQ(game.TurnPhase, 1);
    }

    // Plays a four-colour game of green's to its end: either blue finishes third on its own
    // move after green's useless throw, or green finishes first with its throw of 1.
    void PlayToTheEnd(bool endsOnAComputersMove) {
        game.ResetGame(false);
        PickColour(Green);
        // With red and yellow home and ranked first and second, blue's last pawn decides third
        // place and ends the game.
        if (endsOnAComputersMove) {
            PutAllHome(Red);
            PutAllHome(Yellow);
            game.PutStanding(Red, 1);
            game.PutStanding(Yellow, 2);
        }
        const PlayerColour last = endsOnAComputersMove ? Blue : Green;
        // Pawns 1, 2 and 3 go home to squares 2, 3 and 4, which leaves only the fourth to finish.
        for (std::int32_t number = 1; number <= 3; ++number) {
            Put(last, number, Home, number + 1);
        }
        // From square 5 of the home row a throw of 1 brings the last pawn in.
        Put(last, 4, HomeRow, 5);
        // In the first game the 3 is green's, useless with every pawn in the yard, and the 1 is
        // blue's. No throw is rigged for red and yellow, which are already home.
        RigThrows(endsOnAComputersMove ? std::vector<std::int32_t>{3, 1}
                                       : std::vector<std::int32_t>{1});
        game.ImageClick();
        // Green's winning pawn has to be clicked, while blue's move runs by itself inside
        // ImageClick.
        if (!endsOnAComputersMove) {
            game.PawnMouseDown(4, true);
        }
        ASSERT_TRUE(game.GameOver);
        ASSERT_EQ(game.ColourToMove, last);
        // Both records must be filled here. Otherwise a refused undo or save after the end could
        // be put down to a missing record rather than to the finished game.
        ASSERT_FALSE(game.UndoSnapshot.Empty());
        ASSERT_FALSE(game.CurrentSnapshot.Empty());
    }
};

// The separator added is a slash, whatever the function's name says, and one already there is not
// doubled. An empty path stays empty, because a lone slash would name the root folder.
TEST(SnapshotFilesTest, TheTemporaryDirectoryGetsItsSeparator) {
    EXPECT_EQ(EnsureTrailingBackslash("/tmp"), "/tmp/");
    EXPECT_EQ(EnsureTrailingBackslash("/tmp/"), "/tmp/");
    EXPECT_EQ(EnsureTrailingBackslash(""), "");
    EXPECT_EQ(TempDirectory().back(), '/');
}

// Three clicks on save: without a game, on a computer's turn, and on the human's turn with the
// dialog cancelled. Only the third may reach the dialog.
TEST_F(GameFilesTest, SaveWantsTheHumansTurnAndARecord) {
    chosen = (root / "early.pgd").string();
    files.miSaveClick();
    PickColour(Green);
    game.PutColourToMove(Red); // a computer colour's turn
    files.miSaveClick();
    // Checked after both refused clicks, so it covers the missing game and the wrong turn alike.
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(fs::exists(chosen));
    game.PutColourToMove(Green);
    chosen.clear(); // the dialog cancelled
    files.miSaveClick();
    EXPECT_EQ(dialogs, 1);
}

TEST_F(GameFilesTest, ASavedGameLoadsBackToTheByte) {
    ThrowASix();
    chosen = (root / "game.pgd").string();
    files.miSaveClick();
    // The file is the bare record with nothing before or after it, which lets later tests write
    // such files by hand.
    ASSERT_EQ(FileBytes(chosen), RecordBytes(game.CurrentSnapshot));

    // Loaded before a colour is picked: the board turns for the stored colour, and the human
    // is to move with the stored six.
    game.ResetGame(false);
    // Clears what the earlier steps logged, so the one board turn found below must come from the
    // load.
    view.log.clear();
    files.miLoadClick();
    EXPECT_EQ(view.Lines("AnimateBoardTurn"), std::vector<std::string>{"AnimateBoardTurn 0"});
    EXPECT_EQ(game.ColourToMove, Green);
    EXPECT_EQ(game.TurnPhase, 1);
    EXPECT_EQ(game.DieValue, 6);
    EXPECT_EQ(RecordBytes(game.CurrentSnapshot), FileBytes(chosen));
    // Building a fresh record from the live game proves that the load restored every stored value
    // to the board and the die, and did not merely copy the bytes into CurrentSnapshot.
    GameSnapshot rebuilt;
    game.BuildSnapshot(rebuilt, 1);
    EXPECT_EQ(RecordBytes(rebuilt), FileBytes(chosen));
    EXPECT_TRUE(window.messages.empty());
}

// Tries both sides of the size limit: Size + 1 bytes load without a message, Size - 1 bytes are
// refused.
TEST_F(GameFilesTest, BytesAfterTheRecordAreIgnoredAndAShortFileIsRefused) {
    ThrowASix();
    std::vector<char> bytes = RecordBytes(game.CurrentSnapshot);
    bytes.push_back('x');
    chosen = (root / "longer.pgd").string();
    WriteBytes(chosen, bytes);
    files.miLoadClick();
    EXPECT_TRUE(window.messages.empty());

    bytes.resize(GameSnapshot::Size - 1);
    chosen = (root / "shorter.pgd").string();
    WriteBytes(chosen, bytes);
    // A refused load must leave the running game's record untouched, so a copy is taken for
    // comparison.
    const GameSnapshot before = game.CurrentSnapshot;
    files.miLoadClick();
    EXPECT_EQ(window.messages, std::vector<std::string>{"Не мога да разбера какъв е този файл!"});
    EXPECT_EQ(game.CurrentSnapshot, before);

    // A missing file and a directory are refused like the short file. Each adds one message to the
    // one already there, hence three in all.
    for (const std::string& unreadable : {(root / "missing.pgd").string(), root.string()}) {
        chosen = unreadable;
        files.miLoadClick();
    }
    EXPECT_EQ(window.messages.size(), 3u);
}

// Follows one undo record through its life: absent before the first throw, filled by a throw,
// emptied by the undo, filled again by the next throw.
TEST_F(GameFilesTest, UndoGoesBackToTheHumansLatestThrowOnce) {
    files.miUndoClick(); // before any throw: nothing to undo
    EXPECT_EQ(game.ColourToMove, 0);
    ThrowASix();
    // Right after the throw it restores that same moment.
    files.miUndoClick();
    EXPECT_EQ(game.TurnPhase, 1);
    EXPECT_EQ(game.DieValue, 6);
    // An undo uses the record up, which is why a second one in a row changes nothing.
    EXPECT_TRUE(game.UndoSnapshot.Empty());

    // Green enters, throws a 3 and walks; the computers throw and cannot move.
    game.PawnMouseDown(1, true);
    // The 3 is green's and each of the three computer colours throws a 2, which moves nothing with
    // their pawns in the yard. Pawn 1 entered on square 1, so the 3 takes it to 4 and the turn
    // comes round to green.
    RigThrows({3, 2, 2, 2});
    game.ImageClick();
    ASSERT_EQ(game.TurnPhase, 1);
    game.PawnMouseDown(1, true);
    ASSERT_EQ(game.tools.Pawn(Green, 1).square, 4);
    ASSERT_EQ(game.ColourToMove, Green);
    ASSERT_EQ(game.TurnPhase, 0);
    // Undo brings back the position right after the human's throw, with the same die.
    files.miUndoClick();
    // Back from 4 to 1: the walk is undone but the 3 stays thrown, so the player may choose
    // another pawn but gets no new throw.
    EXPECT_EQ(game.tools.Pawn(Green, 1).square, 1);
    EXPECT_EQ(game.TurnPhase, 1);
    EXPECT_EQ(game.DieValue, 3);
    // A second undo does nothing until the next throw.
    files.miUndoClick();
    EXPECT_EQ(game.tools.Pawn(Green, 1).square, 1);
    EXPECT_TRUE(game.UndoSnapshot.Empty());

    // The boss key keeps the throw still to be moved, and the next start takes it up there.
    files.WriteAutosave();
    ASSERT_TRUE(fs::exists(files.AutosavePath()));
    NextStart start(root);
    EXPECT_EQ(start.game.ColourToMove, Green);
    EXPECT_EQ(start.game.TurnPhase, 1);
    EXPECT_EQ(start.game.DieValue, 3);
    EXPECT_EQ(start.game.tools.Pawn(Green, 1).square, 1);
    EXPECT_EQ(start.game.tools.Pawn(Green, 1).state, Track);
}

// Writes the autosave in the middle of blue's turn, then checks that the next start carries on
// with the same secret and the same list of throws.
TEST_F(GameFilesTest, TheKeptGameTakesItsDieAlongInAPrivateFileAndThrowsOnFromIt) {
    PickColour(Green);
    Put(Green, 2, Track, 10);
    RigThrows({3});
    bool written = false;
    std::vector<DieThrow> before;
    // The hook runs during the computers' turns. The flag makes it write only once, at the first
    // event that finds blue to move, and the list of throws is copied at that same moment.
    window.onEvents = [&] {
        if (!written && game.ColourToMove == Blue) {
            written = true;
            files.WriteAutosave();
            before = game.Dice.Throws();
        }
    };
    game.ImageClick();
    game.PawnMouseDown(2, true);
    // Unhooks the lambda, which refers to local variables of this test.
    window.onEvents = nullptr;
    ASSERT_TRUE(written);
    const std::string dicePath = KeptDiceFileFor(files.AutosavePath());
    ASSERT_TRUE(fs::is_regular_file(dicePath));
    // The secret is not for other eyes until the game shows it.
    EXPECT_EQ(fs::status(dicePath).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    ASSERT_FALSE(before.empty());

    NextStart start(root);
    Game& next = start.game;
    // The kept die is removed once it is taken up, so a later start cannot throw from it again.
    EXPECT_FALSE(fs::exists(dicePath));
    // The fingerprint is that of the fixture's secret, not of the new start's own keys, so the die
    // itself was carried over. It must also still be unrevealed.
    EXPECT_EQ(next.Dice.Fingerprint(), FingerprintOf(keys, keys.seed));
    EXPECT_FALSE(next.Dice.Revealed());
    ASSERT_EQ(next.TurnPhase, 1);
    // The throws made before the boss key stay counted: the game throws on from its secret.
    std::vector<DieThrow> thrown = next.Dice.Throws();
    ASSERT_GE(thrown.size(), before.size());
    // The earlier throws must stand unchanged at the head of the list. Losing or reordering one
    // would put the count out of step with the secret.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), thrown.begin()));
    next.PawnMouseDown(2, true);
    thrown = next.Dice.Throws();
    EXPECT_GT(thrown.size(), before.size());
    // The whole list, with throws from before and after the restart, must follow from the one
    // secret committed to at the beginning.
    EXPECT_TRUE(CheckThrows(keys, FingerprintOf(keys, keys.seed), keys.seed, thrown).Honest());
}

// The game and its die are kept in separate files, so a bad die file costs only the die: the
// position is still resumed, with a new fingerprint and no throws counted.
TEST_F(GameFilesTest, AKeptDieThatIsMissingDamagedOrPlantedGivesTheResumedGameANewOne) {
    struct Case {
        std::string what;
        // Runs between the writing of the autosave and the next start, and gets the path of the
        // die's file.
        std::function<void(const std::string& path)> spoil;
    };
    const Case cases[] = {
        {"missing", [](const std::string& path) { fs::remove(path); }},
        {"a face changed",
         [](const std::string& path) {
             std::ifstream in(path);
             std::string text((std::istreambuf_iterator<char>(in)), {});
             // Searches from the end for the text of a throw and changes its last character, at
             // offset 8, so that "throw 3 3" becomes "throw 3 4". The file keeps its form but no
             // longer agrees with its secret.
             const std::size_t at = text.rfind("throw 3 3");
             ASSERT_NE(at, std::string::npos);
             text[at + 8] = '4';
             std::ofstream(path, std::ios::trunc) << text;
         }},
        {"cut short",
         [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2 - 10); }},
        {"a link to the real file",
         [this](const std::string& path) {
             // The content stays valid and only the way to it changes, so the refusal can come
             // from nothing but the link.
             const fs::path real = root / "elsewhere.dice";
             fs::rename(path, real);
             fs::create_symlink(real, path);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        game.ResetGame(false);
        PickColour(Green);
        RigThrows({3});
        game.ImageClick();
        // Only the first throw is compared, because green's useless 3 passes the turn on and the
        // computers' throws follow it in the list.
        ASSERT_EQ(game.Dice.Throws().front(), (DieThrow{Green, 3}));
        files.WriteAutosave();
        test.spoil(KeptDiceFileFor(files.AutosavePath()));
        NextStart start(root);
        EXPECT_EQ(start.game.ColourToMove, Green);
        EXPECT_NE(start.game.Dice.Fingerprint(), FingerprintOf(keys, keys.seed));
        EXPECT_TRUE(start.game.Dice.Throws().empty());
    }
}

// Undo and load treat the die differently: undo keeps the fingerprint and the number of throws,
// load starts a new die with an empty list.
TEST_F(GameFilesTest, UndoKeepsTheDiesCountAndALoadedGameCommitsAfresh) {
    PickColour(Green);
    RigThrows({6, 2});
    game.ImageClick();
    // Taken before the undo and the load, to be compared after each of them.
    const std::string fingerprint = game.Dice.Fingerprint();
    chosen = (root / "game.pgd").string();
    files.miSaveClick();
    game.PawnMouseDown(1, true);
    // The extra throw after entering, with the pawn out to move.
    game.ImageClick();
    ASSERT_EQ(game.Dice.Throws().size(), 2u);
    ASSERT_EQ(game.TurnPhase, 1);
    files.miUndoClick();
    // The throw undone stays spent, so the undo shows no face to come.
    EXPECT_EQ(game.Dice.Fingerprint(), fingerprint);
    // Undo returns to the moment after the second throw, the 2, so both throws remain counted.
    EXPECT_EQ(game.Dice.Throws().size(), 2u);
    EXPECT_EQ(game.DieValue, 2);

    // Changes the secret the next die will be made from. With the same seed the new fingerprint
    // would equal the old, and the check could not show that the load made a new die.
    keys.seed[0] ^= 0xFF;
    files.miLoadClick();
    EXPECT_EQ(game.Dice.Fingerprint(), FingerprintOf(keys, keys.seed));
    EXPECT_NE(game.Dice.Fingerprint(), fingerprint);
    EXPECT_TRUE(game.Dice.Throws().empty());
}

// Clicks load and undo from inside the human's own walk, where either would replace the position
// under the moving pawn.
TEST_F(GameFilesTest, LoadAndUndoWaitForTheHumansWalkToEnd) {
    ThrowASix();
    game.PawnMouseDown(1, true);
    // The pawn is to walk from 10 by 4, so it must end on 14 if neither click has any effect.
    Put(Green, 1, Track, 10);
    SetMove(Green, 4);
    chosen = (root / "any.pgd").string();
    int tries = 0;
    window.onEvents = [&] {
        if (game.HumanBusy) {
            ++tries;
            files.miLoadClick();
            files.miUndoClick();
        }
    };
    game.PawnMouseDown(1, true);
    // Without this the test would also pass if the hook never ran during the walk.
    EXPECT_GT(tries, 0);
    // The load must stop before its dialog, not merely ignore the file chosen there.
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(game.tools.Pawn(Green, 1).square, 14);
}

// Keeps the game while blue is to move, and expects the next start to stand where green still has
// its 3 to play.
TEST_F(GameFilesTest, TheBossKeysGameIsResumedOnceAtTheNextStart) {
    files.WriteAutosave(); // no game yet: nothing is written
    EXPECT_FALSE(fs::exists(files.AutosavePath()));
    PickColour(Green);
    Put(Green, 2, Track, 10);
    RigThrows({3});
    bool written = false;
    window.onEvents = [&] {
        if (!written && game.ColourToMove == Blue) {
            written = true;
            files.WriteAutosave();
        }
    };
    game.ImageClick();
    ASSERT_EQ(game.TurnPhase, 1);
    game.PawnMouseDown(2, true);
    ASSERT_TRUE(written);
    const std::vector<char> autosave = FileBytes(files.AutosavePath());
    // The file is written in blue's turn, yet it holds phase 1 and the face 3: the record from
    // right after green's throw, not the board as it stood at that event.
    ASSERT_EQ(autosave.size(), GameSnapshot::Size);
    EXPECT_EQ(autosave[GameSnapshot::PhaseOffset], 1); // right after the human's throw
    EXPECT_EQ(autosave[GameSnapshot::DieFaceOffset], 3);
    EXPECT_EQ(fs::status(files.AutosavePath()).permissions() & fs::perms::others_read,
              fs::perms::none);

    // The next start.
    NextStart start(root);
    Game& next = start.game;
    // Resuming deletes the file, so the same game is not taken up a second time.
    EXPECT_FALSE(fs::exists(files.AutosavePath()));
    EXPECT_EQ(next.HumanColour, Green);
    EXPECT_EQ(next.ColourToMove, Green);
    EXPECT_EQ(next.DieValue, 3);
    EXPECT_EQ(next.TurnPhase, 1);
    // The pawn is back on 10 and not on 13, where green's 3 had already taken it before the
    // autosave was written.
    EXPECT_EQ(next.tools.Pawn(Green, 2).square, 10);
}

// Goes through both kinds of ending, since the last move may be a computer's or the human's own.
TEST_F(GameFilesTest, AFinishedGameTakesNewGameAndLoadButNoUndoNorSave) {
    PickColour(Green);
    // A record of the opening position, phase 0 with all pawns in the yard, written by hand as the
    // file to load later.
    GameSnapshot saved;
    game.BuildSnapshot(saved, 0);
    const std::string savedPath = (root / "saved.pgd").string();
    WriteBytes(savedPath, RecordBytes(saved));

    for (const bool onAComputersMove : {true, false}) {
        SCOPED_TRACE(onAComputersMove ? "blue ended it" : "green ended it");
        PlayToTheEnd(onAComputersMove);
        const PlayerColour last = game.ColourToMove;
        // The undo record is filled, as PlayToTheEnd asserts, so it is the finished game that
        // stops the undo.
        files.miUndoClick();
        EXPECT_TRUE(game.GameOver);
        EXPECT_EQ(game.ColourToMove, last);
        // Nothing is left to save: the record still holds the position before the last move.
        const int dialogsBefore = dialogs;
        chosen = (root / "after-the-end.pgd").string();
        files.miSaveClick();
        EXPECT_EQ(dialogs, dialogsBefore);
        EXPECT_FALSE(fs::exists(chosen));
        chosen = savedPath;

        game.miNewGameClick();
        EXPECT_FALSE(game.GameOver);
        EXPECT_EQ(game.ColourToMove, 0);
        EXPECT_EQ(window.status, "Избери си цвят!");

        // The new game above has cleared the finished state, so the game is played out again and
        // the load starts from an ended game.
        PlayToTheEnd(onAComputersMove);
        files.miLoadClick();
        EXPECT_FALSE(game.GameOver);
        EXPECT_EQ(game.ColourToMove, Green);
        EXPECT_EQ(game.TurnPhase, 0);
        EXPECT_EQ(window.status, "Хвърляй!");
        // The finished positions had pawns home and colours ranked. Green's fourth pawn in the
        // yard and blue's status of 0 show that the load replaced both.
        EXPECT_EQ(game.tools.Pawn(Green, 4).state, Yard);
        EXPECT_EQ(game.tools.Status(Blue), 0);
        EXPECT_TRUE(window.messages.empty());
        // The loaded game saves again.
        chosen = (root / "after-the-load.pgd").string();
        files.miSaveClick();
        EXPECT_TRUE(fs::exists(chosen));
        chosen = savedPath;
    }
}

// WriteAutosave on a finished game removes the file instead of writing it, so the next start opens
// with no colour to move.
TEST_F(GameFilesTest, AFinishedGameLeavesNoAutosave) {
    for (const bool onAComputersMove : {true, false}) {
        SCOPED_TRACE(onAComputersMove ? "blue ended it" : "green ended it");
        PlayToTheEnd(onAComputersMove);
        // A record another run left behind goes too.
        WriteBytes(files.AutosavePath(), RecordBytes(game.CurrentSnapshot));
        files.WriteAutosave();
        EXPECT_FALSE(fs::exists(files.AutosavePath()));
        NextStart start(root);
        EXPECT_EQ(start.game.ColourToMove, 0);
    }
}

// A throw that moves nothing has already passed the turn on when it is undone or loaded, so
// restoring it sets the computers going at once. The boss key pressed then must still find green's
// throw.
TEST_F(GameFilesTest, AnUndoneOrLoadedUselessThrowIsKeptByTheBossKey) {
    for (const bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undo" : "load");
        game.ResetGame(false);
        PickColour(Green);
        // Green's 3 moves nothing, nor do the computers' throws.
        RigThrows({3, 2, 2, 2});
        // Runs all four throws, green's and the three computers', and returns with green to move
        // again.
        game.ImageClick();
        ASSERT_EQ(game.ColourToMove, Green);
        // The undo record still holds the moment after green's throw, because the computers'
        // throws do not replace it. The same bytes serve as the file for the load case.
        const GameSnapshot afterThrow = game.UndoSnapshot;
        chosen = (root / "useless-three.pgd").string();
        WriteBytes(chosen, RecordBytes(afterThrow));

        // Taken back, the throw hands the turn on again; the boss key during the computers'
        // turns keeps the position right after green's throw.
        RigThrows({2, 2, 2});
        bool written = false;
        window.onEvents = [&] {
            if (!written && game.ColourToMove == Blue) {
                written = true;
                files.WriteAutosave();
            }
        };
        if (undo) {
            files.miUndoClick();
        } else {
            files.miLoadClick();
        }
        // The hook refers to a variable of this pass of the loop and must be gone before the pass
        // ends.
        window.onEvents = nullptr;
        ASSERT_TRUE(written);
        ASSERT_TRUE(fs::exists(files.AutosavePath()));
        GameSnapshot autosave;
        ASSERT_TRUE(ReadSnapshotFile(files.AutosavePath(), autosave, false));
        EXPECT_EQ(autosave.Phase(), 1);
        EXPECT_EQ(autosave.DieFace(), 3);
        EXPECT_EQ(autosave.DieOwner(), Green);
        // Four pawns for each of the four colours, compared one by one so that a failure names the
        // pawn.
        for (std::size_t index = 0; index < 16; ++index) {
            EXPECT_EQ(autosave.Pawn(index), afterThrow.Pawn(index)) << index;
        }

        // The next start takes the throw up and hands the turn on to the computers again.
        NextStart start(root);
        EXPECT_EQ(start.game.HumanColour, Green);
        EXPECT_EQ(start.game.ColourToMove, Green);
        EXPECT_EQ(start.game.TurnPhase, 0);
        // The die was last thrown by a computer, which shows that the turn went all the way round
        // during the start.
        EXPECT_NE(start.game.DieOwner, Green);
    }
}

// Ten bytes are too few for a record. Unlike a file the player picks in the dialog, a bad autosave
// goes without a message, since nobody asked for it.
TEST_F(GameFilesTest, ABrokenAutosaveIsDeletedAndIgnored) {
    WriteBytes(files.AutosavePath(), std::vector<char>(10, 'x'));
    files.RestoreAutosave();
    EXPECT_FALSE(fs::exists(files.AutosavePath()));
    EXPECT_EQ(game.ColourToMove, 0);
    EXPECT_TRUE(window.messages.empty());
}

// Someone may have put a symbolic link under the autosave's name. Writing must put a file of its
// own in the link's place, while reading and deleting must leave the link alone.
TEST_F(GameFilesTest, APlantedLinkIsNeitherFollowedNorWrittenThrough) {
    ThrowASix();
    const fs::path target = root / "someone-elses-file";
    WriteBytes(target, {'m', 'i', 'n', 'e'});
    fs::create_symlink(target, files.AutosavePath());

    files.WriteAutosave();
    EXPECT_EQ(FileBytes(target), (std::vector<char>{'m', 'i', 'n', 'e'}));
    // Uses symlink_status, because plain status would follow a link and report a regular file even
    // if the link were still there.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(files.AutosavePath())));

    // A link to a valid record is not read at the next start, and is left where it is.
    const fs::path record = root / "record.pgd";
    // The real autosave becomes the link's target, so its content is valid and only the link can
    // be the reason for not reading it.
    fs::rename(files.AutosavePath(), record);
    fs::create_symlink(record, files.AutosavePath());
    NextStart start(root);
    Game& next = start.game;
    EXPECT_EQ(next.ColourToMove, 0);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(files.AutosavePath())));
    start.files.DeleteAutosave();
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(files.AutosavePath())));
    EXPECT_TRUE(fs::exists(record));
}

// The save goes to a folder that is not there. The reason must reach the reporting hook, and the
// throw must still be waiting for its move.
TEST_F(GameFilesTest, AFailedSaveSaysWhyAndTheGameGoesOn) {
    ThrowASix();
    chosen = (root / "no-such-folder" / "game.pgd").string();
    files.miSaveClick();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0],
              "Играта не можа да се запише в „" + chosen + "“: папката не съществува.");
    EXPECT_EQ(game.TurnPhase, 1);
}

// Files may grow to a few bytes only while the game is saved again, as on a full disk: the save
// fails and says so, and the game saved before stays whole with nothing left beside it.
TEST_F(GameFilesTest, ASaveCutShortByAFullDiskKeepsTheGameSavedBefore) {
    ThrowASix();
    chosen = (root / "game.pgd").string();
    files.miSaveClick();
    ASSERT_TRUE(failures.empty());
    std::ifstream saved(chosen, std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(saved), {}};
    ASSERT_EQ(before.size(), GameSnapshot::Size);

    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit kept = limit;
    // Only the soft limit is lowered, to 64 bytes, so the process may raise it again afterwards.
    limit.rlim_cur = 64;
    // Writing past the limit sends SIGXFSZ, which ends the process by default. With the signal
    // ignored the write returns an error instead, so this must come before the limit is set.
    const auto keptHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    files.miSaveClick();
    // Both settings belong to the whole process and are put back before the checks: a failed
    // ASSERT returns at once and would leave them to the tests that follow. The limit goes first,
    // while the signal is still ignored.
    setrlimit(RLIMIT_FSIZE, &kept);
    signal(SIGXFSZ, keptHandler);

    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "Играта не можа да се запише в „" + chosen +
                               "“: записът не можа да завърши, може би дискът е пълен.");
    std::ifstream after(chosen, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), before);
    // Only game.pgd may be in the folder, so the failed save has removed its unfinished file.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

// The reason comes from what stands at the path as well as from the error code: the missing folder
// and the folder of the same name have messages of their own, while for the path "full.pgd" the
// code alone decides between a cut write and a refusal.
TEST_F(GameFilesTest, TheSaveFailureSaysWhatStoodInTheWayInBulgarian) {
    fs::create_directory(root / "taken.pgd");
    const fs::path full = root / "full.pgd";
    const struct {
        fs::path path;
        QFileDevice::FileError error;
        std::string reason;
    } cases[] = {
        {root / "no-such-folder" / "game.pgd", QFileDevice::OpenError, "папката не съществува"},
        {root / "taken.pgd", QFileDevice::WriteError, "там има папка със същото име"},
        {full, QFileDevice::WriteError, "записът не можа да завърши, може би дискът е пълен"},
        {full, QFileDevice::OpenError, "системата не позволи записа"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveFailureMessage(c.path.string(), c.error),
                  "Играта не можа да се запише в „" + c.path.string() + "“: " + c.reason + ".");
    }
    // Rights are not checked for the superuser, who may write anywhere.
    if (geteuid() != 0) {
        // The folder may be listed and entered but not written to, so the message can name the
        // missing right instead of a general refusal.
        const fs::path locked = root / "locked";
        fs::create_directory(locked);
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(SaveFailureMessage((locked / "game.pgd").string(), QFileDevice::OpenError),
                  "Играта не можа да се запише в „" + (locked / "game.pgd").string() +
                      "“: нямате право да пишете в тази папка.");
        fs::permissions(locked, fs::perms::owner_all);
    }
}

// Putting red to move makes the game refuse the reset. The autosave must be gone all the same, or
// the next start would bring back a game the player wanted to leave.
TEST_F(GameFilesTest, NewGameDeletesTheAutosaveEvenWhenTheResetIsRefused) {
    ThrowASix();
    files.WriteAutosave();
    ASSERT_TRUE(fs::exists(files.AutosavePath()));
    window.onDeleteAutosave = [this] { files.DeleteAutosave(); };
    game.PutColourToMove(Red);
    game.miNewGameClick();
    EXPECT_FALSE(fs::exists(files.AutosavePath()));
    EXPECT_EQ(game.ColourToMove, Red);
}

} // namespace
} // namespace pulograd::testing

namespace pulograd::testing {
namespace {

// Sets an environment variable for the length of a test, or unsets it for nullptr.
class ScopedEnvironment {
  public:
    // Copies the old value before changing the variable, because the pointer from getenv may no
    // longer be valid after setenv.
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, and perhaps too early.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    // The pointer is kept, not the text, so the name must outlive the object; the tests here pass
    // string literals.
    const char* name_;
    // Empty means the variable was unset, which differs from set to an empty string and is
    // restored by unsetting it.
    std::optional<std::string> old_;
};

// An absolute XDG_STATE_HOME is used, with or without its final slash. A relative, empty or unset
// one falls back to .local/state under the home.
TEST(SnapshotFilesTest, TheStateFolderFollowsTheXdgRule) {
    const struct {
        const char* state;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/somewhere/state", "/home/player", "/somewhere/state/Pulograd/"},
        {"/somewhere/state/", "/home/player", "/somewhere/state/Pulograd/"},
        // A relative or empty value is no state folder: the default under the home is used.
        {"relative/state", "/home/player", "/home/player/.local/state/Pulograd/"},
        {"", "/home/player", "/home/player/.local/state/Pulograd/"},
        {nullptr, "/home/player/", "/home/player/.local/state/Pulograd/"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.state ? test.state : "(unset)");
        // Both variables are restored at the end of each pass, so no case sees the values of the
        // one before.
        const ScopedEnvironment state("XDG_STATE_HOME", test.state);
        const ScopedEnvironment home("HOME", test.home);
        EXPECT_EQ(PlayerStateDirectory(), test.folder);
    }
}

// Gives GameFiles two folders: a private state folder where the autosave is written, and the
// shared one where an older autosave may still lie.
class KeptGameFolderTest : public GameFixture {
  protected:
    QTemporaryDir directory;
    fs::path root{directory.path().toStdString()};
    fs::path state = root / "state" / "Pulograd";
    fs::path shared = root / "tmp";
    GameFiles files{game, window, state.string(), shared.string()};

    // Creates only the shared folder. The state folder is left out on purpose, so the first
    // autosave has to make it.
    KeptGameFolderTest() { fs::create_directories(shared); }

    // A game of green's with a throw of 3 to move, kept as the boss key keeps it.
    GameSnapshot KeptGame(std::int32_t square) {
        game.ResetGame(false);
        PickColour(Green);
        Put(Green, 2, Track, square);
        RigThrows({3});
        game.ImageClick();
        // An EXPECT, because ASSERT returns without a value and cannot be used in a function that
        // returns one. Nothing is written here: the caller decides where the record goes.
        EXPECT_EQ(game.TurnPhase, 1);
        return game.CurrentSnapshot;
    }

    // The next start on the same folders; `othersFile` when the old folder's file is not the
    // player's.
    PlayerColour SquareAtNextStart(bool othersFile, std::int32_t& square) {
        RecordingView view;
        HeadlessWindow headless;
        QtDieKeys keys{1};
        Game next(view, headless, MakeComputerPlayer);
        GameFiles nextFiles(next, headless, state.string(), shared.string());
        // Replaces the check of the file's owner, since a test cannot easily create files of
        // another user. It must be set before RestoreAutosave, which asks it.
        nextFiles.ownedByPlayer = [othersFile](std::uint32_t) { return !othersFile; };
        next.SetDieKeys(keys);
        next.FormShow(1);
        nextFiles.RestoreAutosave();
        // The square goes out through the reference and means something only when a colour is
        // returned; NoColour says that no game was taken up.
        square = next.tools.Pawn(Green, 2).square;
        return next.ColourToMove;
    }
};

TEST_F(KeptGameFolderTest, TheKeptGameIsPrivateInTheStateFolder) {
    KeptGame(10);
    files.WriteAutosave();
    ASSERT_TRUE(fs::is_regular_file(files.AutosavePath()));
    EXPECT_EQ(files.AutosavePath(), (state / "last.pgd").string());
    struct stat status {};
    ASSERT_EQ(::stat(state.c_str(), &status), 0);
    // The mask 07777 takes in the special bits as well, so the folder's mode must be exactly 0700.
    EXPECT_EQ(status.st_mode & 07777, 0700u);
    ASSERT_EQ(::stat(files.AutosavePath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_FALSE(fs::exists(shared / "last.pgd"));

    // A folder left open to others is made private again at the next write.
    fs::permissions(state, fs::perms::all);
    files.WriteAutosave();
    ASSERT_EQ(::stat(state.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0700u);
}

// The square shows which file was resumed: 30 for the state folder's, 20 for the shared one's.
// When both exist the state folder's wins.
TEST_F(KeptGameFolderTest, AGameKeptInTheOldSharedFolderIsTakenUpOnlyWhenItIsThePlayers) {
    const struct {
        const char* what;
        bool othersFile;
        bool keptAlsoInTheStateFolder;
        PlayerColour resumed;
        std::int32_t square;
        bool oldFileStays;
    } cases[] = {
        {"the player's own old file", false, false, Green, 20, false},
        {"another user's old file", true, false, NoColour, 0, true},
        {"another user's beside the player's new one", true, true, Green, 30, true},
        {"the player's own beside the new one", false, true, Green, 30, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Removes what the case before wrote, so a game is found there only when this case keeps
        // one.
        fs::remove_all(state);
        if (test.keptAlsoInTheStateFolder) {
            KeptGame(30);
            files.WriteAutosave();
        }
        ASSERT_TRUE(WriteSnapshotFileAtomically((shared / "last.pgd").string(), KeptGame(20)));
        std::int32_t square = 0;
        EXPECT_EQ(SquareAtNextStart(test.othersFile, square), test.resumed);
        if (test.resumed != NoColour) {
            EXPECT_EQ(square, test.square);
        }
        // The player's own old file goes even when the newer game is the one resumed, or the start
        // after that would bring back the older game. Another user's file is left alone.
        EXPECT_EQ(fs::exists(shared / "last.pgd"), test.oldFileStays);
        // Taken up once: the next start after it has nothing to take up.
        EXPECT_EQ(SquareAtNextStart(test.othersFile, square), NoColour);
        fs::remove(shared / "last.pgd");
    }
}

// The foreign file holds square 20 and the player's new game square 40, so resuming at 40 shows
// that the foreign file prevented neither the writing nor the reading.
TEST_F(KeptGameFolderTest, AnotherUsersOldFileDoesNotBlockKeepingTheGame) {
    ASSERT_TRUE(WriteSnapshotFileAtomically((shared / "last.pgd").string(), KeptGame(20)));
    files.ownedByPlayer = [](std::uint32_t) { return false; };
    KeptGame(40);
    files.WriteAutosave();
    ASSERT_TRUE(fs::exists(files.AutosavePath()));
    std::int32_t square = 0;
    EXPECT_EQ(SquareAtNextStart(true, square), Green);
    EXPECT_EQ(square, 40);
}

TEST_F(KeptGameFolderTest, WhatAnInterruptedWriteLeftIsCleanedUpAtTheNextWrite) {
    KeptGame(10);
    files.WriteAutosave();
    // The unfinished files carry the autosave's name, a dot and six characters. "backup1" has
    // seven, so it is not one of them.
    const fs::path old = state / "last.pgd.Ab12Cd";
    const fs::path young = state / "last.pgd.Xy34Zw";
    const fs::path unrelated = state / "last.pgd.backup1";
    for (const fs::path& path : {old, young, unrelated}) {
        WriteBytes(path, {'x'});
    }
    // The old one was cut short an hour ago; the young one may be another copy's write under way.
    fs::last_write_time(old, fs::last_write_time(old) - std::chrono::hours(1));
    // The unrelated file is made just as old, so it can be spared only for its name and not for
    // its age.
    fs::last_write_time(unrelated, fs::last_write_time(unrelated) - std::chrono::hours(1));
    files.WriteAutosave();
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(unrelated));
    EXPECT_EQ(FileBytes(files.AutosavePath()).size(), GameSnapshot::Size);
}

} // namespace
} // namespace pulograd::testing

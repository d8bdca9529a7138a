#include "app/filesizelimit.h"
#include "app/gamefiles.h"
#include "app/recordfile.h"
#include "app/recordkeeper.h"
#include "players/pawnchooser.h"
#include "saves/snapshotfiles.h"
#include "tests/support/gamefixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <numeric>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pulograd::testing {
namespace {

// Games played through the game itself, with the player's record kept in a folder of the test's
// own, beside the fixture's probe.
class RecordKeeperTest : public GameFixture {
  protected:
    QTemporaryDir folder;
    RecordKeeper keeper{game, folder.filePath(QStringLiteral("record.json")),
                        ComputerLevel::Normal};
    QStringList told;
    int changes = 0;

    RecordKeeperTest() {
        keeper.tell = [this](const QString& line) { told.push_back(line); };
        keeper.changed = [this] { ++changes; };
    }

    // Green's last pawn stands two squares short of its home, the three others at home; the
    // player throws the two and moves the pawn with Space.
    void PlayerFinishes() {
        Put(Green, 1, Home, 1);
        Put(Green, 2, Home, 2);
        Put(Green, 3, Home, 3);
        Put(Green, 4, HomeRow, 5);
        ASSERT_EQ(game.ColourToMove, Green);
        ASSERT_EQ(game.TurnPhase, 0);
        RigThrows({2});
        game.ImageClick();
        game.SpacePressed();
        ASSERT_TRUE(game.GameOver);
    }

    // The colour's last pawn goes from home slot 1 to slot 4 with a one: it has finished.
    void ComputerFinishes(PlayerColour colour) {
        PutAllHome(colour);
        Put(colour, 4, Home, 1);
        SetMove(colour, 1);
        game.ExecuteMove(4);
    }

    // A new game, picked as the player does.
    void NewGame(std::int32_t colours) {
        game.ResetGame(false);
        PickColour(Green, colours);
    }

    RecordTable Table(std::int32_t colours, ComputerLevel level) {
        return keeper.Read().Table(colours, level);
    }
};

TEST_F(RecordKeeperTest, AWonAndALostGameAreCountedWithTheirPlacesAndRuns) {
    NewGame(2);
    PlayerFinishes();
    RecordTable two = Table(2, ComputerLevel::Normal);
    EXPECT_EQ(two.games, 1);
    EXPECT_EQ(two.places, (std::array<std::int64_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(two.longestWinRun, 1);
    EXPECT_EQ(two.faces, (std::array<std::int64_t, 6>{0, 1, 0, 0, 0, 0}));

    // Red, green's partner in a game of two, finishes first; green comes second and loses.
    NewGame(2);
    game.PutStanding(Red, 1);
    PlayerFinishes();
    two = Table(2, ComputerLevel::Normal);
    EXPECT_EQ(two.games, 2);
    EXPECT_EQ(two.places, (std::array<std::int64_t, 4>{1, 1, 0, 0}));
    EXPECT_EQ(two.longestWinRun, 1);
    EXPECT_EQ(two.winRun, 0);

    // In a game of four the third colour to finish ends it: the player is fourth.
    NewGame(4);
    game.PutStanding(Red, 1);
    game.PutStanding(Yellow, 2);
    ComputerFinishes(Blue);
    ASSERT_TRUE(game.GameOver);
    const RecordTable four = Table(4, ComputerLevel::Normal);
    EXPECT_EQ(four.games, 1);
    EXPECT_EQ(four.places, (std::array<std::int64_t, 4>{0, 0, 0, 1}));
    EXPECT_EQ(four.faces, (std::array<std::int64_t, 6>{}));
    EXPECT_EQ(keeper.Read().Games(), 3);
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(RecordKeeperTest, AGameUndoneIntoOrLoadedDoesNotCountButTheNextNewOneDoes) {
    NewGame(3);
    RigThrows({4});
    game.ImageClick();
    ASSERT_FALSE(game.UndoSnapshot.Empty());
    const GameSnapshot afterThrow = game.UndoSnapshot;
    // "Ооопс! Дай назад".
    game.ApplySnapshot(game.UndoSnapshot);
    PlayerFinishes();
    EXPECT_TRUE(keeper.Read().Empty());

    // A game loaded from a file, with no game running before it.
    game.ResetGame(false);
    game.ApplySnapshot(afterThrow);
    ASSERT_EQ(game.HumanColour, Green);
    PlayerFinishes();
    EXPECT_TRUE(keeper.Read().Empty());

    NewGame(3);
    PlayerFinishes();
    EXPECT_EQ(Table(3, ComputerLevel::Normal).games, 1);
    EXPECT_EQ(keeper.Read().Games(), 1);
}

TEST_F(RecordKeeperTest, AGameOfSeveralPeopleDoesNotCountButTheNextGameOfOneDoes) {
    game.SetPeopleChoice(ColourBit(Green) | ColourBit(Red));
    NewGame(2);
    ASSERT_NE(game.People, 0);
    // Red, the other person, has finished first: green's finish ends the game.
    game.PutStanding(Red, 1);
    PlayerFinishes();
    EXPECT_TRUE(keeper.Read().Empty());

    game.SetPeopleChoice(0);
    NewGame(2);
    PlayerFinishes();
    EXPECT_EQ(Table(2, ComputerLevel::Normal).games, 1);
}

TEST_F(RecordKeeperTest, AGameAbandonedForANewOneIsNotCounted) {
    NewGame(4);
    RigThrows({3});
    game.ImageClick();
    NewGame(4);
    PlayerFinishes();
    // Only the finished game's one throw, not the abandoned game's.
    EXPECT_EQ(Table(4, ComputerLevel::Normal).faces,
              (std::array<std::int64_t, 6>{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(keeper.Read().Games(), 1);
}

TEST_F(RecordKeeperTest, AGameCountsUnderTheEasiestLevelPlayedDuringIt) {
    const struct {
        ComputerLevel atStart;
        ComputerLevel meanwhile;
        ComputerLevel counted;
    } cases[] = {
        {ComputerLevel::Normal, ComputerLevel::Strong, ComputerLevel::Normal},
        {ComputerLevel::Strong, ComputerLevel::Easy, ComputerLevel::Easy},
        {ComputerLevel::Strong, ComputerLevel::Strong, ComputerLevel::Strong},
        {ComputerLevel::Easy, ComputerLevel::Normal, ComputerLevel::Easy},
    };
    for (const auto& levels : cases) {
        SCOPED_TRACE(static_cast<int>(levels.atStart) * 10 + static_cast<int>(levels.meanwhile));
        keeper.SetComputerLevel(levels.atStart);
        const std::int64_t before = Table(4, levels.counted).games;
        NewGame(4);
        keeper.SetComputerLevel(levels.meanwhile);
        PlayerFinishes();
        EXPECT_EQ(Table(4, levels.counted).games, before + 1);
    }
    // The level chosen last is the next game's from its start.
    NewGame(4);
    PlayerFinishes();
    EXPECT_EQ(Table(4, ComputerLevel::Normal).games, 2);
}

// Whole games, every move the player's by the first pawn that can move: the record holds each
// game once, with the place the player got and exactly the faces the player's die showed.
TEST_F(RecordKeeperTest, WholeGamesCountThePlayersPlaceAndEveryOwnThrow) {
    for (const std::int32_t colours : {2, 3, 4}) {
        SCOPED_TRACE(colours);
        NewGame(colours);
        game.PutSeed(static_cast<std::uint64_t>(colours) * 7919);
        probe.events.clear();
        for (int turn = 0; turn < 100000 && !game.GameOver; ++turn) {
            ASSERT_EQ(game.ColourToMove, Green);
            if (game.TurnPhase == 0) {
                game.ImageClick();
                continue;
            }
            std::int32_t number = 1;
            while (number < 4 && !game.CanMove(game.tools.Pawn(Green, number))) {
                ++number;
            }
            game.PawnMouseDown(number, true);
        }
        ASSERT_TRUE(game.GameOver);
        std::array<std::int64_t, 6> thrown{};
        std::array<std::int64_t, 6> computerThrown{};
        for (const std::string& event : probe.events) {
            if (event.rfind("throw ", 0) == 0) {
                ++(event.rfind("throw 3 ", 0) == 0
                       ? thrown
                       : computerThrown)[static_cast<std::size_t>(event.back() - '1')];
            }
        }
        const std::int32_t place =
            game.tools.Status(Green) > 0 ? game.tools.Status(Green) : colours;
        const RecordTable table = Table(colours, ComputerLevel::Normal);
        EXPECT_EQ(table.games, 1);
        EXPECT_EQ(table.places[static_cast<std::size_t>(place - 1)], 1);
        EXPECT_EQ(table.faces, thrown);
        // The computer's colours' throws of the same game, beside the player's.
        EXPECT_EQ(table.computerFaces, computerThrown);
        EXPECT_GT(std::accumulate(computerThrown.begin(), computerThrown.end(), std::int64_t{0}),
                  10);
        EXPECT_GT(std::accumulate(thrown.begin(), thrown.end(), std::int64_t{0}), 10);
    }
}

TEST_F(RecordKeeperTest, ADamagedFileIsPutAsideTheGameCountsAfreshAndThePlayerIsTold) {
    {
        QFile file(keeper.Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"format\": \"pulograd-record\", \"version\": 1, \"tables\": [");
    }
    NewGame(2);
    PlayerFinishes();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().startsWith(QStringLiteral("Записът с резултатите ти беше повреден")))
        << told.front().toStdString();
    const QStringList aside =
        QDir(folder.path()).entryList({QStringLiteral("record.damaged-*.json")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(told.front().contains(aside.front()));
    // The new record holds the game that ended.
    EXPECT_EQ(Table(2, ComputerLevel::Normal).games, 1);
    EXPECT_EQ(told.size(), 1);
}

TEST_F(RecordKeeperTest, AFileWithNumbersOutOfBoundsIsPutAsideToo) {
    PlayerRecord record;
    record.AddGame(4, ComputerLevel::Easy, 2, {1, 1, 1, 1, 1, 1});
    QByteArray bytes = RecordFileBytes(record);
    bytes.replace("\"longestWinRun\": 0", "\"longestWinRun\": 5");
    {
        QFile file(keeper.Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    EXPECT_TRUE(keeper.Read().Empty());
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.front().contains(QStringLiteral("record.damaged-")));
}

// Whatever stands under the record's name and cannot be read is neither counted into, cleared nor
// moved: it may still hold the record. The player hears why each time.
TEST_F(RecordKeeperTest, AnUnreadableRecordIsLeftAloneAndThePlayerIsTold) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("record.json")));
    NewGame(2);
    PlayerFinishes();
    EXPECT_FALSE(keeper.Clear());
    EXPECT_TRUE(QFileInfo(keeper.Path()).isDir());
    EXPECT_EQ(changes, 0);
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told.front().contains(QStringLiteral("не може да се прочете")))
        << told.front().toStdString();
    EXPECT_TRUE(told.front().contains(keeper.Path()));
}

TEST_F(RecordKeeperTest, ClearingEmptiesTheRecord) {
    NewGame(3);
    PlayerFinishes();
    ASSERT_FALSE(keeper.Read().Empty());
    EXPECT_TRUE(keeper.Clear());
    EXPECT_TRUE(keeper.Read().Empty());
    EXPECT_TRUE(told.isEmpty());
}

} // namespace
} // namespace pulograd::testing

namespace pulograd::testing {
namespace {

TEST_F(RecordKeeperTest, AGameDecidedWhenOnlyThePlayerIsLeftCountsTheLastPlace) {
    NewGame(2);
    ComputerFinishes(Red);
    ASSERT_TRUE(game.GameOver);
    EXPECT_EQ(Table(2, ComputerLevel::Normal).places, (std::array<std::int64_t, 4>{0, 1, 0, 0}));

    NewGame(3);
    ComputerFinishes(Blue);
    ASSERT_FALSE(game.GameOver);
    game.ColourToMove = Red;
    ComputerFinishes(Red);
    ASSERT_TRUE(game.GameOver);
    EXPECT_EQ(Table(3, ComputerLevel::Normal).places, (std::array<std::int64_t, 4>{0, 0, 1, 0}));
}

// The game kept by the boss key or a close is the same game when the next start takes it up.
TEST_F(RecordKeeperTest, AKeptGameTakenUpAtTheNextStartCountsWhenItEnds) {
    QTemporaryDir state;
    GameFiles files(game, window, state.path().toStdString());
    NewGame(3);
    RigThrows({4});
    game.ImageClick();
    files.WriteAutosave();
    ASSERT_TRUE(QFile::exists(QString::fromStdString(files.AutosavePath())));

    RecordingView view;
    HeadlessWindow headless;
    QtDieKeys keys{1};
    Game next(view, headless, MakeComputerPlayer);
    RecordKeeper nextKeeper(next, keeper.Path(), ComputerLevel::Normal);
    GameFiles nextFiles(next, headless, state.path().toStdString());
    nextFiles.keptGameResuming = [&nextKeeper] { nextKeeper.KeptGameResuming(); };
    next.SetDieKeys(keys);
    next.FormShow(1);
    nextFiles.RestoreAutosave();
    ASSERT_EQ(next.ColourToMove, Green);
    // The green pawns stand as PlayerFinishes puts them, and green throws the two it needs.
    ASSERT_EQ(next.TurnPhase, 0);
    for (std::int32_t number = 1; number <= 3; ++number) {
        next.tools.Pawn(Green, number).state = Home;
        next.tools.Pawn(Green, number).square = number;
    }
    next.tools.Pawn(Green, 4).state = HomeRow;
    next.tools.Pawn(Green, 4).square = 5;
    next.Dice.StartGame(SeedForThrows({2}));
    next.ImageClick();
    next.SpacePressed();
    ASSERT_TRUE(next.GameOver);
    const RecordTable three = nextKeeper.Read().Table(3, ComputerLevel::Normal);
    EXPECT_EQ(three.games, 1);
    EXPECT_EQ(three.places[0], 1);
}

// Waits, within a generous limit, for a child process to end; how it ended: its exit code, or
// -signal.
int WaitForChild(pid_t child) {
    int status = 0;
    QElapsedTimer waited;
    waited.start();
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (waited.elapsed() > 120000) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -SIGKILL;
        }
        QThread::msleep(5);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Starts `work` in a child process, which exits with what it returns.
pid_t StartChild(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(work());
    }
    return child;
}

TEST_F(RecordKeeperTest, TwoCopiesFinishingGamesAtOnceLoseNone) {
    constexpr int GamesEach = 40;
    const auto playGames = [this] {
        RecordingView view;
        HeadlessWindow headless;
        Game copy(view, headless, MakeComputerPlayer);
        RecordKeeper copyKeeper(copy, keeper.Path(), ComputerLevel::Normal);
        bool failed = false;
        copyKeeper.tell = [&failed](const QString&) { failed = true; };
        for (int count = 0; count < GamesEach; ++count) {
            copyKeeper.GameStarted();
            copyKeeper.GameEnded(false);
        }
        return failed ? 1 : 0;
    };
    const pid_t first = StartChild(playGames);
    const pid_t second = StartChild(playGames);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_EQ(WaitForChild(first), 0);
    EXPECT_EQ(WaitForChild(second), 0);
    EXPECT_EQ(Table(4, ComputerLevel::Normal).games, 2 * GamesEach);
    EXPECT_TRUE(told.isEmpty());
}

// A write past `ulimit -f` fails and is reported like a full disk; the program goes on.
TEST_F(RecordKeeperTest, AWritePastTheFileSizeLimitIsReportedAndDoesNotEndTheProgram) {
    const std::string autosave = folder.filePath(QStringLiteral("last.pgd")).toStdString();
    const pid_t child = StartChild([&] {
        IgnoreFileSizeLimitSignal();
        const rlimit limit{100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 10;
        }
        bool toldOfIt = false;
        keeper.tell = [&toldOfIt](const QString& line) {
            toldOfIt = line.startsWith(QStringLiteral("Резултатите ти не можаха да се запишат"));
        };
        keeper.GameStarted();
        keeper.GameEnded(false);
        GameSnapshot record;
        record.bytes.fill(1);
        const bool kept = WriteSnapshotFileAtomically(autosave, record);
        return toldOfIt && !kept ? 0 : 20;
    });
    ASSERT_GT(child, 0);
    EXPECT_EQ(WaitForChild(child), 0);
    // Nothing half-written is left behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(autosave)));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).filter(QStringLiteral(".pgd.")).size(), 0);
}

} // namespace
} // namespace pulograd::testing

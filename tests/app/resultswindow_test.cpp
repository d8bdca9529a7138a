/*
 * Tests the player's record of results in three layers. RecordChart::Of turns a PlayerRecord into
 * bars, shares and text, checked without a window. The fixture then opens the results window from
 * the main window's menu and checks what it shows for an empty record, a stored one, a cleared one
 * and a game finished while it is open. The last test starts the main window over an unreadable
 * record file. Record file and windows share one path on disk, so tests remove what they leave
 * there, and answers to modal windows are registered before the action that opens them.
 */
#include "app/placeswindow.h"
#include "app/recordchart.h"
#include "app/recordchartview.h"
#include "app/recordfile.h"
#include "app/resultswindow.h"
#include "app/tfrmmain.h"
#include "tests/app/quickwindow.h"
#include "tests/net/widgetinput.h"
#include "tests/support/gamefixture.h"
#include "view/tfrmgameover.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace pulograd::testing {
namespace {

// Wins at every level of a game of four, one loss at the normal level, and a game of two.
PlayerRecord SomeGames() {
    // The arguments are the number of colours, the level, the place taken and how often the player
    // threw each face from 1 to 6. The throws add up to 6 + 6 + 2 + 2 + 3 = 19, of which 1 + 4 + 2
    // = 7 are sixes; the tests below rely on these sums.
    PlayerRecord record;
    record.AddGame(4, ComputerLevel::Easy, 1, {1, 1, 1, 1, 1, 1});
    record.AddGame(4, ComputerLevel::Easy, 1, {0, 2, 0, 0, 0, 4});
    record.AddGame(4, ComputerLevel::Normal, 3, {2, 0, 0, 0, 0, 0});
    record.AddGame(4, ComputerLevel::Strong, 1, {0, 0, 0, 0, 0, 2});
    record.AddGame(2, ComputerLevel::Normal, 2, {0, 0, 3, 0, 0, 0});
    return record;
}

TEST(RecordChartTest, BarsFollowTheGamesAndTheDieItsShareAgainstASixth) {
    const RecordChart chart = RecordChart::Of(SomeGames());
    ASSERT_FALSE(chart.empty);
    // Groups stand for two, three and four colours in that order, and one is present even when no
    // such game was played: SomeGames has none of three colours, so groups[1] holds only empty
    // bars.
    ASSERT_EQ(chart.groups.size(), 3u);
    EXPECT_EQ(chart.groups[0].title, QStringLiteral("Двойка: 2 цвята"));
    EXPECT_EQ(chart.groups[2].title, QStringLiteral("Каре: 4 цвята"));
    const PlaceGroup& four = chart.groups[2];
    EXPECT_EQ(four.bars[0].levelName, QStringLiteral("Лесен"));
    EXPECT_EQ(four.bars[2].levelName, QStringLiteral("Силен"));
    // The easy games are the most: their bar is the longest, the others measured by it.
    EXPECT_DOUBLE_EQ(four.bars[0].length, 1.0);
    EXPECT_DOUBLE_EQ(four.bars[1].length, 0.5);
    EXPECT_DOUBLE_EQ(chart.groups[1].bars[1].length, 0.0);
    // The note carries the run of wins: two easy games, both in first place, give a run of 2,
    // while the single third place at the normal level gives 0.
    EXPECT_EQ(four.bars[0].note, QStringLiteral("2 игри, серия 2"));
    EXPECT_EQ(four.bars[2].note, QStringLiteral("1 игра, серия 1"));
    EXPECT_EQ(chart.groups[1].bars[0].note, QStringLiteral("няма игри"));

    EXPECT_EQ(chart.throws, 19);
    EXPECT_EQ(chart.faces[5].count, 7);
    EXPECT_DOUBLE_EQ(chart.faces[5].share, 7.0 / 19.0);
    EXPECT_TRUE(chart.throwsLine.startsWith(QStringLiteral("19 хвърляния")));
    // One is the count that takes the singular word, so both forms have to be passed in.
    EXPECT_EQ(Counted(1, "хвърляне", "хвърляния"), QStringLiteral("1 хвърляне"));
}

TEST(RecordChartTest, TheComputersFacesStandBesideThePlayersWithAFairDiesBandForEachSide) {
    // The two sets of faces are counted apart: the last argument of AddGame holds the computer's
    // throws, and leaving it out, as SomeGames does, records the player's alone.
    PlayerRecord record;
    // 600 throws of the computer's, a hundred of each face; 60 of the player's, all sixes.
    record.AddGame(4, ComputerLevel::Normal, 2, {0, 0, 0, 0, 0, 60},
                   {100, 100, 100, 100, 100, 100});
    const RecordChart chart = RecordChart::Of(record);
    EXPECT_EQ(chart.computerThrows, 600);
    EXPECT_EQ(chart.computerFaces[0].count, 100);
    EXPECT_DOUBLE_EQ(chart.computerFaces[0].share, 1.0 / 6.0);
    // A sixth give or take 1.96 standard deviations of 600 throws: 13.7 % to 19.6 %.
    EXPECT_NEAR(chart.computerFaces[3].bandLow, 0.13685, 1e-5);
    EXPECT_NEAR(chart.computerFaces[3].bandHigh, 0.19649, 1e-5);
    // The band narrows with the throws: the player's 60 give a wider one.
    EXPECT_NEAR(chart.faces[0].bandLow, 0.07237, 1e-5);
    // For 60 throws the deviation is sqrt(1/6 × 5/6 / 60) ≈ 0.0481, and 1.96 of it is 0.0943 on
    // either side of 0.1667. The band depends on the number of throws and not on the face's count:
    // face 1 never fell for the player and still has this one.
    EXPECT_NEAR(chart.faces[0].bandHigh, 0.26096, 1e-5);
    // The expected numbers go through the default locale because the decimal sign in the text
    // follows it; 0.13685 becomes 13.7 after rounding to one place.
    const QLocale locale;
    EXPECT_TRUE(chart.Lines().contains(QStringLiteral("1: 100 (%1 %); честен зар: от %2 % до %3 %")
                                           .arg(locale.toString(16.7, 'f', 1),
                                                locale.toString(13.7, 'f', 1),
                                                locale.toString(19.6, 'f', 1))));
    // No throws, no band.
    EXPECT_EQ(RecordChart::Of(PlayerRecord{}).computerFaces[0].bandHigh, 0.0);
}

TEST(RecordChartTest, TheDescriptionSaysEveryBarInWords) {
    const QStringList lines = RecordChart::Of(SomeGames()).Lines();
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "Каре: 4 цвята, Нормален: 1 игра, серия 0; 1-во място 0; 2-ро място 0; 3-то място 1; "
        "4-то място 0")))
        << lines.join(QLatin1Char('\n')).toStdString();
    // A game of two colours lists two places and a game of four lists four, so the line ends after
    // second place here.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Двойка: 2 цвята, Нормален: 1 игра, серия 0; 1-во място 0; 2-ро място 1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Тройка: 3 цвята, Силен: няма игри")));
    // With no games the description is this one line, with no bars or faces after it.
    EXPECT_EQ(RecordChart::Of(PlayerRecord{}).Lines(),
              QStringList{QStringLiteral("Още нямаш завършени игри срещу компютъра.")});
}

// Shows a fresh main window for each test with no record file on disk. The window is a member, so
// it exists before the constructor body asks it for the path, and it is still alive when the
// destructor body asks again.
class ResultsWindowTest : public ::testing::Test {
  protected:
    QuickWindow window;

    ResultsWindowTest() {
        QFile::remove(window.Record().Path());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~ResultsWindowTest() override { QFile::remove(window.Record().Path()); }

    // Goes through the menu item as a player would, then looks the window up among the main
    // window's children. A gtest ASSERT can't be used in a function that returns a value, so a
    // missing window is reported and the exception ends the test before a null pointer is used.
    ResultsWindow& OpenResults() {
        window.MenuItem("miResults")->trigger();
        auto* results = window.findChild<ResultsWindow*>();
        if (!results) {
            ADD_FAILURE() << "no results window";
            throw std::runtime_error("no results window");
        }
        return *results;
    }

    static QString Description(const ResultsWindow& results) {
        return results.Chart().accessibleDescription();
    }

    // Answers the clearing question with the button of that caption, and notes the question.
    static void Answer(const char* caption, QString& question) {
        OnNextModal<QMessageBox>([caption, &question](QMessageBox& box) {
            question = box.text();
            for (QAbstractButton* button : box.buttons()) {
                if (button->text() == QString::fromUtf8(caption)) {
                    button->click();
                    return;
                }
            }
            ADD_FAILURE() << "no button " << caption;
        });
    }
};

TEST_F(ResultsWindowTest, ResultsIsTheFirstItemOfLichnoBeforeASeparator) {
    QMenu* personal = nullptr;
    for (QAction* menu : window.menuBar()->actions()) {
        if (menu->text() == QStringLiteral("&Лично")) {
            personal = menu->menu();
        }
    }
    ASSERT_NE(personal, nullptr);
    const QList<QAction*> items = personal->actions();
    // Three items at least, so that the separator has something below it to set apart.
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[0], window.MenuItem("miResults"));
    EXPECT_EQ(items[0]->text(), QStringLiteral("Резултати"));
    EXPECT_TRUE(items[1]->isSeparator());
}

TEST_F(ResultsWindowTest, AnEmptyRecordShowsAWelcomeAndNothingToClear) {
    ResultsWindow& results = OpenResults();
    EXPECT_TRUE(results.isVisible());
    // Not being modal is what lets the board take the click at the end of this test while the
    // results stay open.
    EXPECT_FALSE(results.isModal());
    EXPECT_EQ(results.windowTitle(), QStringLiteral("Резултати"));
    EXPECT_TRUE(results.Chart().Chart().empty);
    EXPECT_EQ(Description(results), QStringLiteral("Още нямаш завършени игри срещу компютъра."));
    EXPECT_FALSE(Find<QPushButton>(results, "clearButton").isEnabled());
    // One line says which games are not counted, whole in its window.
    const QLabel& uncounted = Find<QLabel>(results, "uncountedLine");
    EXPECT_EQ(uncounted.text(),
              QStringLiteral("Броят се само игрите, в които играеш сам срещу "
                             "компютъра. Не се броят игрите на маса и тези, в "
                             "които си припомнил запис или си върнал ход назад."));
    EXPECT_TRUE(uncounted.isVisible());
    // The board still takes the player's commands.
    window.game().ImageMouseDown(false, 100, 400);
    EXPECT_EQ(window.game().HumanColour, Green);
}

TEST_F(ResultsWindowTest, ShowsTheCountsAndClearsOnlyOnYes) {
    // A returned value would mean the write failed. The file is written before the window opens,
    // which then shows these games.
    ASSERT_FALSE(WriteRecordFile(window.Record().Path(), SomeGames()).has_value());
    ResultsWindow& results = OpenResults();
    EXPECT_TRUE(Description(results).contains(
        QStringLiteral("Каре: 4 цвята, Лесен: 2 игри, серия 2; 1-во място 2; 2-ро място 0")));
    // Only the count is compared, up to the bracket, since the percentage after it is written in
    // the locale's form.
    EXPECT_TRUE(Description(results).contains(QStringLiteral("6: 7 (")));
    QPushButton& clear = Find<QPushButton>(results, "clearButton");
    ASSERT_TRUE(clear.isEnabled());

    QString question;
    Answer("Не", question);
    Click(clear);
    EXPECT_TRUE(question.startsWith(QStringLiteral("Да изчистя ли")));
    // After a refusal both the file and the chart must be unchanged; after the yes below both must
    // be empty and the button disabled, without reopening the window.
    EXPECT_EQ(window.Record().Read(), SomeGames());
    EXPECT_FALSE(results.Chart().Chart().empty);

    Answer("Да", question);
    Click(clear);
    EXPECT_TRUE(window.Record().Read().Empty());
    EXPECT_TRUE(results.Chart().Chart().empty);
    EXPECT_FALSE(clear.isEnabled());
}

// A game won on the board while the window is open shows in it at once.
TEST_F(ResultsWindowTest, AGameWonOnTheBoardShowsInTheOpenWindow) {
    ResultsWindow& results = OpenResults();
    ASSERT_TRUE(results.Chart().Chart().empty);
    Game& game = window.game();
    game.ImageMouseDown(false, 100, 400);
    ASSERT_EQ(game.HumanColour, Green);
    // Puts green one move from the end: three pawns are Home and the fourth stands at 5 in the
    // HomeRow, where the 2 that the seed gives as first throw is enough to finish.
    for (std::int32_t number = 1; number <= 3; ++number) {
        game.PutPawn(Green, number, Home, number);
    }
    game.PutPawn(Green, 4, HomeRow, 5);
    game.Dice.StartGame(SeedForThrows({2}));
    // Both answers are registered before the keys, because the game-over and places windows open
    // as a result of the winning move. The first Space throws and the second moves.
    OnNextModal<TfrmGameOver>([](TfrmGameOver& over) { QTest::keyClick(&over, Qt::Key_Return); });
    OnNextModal<PlacesWindow>([](PlacesWindow& places) { places.reject(); });
    QTest::keyClick(&window, Qt::Key_Space);
    QTest::keyClick(&window, Qt::Key_Space);
    // The game being over is not enough: the wait also lasts until no modal window is left, so the
    // checks below see the finished result.
    ASSERT_TRUE(QTest::qWaitFor([&] { return game.GameOver && !QApplication::activeModalWidget(); },
                                60000));
    EXPECT_FALSE(results.Chart().Chart().empty);
    EXPECT_TRUE(Description(results).contains(
        QStringLiteral("Каре: 4 цвята, Нормален: 1 игра, серия 1; 1-во място 1")))
        << Description(results).toStdString();
    // The single throw of the game was a 2, so that face has a count of 1.
    EXPECT_TRUE(Description(results).contains(QStringLiteral("2: 1 (")));
}

// A record damaged between runs: the next start puts it aside and says so in one line, once the
// board shows.
TEST(ResultsStartTest, ADamagedRecordIsPutAsideAtTheStartAndThePlayerIsTold) {
    // A plain TEST and not the fixture, because the damaged file has to be in place before the
    // main window is constructed.
    const QString path = RecordKeeper::DefaultPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // The inner block closes the file, so its bytes are on disk before the window starts.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n");
    }
    QString told;
    OnNextModal<QMessageBox>([&told](QMessageBox& box) {
        told = box.text();
        box.accept();
    });
    QuickWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 60000));
    EXPECT_TRUE(told.startsWith(QStringLiteral("Записът с резултатите ти беше повреден")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QLatin1Char('\n')));
    EXPECT_FALSE(QFileInfo::exists(path));
    const QStringList aside =
        QFileInfo(path).dir().entryList({QStringLiteral("record.damaged-*.json")}, QDir::Files);
    // Exactly one copy is expected, so the removal below matters: a copy left behind would make
    // the next run find two.
    ASSERT_EQ(aside.size(), 1);
    for (const QString& name : aside) {
        QFile::remove(QFileInfo(path).dir().filePath(name));
    }
}

} // namespace
} // namespace pulograd::testing

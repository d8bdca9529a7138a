/*
 * Follows a running game through closing, replacing and finishing. The closing tests track the
 * autosave file from one window to the next, and the leaving tests swap the window's question and
 * file chooser for recorders. The decided-game tests fix the dice and answer the modal windows
 * that follow, while the last test calls FinishingOrder directly on statuses set by hand.
 * StartGreensGame gives the tests that need a running game the same recognisable position.
 */
#include "app/placeswindow.h"
#include "app/tfrmmain.h"
#include "saves/snapshotfiles.h"
#include "tests/app/quickwindow.h"
#include "tests/net/widgetinput.h"
#include "tests/support/gamefixture.h"
#include "view/tfrmgameover.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace pulograd::testing {
namespace {

// The caller keeps ownership and the returned pointer only borrows. When the pointer already holds
// a window, the new one is built before the old one is destroyed. The check is an EXPECT because a
// function that returns a value cannot use ASSERT.
QuickWindow* OpenWindow(std::unique_ptr<QuickWindow>& window) {
    window = std::make_unique<QuickWindow>();
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window.get();
}

// Green picked and a pawn put on square 17, where a kept game must find it again.
void StartGreensGame(QuickWindow& window) {
    window.game().ImageMouseDown(false, 100, 400);
    window.game().tools.Pawn(Green, 3).state = Track;
    window.game().tools.Pawn(Green, 3).square = 17;
    // Phase 0 waits for a throw, so a window that takes this game up again should say "Хвърляй!".
    window.game().SetPhase(0);
}

// Every way of closing the window keeps the running game, and the next start takes it up.
TEST(ClosingTest, EveryWayOfClosingKeepsTheGameForTheNextStart) {
    const struct {
        const char* way;
        std::function<void(QuickWindow&)> close;
    } ways[] = {
        {"the close button", [](QuickWindow& window) { window.close(); }},
        {"Изход", [](QuickWindow& window) { window.MenuItem("miClose")->trigger(); }},
        {"a close request from the desktop",
         [](QuickWindow& window) {
             QCloseEvent request;
             // sendEvent delivers before it returns, so the request can live on the stack.
             QApplication::sendEvent(&window, &request);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        std::unique_ptr<QuickWindow> first;
        StartGreensGame(*OpenWindow(first));
        // Copied out now because the file is looked for again after this window has been
        // destroyed.
        const std::string autosave = first->Files().AutosavePath();
        way.close(*first);
        EXPECT_TRUE(first->game().Closing);
        // Checked while the first window still lives, so it is the closing that must write the
        // file, not the destructor.
        ASSERT_TRUE(QFile::exists(QString::fromStdString(autosave)));
        first.reset();

        std::unique_ptr<QuickWindow> next;
        OpenWindow(next);
        // The kept game may be taken up some time after the window shows; ColourToMove stays 0
        // until a game is running.
        ASSERT_TRUE(QTest::qWaitFor([&next] { return next->game().ColourToMove != 0; }, 60000));
        EXPECT_EQ(next->game().HumanColour, Green);
        EXPECT_EQ(next->game().tools.Pawn(Green, 3).square, 17);
        EXPECT_EQ(next->StatusLabel().text(), "Хвърляй!");
        // Taking the game up uses the file up, so the same position is not offered again at a
        // later start.
        EXPECT_FALSE(QFile::exists(QString::fromStdString(autosave)));
    }
}

TEST(ClosingTest, NothingIsKeptWithoutAGameOrAfterItsEnd) {
    std::unique_ptr<QuickWindow> window;
    OpenWindow(window);
    const QString autosave = QString::fromStdString(window->Files().AutosavePath());
    window->close();
    EXPECT_FALSE(QFile::exists(autosave));

    OpenWindow(window);
    StartGreensGame(*window);
    // Everything else still looks like a running game, so this flag alone has to keep the autosave
    // from being written.
    window->game().GameOver = true;
    window->close();
    EXPECT_FALSE(QFile::exists(autosave));
}

// Records each question and answers it with `answer`, and counts calls of the file chooser, so no
// modal window opens and the test can tell a refused command from one that went ahead.
class LeavingAGameTest : public ::testing::Test {
  protected:
    QuickWindow window;
    std::vector<QString> questions;
    bool answer = false;
    int loadDialogs = 0;

    LeavingAGameTest() {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.ask = [this](const QString& question) {
            questions.push_back(question);
            return answer;
        };
        window.Files().chooseLoadFile = [this] {
            ++loadDialogs;
            return std::string();
        };
    }
};

// "Нова игра" and "Припомни си..." ask before throwing a running game away, and only then.
TEST_F(LeavingAGameTest, NewGameAndLoadAskFirstDuringAGame) {
    const struct {
        const char* item;
        const char* question;
    } commands[] = {
        {"miNewGame", "Играта не е свършила. Да започна ли нова?"},
        {"miLoad", "Играта не е свършила. Да я сменя ли със записана?"},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.item);
        // Each command starts from a window without a game, whatever the previous round left
        // behind.
        window.game().ResetGame(false);
        questions.clear();
        loadDialogs = 0;
        // No game yet: nothing to ask.
        window.MenuItem(command.item)->trigger();
        EXPECT_TRUE(questions.empty());
        // Loading without a game may already have called the chooser, so the count starts again
        // before the refusal is tested.
        loadDialogs = 0;

        StartGreensGame(window);
        answer = false;
        window.MenuItem(command.item)->trigger();
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions.back(), command.question);
        // A refusal must leave the position as it was: green to move, its third pawn on 17, and no
        // chooser opened.
        EXPECT_EQ(window.game().ColourToMove, Green);
        EXPECT_EQ(window.game().tools.Pawn(Green, 3).square, 17);
        EXPECT_EQ(loadDialogs, 0);

        answer = true;
        window.MenuItem(command.item)->trigger();
        // The list was not cleared after the refusal, so the second question brings it to 2.
        EXPECT_EQ(questions.size(), 2u);
        if (std::string_view(command.item) == "miNewGame") {
            // A new game goes back to picking a colour, which shows as no colour to move.
            EXPECT_EQ(window.game().ColourToMove, 0);
        } else {
            EXPECT_EQ(loadDialogs, 1);
        }

        // A finished game is left without a question.
        window.game().ResetGame(false);
        StartGreensGame(window);
        window.game().GameOver = true;
        questions.clear();
        window.MenuItem(command.item)->trigger();
        EXPECT_TRUE(questions.empty());
    }
}

// The question itself: "Не" is the default, so Enter keeps the game.
TEST(LeavingAGameQuestionTest, TheQuestionKeepsTheGameUnlessTheAnswerIsYes) {
    QuickWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        window.game().ResetGame(false);
        StartGreensGame(window);
        QString defaultAnswer;
        // Set up before the command, because the trigger does not return until the box has been
        // answered.
        OnNextModal<QMessageBox>([&defaultAnswer, yes](QMessageBox& box) {
            defaultAnswer = box.defaultButton()->text();
            if (yes) {
                for (QAbstractButton* button : box.buttons()) {
                    if (button->text() == "Да") {
                        Click(*button);
                    }
                }
            } else {
                // Return goes to the box itself and so presses whichever button is the default.
                QTest::keyClick(&box, Qt::Key_Return);
            }
        });
        window.MenuItem("miNewGame")->trigger();
        EXPECT_EQ(defaultAnswer, "Не");
        EXPECT_EQ(window.game().ColourToMove, yes ? NoColour : Green);
    }
}

// A game of two whose computer colour finishes ends on that move: the picture, then the places,
// then the next game as the player chooses it.
class DecidedGameTest : public ::testing::Test {
  protected:
    QuickWindow window;

    DecidedGameTest() {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Chosen before any game starts, since the number of colours is read when the colour is
        // picked; PlayToRedsFinish checks that it came out as 2.
        window.MenuItem("mi2")->trigger();
    }

    // Green against red, red one step from home; green's useless throw gives red the 1 it needs.
    void PlayToRedsFinish(const std::function<void(PlacesWindow&)>& atThePlaces) {
        Game& game = window.game();
        game.ImageMouseDown(false, 100, 400);
        ASSERT_EQ(game.PlayerCount, 2);
        // Red's pawns 1, 2 and 3 stand home on squares 2, 3 and 4. The fourth, on square 5 of the
        // home row, then needs exactly a 1 to finish.
        for (std::int32_t number = 1; number <= 3; ++number) {
            game.tools.Pawn(Red, number).state = Home;
            game.tools.Pawn(Red, number).square = number + 1;
        }
        game.tools.Pawn(Red, 4).state = HomeRow;
        game.tools.Pawn(Red, 4).square = 5;
        // Seeded after the colour is picked, so the next two throws are green's 3 and red's 1.
        // Green has no pawn out of the yard, so its 3 moves nothing and the turn passes to red.
        game.Dice.StartGame(SeedForThrows({3, 1}));
        // Both handlers are in place before the key press that sets off the finish, in the order
        // the windows appear: first the picture, then the places.
        OnNextModal<TfrmGameOver>(
            [](TfrmGameOver& over) { QTest::keyClick(&over, Qt::Key_Return); });
        OnNextModal<PlacesWindow>(atThePlaces);
        QTest::keyClick(&window, Qt::Key_Space);
        // Callers look at the game next, so both modal windows must have closed and the queued
        // events must have run.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !QApplication::activeModalWidget() && RunQueuedEvents(); }, 60000));
    }
};

TEST_F(DecidedGameTest, TheEndShowsThePlacesAndNewGameStartsTheNextAtOnce) {
    QStringList lines;
    QString defaultButton;
    PlayToRedsFinish([&](PlacesWindow& places) {
        // The texts are copied while the places window is open. A missing row only shortens the
        // list, which the comparison after the game then reports.
        for (int row = 1; row <= 2; ++row) {
            if (auto* line = places.findChild<QLabel*>(QStringLiteral("place%1").arg(row))) {
                lines << line->text();
            }
        }
        auto* newGame = places.findChild<QPushButton*>(QStringLiteral("newGameButton"));
        ASSERT_NE(newGame, nullptr);
        defaultButton = newGame->isDefault() ? newGame->text() : QString();
        QTest::keyClick(&places, Qt::Key_Return);
    });
    EXPECT_EQ(lines, (QStringList{"Червен", "Зелен — ти"}));
    EXPECT_EQ(defaultButton, "Нова игра");
    // The new game has begun with the same colour and number of colours.
    EXPECT_FALSE(window.game().GameOver);
    // Green is to move without a picking press: the next game takes its colour and number of
    // colours from the last one.
    EXPECT_EQ(window.game().ColourToMove, Green);
    EXPECT_EQ(window.game().PlayerCount, 2);
    EXPECT_EQ(window.game().tools.Pawn(Red, 4).state, Yard);
    EXPECT_EQ(window.StatusLabel().text(), "Хвърляй!");
}

TEST_F(DecidedGameTest, AfterCloseTheStatusLineSaysHowToGoOnAndSpaceOrAClickStartsAgain) {
    const struct {
        const char* how;
        std::function<void()> input;
    } inputs[] = {
        {"Space", [this] { QTest::keyClick(&window, Qt::Key_Space); }},
        {"a click",
         [this] {
             QTest::mouseClick(&window.Image(), Qt::LeftButton, {}, {275, 275});
         }},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.how);
        // The first round leaves a new game running, so the second needs a clean board before
        // playing to the finish again.
        window.game().ResetGame(false);
        PlayToRedsFinish([](PlacesWindow& places) {
            auto* close = places.findChild<QPushButton*>(QStringLiteral("closeButton"));
            ASSERT_NE(close, nullptr);
            EXPECT_EQ(close->text(), "Затвори");
            Click(*close);
        });
        EXPECT_TRUE(window.game().GameOver);
        EXPECT_EQ(window.StatusLabel().text(), "Край! Щракни за нова игра.");
        // Closing the places starts nothing by itself; the game stays over until this input.
        input.input();
        EXPECT_FALSE(window.game().GameOver);
        EXPECT_EQ(window.game().ColourToMove, Green);
        EXPECT_EQ(window.game().TurnPhase, 0);
    }
}

TEST(FinishingOrderTest, ColoursComeInTheOrderTheyFinishedTheDecidedHumanLast) {
    // Statuses are given in colour order: red, yellow, green, blue. A positive status is the place
    // reached, 0 means not finished and -1 a colour that takes no part and is left out of the
    // result. So {2, 3, 0, 1} has blue first, red second, yellow third and green unfinished.
    const auto order = [](std::array<std::int32_t, 4> statuses, PlayerColour human) {
        Tools tools;
        for (PlayerColour colour = Red; colour <= Blue; ++colour) {
            tools.Status(colour) = statuses[static_cast<std::size_t>(colour - 1)];
        }
        return FinishingOrder(tools, human);
    };
    using Places = std::vector<FinishingPlace>;
    // Two colours: red first, the human on green decided last.
    EXPECT_EQ(order({1, -1, 0, -1}, Green), (Places{{Red, 1, false}, {Green, 2, true}}));
    // Four: the human won; the others had not finished and have no place.
    EXPECT_EQ(order({0, 0, 1, 0}, Green),
              (Places{{Green, 1, true}, {Red, 0, false}, {Yellow, 0, false}, {Blue, 0, false}}));
    // Four: the third finished and the human is fourth.
    EXPECT_EQ(order({2, 3, 0, 1}, Green),
              (Places{{Blue, 1, false}, {Red, 2, false}, {Yellow, 3, false}, {Green, 4, true}}));
    // Two people, red and green, both finished: the computers have no place.
    const auto people = [](std::array<std::int32_t, 4> statuses) {
        Tools tools;
        for (PlayerColour colour = Red; colour <= Blue; ++colour) {
            tools.Status(colour) = statuses[static_cast<std::size_t>(colour - 1)];
        }
        // The third argument is a set of colour bits naming the people. Each of them is marked
        // true in the result, not only the colour passed as the human.
        return FinishingOrder(tools, Green, ColourBit(Red) | ColourBit(Green));
    };
    EXPECT_EQ(people({2, 0, 1, 0}),
              (Places{{Green, 1, true}, {Red, 2, true}, {Yellow, 0, false}, {Blue, 0, false}}));
    // Red is left alone: its place is the last.
    EXPECT_EQ(people({0, 1, 3, 2}),
              (Places{{Yellow, 1, false}, {Blue, 2, false}, {Green, 3, true}, {Red, 4, true}}));
}

} // namespace
} // namespace pulograd::testing

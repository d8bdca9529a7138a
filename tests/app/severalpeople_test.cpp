#include "app/placeswindow.h"
#include "app/whoplaysdialog.h"
#include "app/whoplayssetting.h"
#include "game/gamesnapshot.h"
#include "players/computerplayer.h"
#include "tests/app/quickwindow.h"
#include "view/tfrmgameover.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace pulograd::testing {
namespace {

// Types the text into the widget key by key, letters beyond ASCII too.
void TypeText(QWidget* widget, const QString& text) {
    for (const QChar letter : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }
}

// Several people at one computer on the real window: the choice made in "Кой играе..." by keys,
// the board by mouse and keyboard, undo, save and load.
class SeveralPeopleTest : public ::testing::Test {
  protected:
    SeveralPeopleTest() {
        // The modal windows the game opens are answered as a player would; the places window's
        // lines are kept.
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* over = dynamic_cast<TfrmGameOver*>(modal)) {
                QTest::keyClick(over, Qt::Key_Return);
            } else if (auto* places = dynamic_cast<PlacesWindow*>(modal)) {
                for (QLabel* label : places->findChildren<QLabel*>()) {
                    // The window may be seen again before the key closing it arrives.
                    if (placesSeen == 0 &&
                        label->objectName().startsWith(QStringLiteral("place"))) {
                        placeLines.push_back(label->text());
                    }
                }
                ++placesSeen;
                QTest::keyClick(places, Qt::Key_Escape);
            } else if (auto* box = dynamic_cast<QMessageBox*>(modal)) {
                messages.push_back(box->text());
                box->accept();
            }
        });
        closer.start();
    }

    // Opens the window with this choice kept in the settings, as a later start would.
    void OpenWith(const WhoPlays& choice) {
        StoreWhoPlays(choice);
        window = std::make_unique<QuickWindow>();
        window->ask = [](const QString&) { return true; };
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    static WhoPlays People(std::initializer_list<std::pair<PlayerColour, const char*>> people) {
        WhoPlays choice = StoredWhoPlays(ComputerLevel::Normal);
        for (const auto& [colour, name] : people) {
            choice.seats[static_cast<std::size_t>(colour)].person = true;
            choice.seats[static_cast<std::size_t>(colour)].name = QString::fromUtf8(name);
        }
        return choice;
    }

    // A press in the colour's corner of the unturned board.
    void PressCorner(PlayerColour colour) {
        const int x = colour == Red || colour == Blue ? 400 : 100;
        const int y = colour == Green || colour == Blue ? 400 : 100;
        QTest::mouseClick(&window->Image(), Qt::LeftButton, {}, BoardToWidget(QPointF(x, y)));
    }

    QPoint BoardToWidget(QPointF point) const {
        return (point * window->Image().Scale()).toPoint();
    }

    // A mouse press on the middle of the pawn's sprite.
    void PressPawn(PlayerColour colour, std::int32_t number) {
        const SpriteLayer* sprite =
            window->BoardView().Sprite(window->game().tools.Pawn(colour, number).sprite);
        ASSERT_NE(sprite, nullptr);
        const QPointF middle((sprite->left + sprite->right) / 2.0,
                             (sprite->top + sprite->bottom) / 2.0);
        QTest::mouseClick(&window->Image(), Qt::LeftButton, {}, BoardToWidget(middle));
    }

    void Key(Qt::Key key) { QTest::keyClick(&window->Image(), key); }

    // Plays by Space for whoever is to act until `done` holds; false when it never does.
    bool SpaceUntil(const std::function<bool()>& done) {
        for (int press = 0; press < 5000 && !done(); ++press) {
            if (window->game().GameOver) {
                return false;
            }
            Key(Qt::Key_Space);
        }
        return done();
    }

    std::string Status() const { return window->StatusText(); }

    QTimer closer;
    std::vector<QString> placeLines;
    int placesSeen = 0;
    std::vector<QString> messages;
    std::unique_ptr<QuickWindow> window;
};

TEST_F(SeveralPeopleTest, TheChoiceIsMadeByKeysAndKeptInTheSettings) {
    OpenWith(StoredWhoPlays(ComputerLevel::Normal));
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto* dialog = dynamic_cast<WhoPlaysDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        // A step that goes wrong fails the test without leaving the dialog open.
        QTimer::singleShot(30000, dialog, &QDialog::reject);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        // Nobody chosen yet: red is offered as the one person, its row's choice focused.
        QWidget* focused = dialog->focusWidget();
        ASSERT_NE(focused, nullptr);
        ASSERT_EQ(focused->objectName(), QStringLiteral("who1"));
        QTest::keyClick(focused, Qt::Key_Tab);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_A, Qt::ControlModifier);
        TypeText(dialog->focusWidget(), QStringLiteral("Мария"));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        // Yellow stays the computer's; green becomes a person.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(dialog->focusWidget()->objectName(), QStringLiteral("who3"));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Up);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_A, Qt::ControlModifier);
        TypeText(dialog->focusWidget(), QStringLiteral("Иван"));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        // Blue's level: the easy one.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(dialog->focusWidget()->objectName(), QStringLiteral("level4"));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Home);
        // On to "Добре", which a key presses.
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(dialog->focusWidget()->property("text").toString(), QStringLiteral("Добре"));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Space);
    });
    window->MenuItem("miWhoPlays")->trigger();
    ASSERT_TRUE(seen);
    const WhoPlays kept = StoredWhoPlays(ComputerLevel::Normal);
    EXPECT_EQ(kept.People(), ColourBit(Red) | ColourBit(Green));
    EXPECT_EQ(kept.seats[Red].name, QStringLiteral("Мария"));
    EXPECT_EQ(kept.seats[Green].name, QStringLiteral("Иван"));
    EXPECT_EQ(kept.seats[Yellow].name, QStringLiteral("Жълт"));
    EXPECT_EQ(kept.seats[Blue].level, ComputerLevel::Easy);
    EXPECT_EQ(window->game().PeopleChoice(), kept.People());
    EXPECT_EQ(window->game().PersonName(Red), "Мария");
}

TEST_F(SeveralPeopleTest, NobodyChosenLeavesTheDialogWithoutItsOkButton) {
    WhoPlaysDialog dialog(People({{Blue, "Ана"}}), NoColour);
    auto* blue = dialog.findChild<QComboBox*>(QStringLiteral("who4"));
    auto* note = dialog.findChild<QLabel*>(QStringLiteral("whoPlaysNote"));
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("Сам човек си избира цвета на дъската."));
    blue->setCurrentIndex(1);
    EXPECT_EQ(note->text(), QStringLiteral("Поне един цвят трябва да играе човек."));
    bool okEnabled = true;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Добре")) {
            okEnabled = button->isEnabled();
        }
    }
    EXPECT_FALSE(okEnabled);
    // A name left blank is the colour's own.
    blue->setCurrentIndex(0);
    dialog.findChild<QLineEdit*>(QStringLiteral("name4"))->clear();
    EXPECT_EQ(dialog.Choice().seats[Blue].name, QStringLiteral("Син"));
}

TEST_F(SeveralPeopleTest, TwoPeopleAndTwoComputersPlayAWholeGameEachOnlyAtTheirTurn) {
    OpenWith(People({{Red, "Мария"}, {Green, "Иван"}}));
    Game& game = window->game();
    // A computer's corner starts nothing; green's makes Иван the first person.
    PressCorner(Blue);
    EXPECT_EQ(game.ColourToMove, NoColour);
    PressCorner(Green);
    ASSERT_EQ(game.HumanColour, Green);
    std::map<PlayerColour, int> presses;
    int otherPresses = 0;
    QElapsedTimer clock;
    clock.start();
    for (int step = 0; step < 20000 && !game.GameOver && clock.elapsed() < 180000; ++step) {
        const PlayerColour colour = game.ColourToMove;
        ASSERT_TRUE(colour == Red || colour == Green) << "the window waits for colour " << colour;
        const std::string name = colour == Red ? "Мария" : "Иван";
        if (game.TurnPhase == 0) {
            ASSERT_EQ(Status(), name + ", хвърляй!");
            // Иван throws with the mouse, Мария with the keys.
            if (colour == Green) {
                QTest::mouseClick(&window->Image(), Qt::LeftButton, {}, BoardToWidget({275, 275}));
            } else {
                Key(Qt::Key_Space);
            }
            continue;
        }
        ASSERT_EQ(Status(), name + ", мести!");
        const std::int32_t pawn = ChooseComputerPawn(game.tools, colour, game.DieValue);
        ASSERT_TRUE(game.MayPick(pawn));
        // The other person's pawns, pressed in their yard, take no press now.
        const PlayerColour other = colour == Red ? Green : Red;
        for (std::int32_t number = 1; number <= 4; ++number) {
            if (game.tools.Pawn(other, number).state == Yard) {
                const auto before = game.tools.Pawns;
                PressPawn(other, number);
                ASSERT_EQ(game.tools.Pawns, before);
                ASSERT_EQ(game.ColourToMove, colour);
                ++otherPresses;
                break;
            }
        }
        if (colour == Green) {
            PressPawn(Green, pawn);
        } else {
            Key(static_cast<Qt::Key>(Qt::Key_0 + pawn));
        }
        ++presses[colour];
    }
    ASSERT_TRUE(game.GameOver);
    EXPECT_GT(presses[Red], 0);
    EXPECT_GT(presses[Green], 0);
    EXPECT_GT(otherPresses, 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !placeLines.empty(); }, 60000));
    int named = 0;
    for (const QString& line : placeLines) {
        named +=
            line.contains(QStringLiteral(" — Мария")) || line.contains(QStringLiteral(" — Иван"));
    }
    EXPECT_EQ(named, 2);
}

TEST_F(SeveralPeopleTest, UndoAfterTheSecondPersonsThrowTakesBackThatThrow) {
    OpenWith(People({{Red, "Мария"}, {Green, "Иван"}}));
    Game& game = window->game();
    PressCorner(Green);
    // Red, the second person, throws and moves; green's turn comes straight after it.
    std::vector<PawnRecord> afterThrow;
    std::int32_t die = 0;
    bool greenNext = false;
    for (int turn = 0; turn < 200 && !greenNext; ++turn) {
        ASSERT_TRUE(
            SpaceUntil([&game] { return game.ColourToMove == Red && game.TurnPhase == 1; }));
        const GameSnapshot redThrow = game.UndoSnapshot;
        afterThrow.assign(game.tools.Pawns.begin(), game.tools.Pawns.end());
        die = game.DieValue;
        Key(static_cast<Qt::Key>(Qt::Key_0 + ChooseComputerPawn(game.tools, Red, die)));
        greenNext =
            game.ColourToMove == Green && game.TurnPhase == 0 && game.UndoSnapshot == redThrow;
    }
    ASSERT_TRUE(greenNext);
    // Green's undo takes back red's latest throw.
    QTest::keyClick(window.get(), Qt::Key_F9);
    EXPECT_EQ(game.ColourToMove, Red);
    EXPECT_EQ(game.TurnPhase, 1);
    EXPECT_EQ(game.DieValue, die);
    for (std::size_t index = 0; index < afterThrow.size(); ++index) {
        EXPECT_EQ(game.tools.Pawns[index].state, afterThrow[index].state) << index;
        EXPECT_EQ(game.tools.Pawns[index].square, afterThrow[index].square) << index;
    }
    EXPECT_EQ(Status(), "Мария, мести!");
    EXPECT_EQ(game.BoardRotation, BoardRotationFor(Green));
}

TEST_F(SeveralPeopleTest, AThreePersonGameSavedLoadsIntoTheSameSeatsAndAnOlderFileAsOnePerson) {
    const std::string saved = (QDir::tempPath() + QStringLiteral("/three.pgd")).toStdString();
    const std::string older = (QDir::tempPath() + QStringLiteral("/older.pgd")).toStdString();
    OpenWith(People({{Red, "Мария"}, {Yellow, "Петър"}, {Blue, "Ана"}}));
    Game& game = window->game();
    PressCorner(Blue);
    ASSERT_TRUE(SpaceUntil([&game] { return game.ColourToMove == Yellow && game.TurnPhase == 0; }));
    window->Files().chooseSaveFile = [&saved] { return saved; };
    window->MenuItem("miSave")->trigger();
    ASSERT_TRUE(QFile::exists(QString::fromStdString(saved)));
    const GameSnapshot record = game.CurrentSnapshot;
    // No game is kept by the close: the next start begins at the colour choice.
    game.ResetGame(false);

    // A later start with another choice in the settings loads the same seats.
    window.reset();
    OpenWith(People({{Green, "Иван"}, {Red, "Мария"}}));
    window->Files().chooseLoadFile = [&saved] { return saved; };
    window->MenuItem("miLoad")->trigger();
    Game& loaded = window->game();
    EXPECT_EQ(loaded.People, ColourBit(Red) | ColourBit(Yellow) | ColourBit(Blue));
    EXPECT_EQ(loaded.HumanColour, Blue);
    EXPECT_EQ(loaded.ColourToMove, Yellow);
    EXPECT_EQ(loaded.BoardRotation, BoardRotationFor(Blue));
    // The record of the prompt is the one saved, but for the date it was taken.
    GameSnapshot prompt = loaded.CurrentSnapshot;
    prompt.SetDateTime(record.DateTime());
    EXPECT_EQ(prompt, record);
    EXPECT_EQ(Status(), "Петър, хвърляй!");
    EXPECT_TRUE(messages.empty());

    // A record of one person, as every earlier version writes it, loads as a game of one.
    GameSnapshot single = record;
    single.bytes[GameSnapshot::PeopleOffset] = 0;
    QFile file(QString::fromStdString(older));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(single.bytes.data()), GameSnapshot::Size);
    file.close();
    window->Files().chooseLoadFile = [&older] { return older; };
    window->MenuItem("miLoad")->trigger();
    EXPECT_EQ(loaded.People, 0);
    EXPECT_EQ(loaded.ColourToMove, Blue);
    EXPECT_EQ(Status(), "Хвърляй!");

    // The byte out of its bounds is refused like any other broken field.
    single.bytes[GameSnapshot::PeopleOffset] = 0x80 | 0x0D;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(single.bytes.data()), GameSnapshot::Size);
    file.close();
    window->MenuItem("miLoad")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.empty(); }, 30000));
    EXPECT_EQ(messages.back(), QStringLiteral("Не мога да разбера какъв е този файл!"));
    EXPECT_EQ(loaded.People, 0);
    QFile::remove(QString::fromStdString(saved));
    QFile::remove(QString::fromStdString(older));
}

TEST_F(SeveralPeopleTest, TheBossKeyKeepsThePeopleAndWhoseTurnItIsForTheNextStart) {
    OpenWith(People({{Red, "Мария"}, {Green, "Иван"}}));
    PressCorner(Green);
    // Red, the second person, has thrown; its move is due when the boss key comes.
    ASSERT_TRUE(SpaceUntil(
        [this] { return window->game().ColourToMove == Red && window->game().TurnPhase == 1; }));
    const auto pawns = window->game().tools.Pawns;
    const std::int32_t die = window->game().DieValue;
    const QString autosave = QString::fromStdString(window->Files().AutosavePath());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(window->game().Closing);
    ASSERT_TRUE(QFile::exists(autosave));
    window.reset();

    // The next start, whatever the settings now choose, takes up the same seats.
    OpenWith(People({{Blue, "Ана"}}));
    Game& game = window->game();
    ASSERT_TRUE(QTest::qWaitFor([&game] { return game.ColourToMove != NoColour; }, 60000));
    EXPECT_EQ(game.People, ColourBit(Red) | ColourBit(Green));
    EXPECT_EQ(game.HumanColour, Green);
    EXPECT_EQ(game.ColourToMove, Red);
    EXPECT_EQ(game.TurnPhase, 1);
    EXPECT_EQ(game.DieValue, die);
    EXPECT_EQ(game.BoardRotation, BoardRotationFor(Green));
    for (std::size_t index = 0; index < pawns.size(); ++index) {
        EXPECT_EQ(game.tools.Pawns[index].square, pawns[index].square) << index;
    }
    // The names come from the settings, which still hold red's.
    EXPECT_EQ(Status(), "Мария, мести!");
}

} // namespace
} // namespace pulograd::testing

/*
 * Checks that the dice window and the line at the board's foot follow a game's throws and give a
 * verdict once the secret is out. The throws are rigged beforehand, so the listed text, the saved
 * file and the end of the game can be compared exactly. Widgets are found by object name, and what
 * they show is read back as text.
 */
#include "app/diceline.h"
#include "app/dicewindow.h"
#include "tests/support/gamefixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>

namespace pulograd::testing {
namespace {

class DiceWindowTest : public GameFixture {
  protected:
    DiceWindow window{game};

    // The name must belong to a text edit or a label: the edit is tried first, and the label is
    // then used without a check.
    QString Text(const char* name) const {
        if (const auto* edit = window.findChild<QPlainTextEdit*>(QString::fromLatin1(name))) {
            return edit->toPlainText();
        }
        return window.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
};

TEST_F(DiceWindowTest, ItFollowsTheThrowsAndAtTheEndTellsThatEveryOneFollowsFromTheSecret) {
    window.show();
    PickColour(Green, 2);
    RigThrows({3, 2});
    game.ImageClick();
    // Green's useless three, then red's two: both listed as they fall, no secret yet.
    EXPECT_EQ(Text("throws"), QStringLiteral("  1. Зелен   3\n  2. Червен  2"));
    EXPECT_EQ(Text("verdict"), QString());
    EXPECT_EQ(window.Record().find("seed "), std::string::npos);
    EXPECT_TRUE(window.findChild<QPushButton*>(QStringLiteral("revealButton"))->isEnabled());

    game.RevealDice();
    EXPECT_EQ(Text("verdict"), QStringLiteral("Всички 2 хвърляния следват от ключа."));
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("revealButton"))->isEnabled());

    // Saved, it is what pulograd-dice checks.
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("zarove.txt"));
    // Supplies the path, so that the click on the save button writes into the temporary folder.
    window.chooseFile = [&] { return path; };
    window.findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
    std::ifstream saved(path.toStdString());
    const std::string text((std::istreambuf_iterator<char>(saved)), {});
    // Each throw line holds the colour and then the face: Green's three is "throw 3 3" and red's
    // two is "throw 1 2".
    EXPECT_EQ(text, "commit " + FingerprintOf(keys, keys.seed) + "\nthrow 3 3\nthrow 1 2\nseed " +
                        HexOf(keys.seed) + "\n");
}

TEST_F(DiceWindowTest, TheBoardsFootShowsTheFingerprintBeforeTheFirstThrowAndTheVerdictAtTheEnd) {
    QWidget board;
    board.resize(550, 550);
    DiceLine line(game, &board);
    EXPECT_TRUE(line.isHidden());
    RigThrows({1});
    PickColour(Green, 2);
    const std::string fingerprint = game.Dice.Fingerprint();
    // Only the first 16 characters of the fingerprint are shown.
    EXPECT_EQ(
        line.text(),
        QStringLiteral("Заровете: %1…").arg(QString::fromStdString(fingerprint.substr(0, 16))));
    EXPECT_FALSE(line.isHidden());
    // On a board 550 high, the line's lower edge must lie within the last 10 pixels or below.
    EXPECT_GE(line.y() + line.height(), 540);
    // Green's last pawn one square from home: the throw of 1 ends the game.
    for (std::int32_t number = 1; number <= 3; ++number) {
        Put(Green, number, Home, number + 1);
    }
    Put(Green, 4, HomeRow, 5);
    // The click throws the rigged 1 first; pressing pawn 4 then plays it.
    game.ImageClick();
    game.PawnMouseDown(4, true);
    ASSERT_TRUE(game.GameOver);
    // RevealDice is not called here: the end of the game alone brings the verdict, and a single
    // throw has its own wording without a number.
    EXPECT_EQ(line.text(), QStringLiteral("Единственото хвърляне следва от ключа."));
}

} // namespace
} // namespace pulograd::testing

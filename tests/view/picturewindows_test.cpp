/*
 * Sends real presses and keys to the splash and game-over windows and checks which close them and
 * which also end the program. A table of inputs holds the expected outcome for both windows, and a
 * shared template runs it against either one, with a fresh window for each input. Further tests
 * cover the splash's own three-second end, the titles and the placing in the middle of the screen.
 */
#include "view/tfrmgameover.h"
#include "view/tfrmsplash.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace pulograd::testing {
namespace {

// The windows take their size from this: the tests expect 400 by 400 for the splash and 402 by 402
// for the game-over window.
QImage Picture() {
    QImage picture(400, 400, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkGreen);
    return picture;
}

// One press or key, and what it does to each window: whether it closes it and whether it ends
// the program.
struct InputCase {
    const char* what;
    std::function<void(QWidget&)> input;
    bool closesSplash;
    bool closesGameOver;
    bool endsProgram;
};

// In each row that ends the program, both windows close as well.
const std::vector<InputCase>& Inputs() {
    static const std::vector<InputCase> inputs = {
        {"left press", [](QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton); }, false, true,
         false},
        {"a key", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_A); }, false, true, false},
        {"Enter", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Return); }, false, true, false},
        {"Space", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Space); }, false, true, false},
        {"Esc", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }, true, true, true},
        {"middle press", [](QWidget& w) { QTest::mouseClick(&w, Qt::MiddleButton); }, false, true,
         false},
        {"right press", [](QWidget& w) { QTest::mouseClick(&w, Qt::RightButton); }, true, true,
         true},
    };
    return inputs;
}

// `closes` points at the column of the table that belongs to this window, so one loop serves both.
template <typename Window>
void CheckInputs(QSize size, bool InputCase::*closes) {
    for (const InputCase& c : Inputs()) {
        Window window(Picture(), nullptr);
        window.show();
        // Input is sent once the window is really on screen; the visibility check below would mean
        // nothing for a window not yet shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.size(), size);
        c.input(window);
        EXPECT_EQ(window.isVisible(), !(c.*closes)) << c.what;
        EXPECT_EQ(window.EndProgram(), c.endsProgram) << c.what;
    }
}

TEST(SplashTest, OnlyEscOrTheRightButtonEndTheProgramAndNothingElseClosesIt) {
    CheckInputs<TfrmSplash>(QSize(400, 400), &InputCase::closesSplash);
}

TEST(SplashTest, ClosesByItselfAfterThreeSeconds) {
    EXPECT_EQ(TfrmSplash::ShowMilliseconds, 3000);
    TfrmSplash splash(Picture());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(splash.exec(), QDialog::Accepted);
    // Ten milliseconds are allowed for a timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), 2990);
    // Running out of time closes the splash but lets the program go on.
    EXPECT_FALSE(splash.EndProgram());
}

TEST(GameOverTest, AnyKeyOrPressClosesEscOrRightPressEndsTheProgram) {
    CheckInputs<TfrmGameOver>(QSize(402, 402), &InputCase::closesGameOver);
}

TEST(PictureWindowTest, BothWindowsCarryTheMainWindowsTitle) {
    TfrmSplash splash(Picture());
    TfrmGameOver gameOver(Picture(), nullptr);
    for (QWidget* window : {static_cast<QWidget*>(&splash), static_cast<QWidget*>(&gameOver)}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(window->windowTitle(), "Пулоград!");
        // The title the task bar is given, not only the widget's.
        EXPECT_EQ(window->windowHandle()->title(), "Пулоград!");
    }
}

TEST(PictureWindowTest, BothWindowsStandInTheMiddleOfTheScreenBeforeTheyAreShown) {
    // Placed only once shown, a window's first paint would land elsewhere and jump.
    TfrmSplash splash(Picture());
    TfrmGameOver gameOver(Picture(), nullptr);
    for (QWidget* window : {static_cast<QWidget*>(&splash), static_cast<QWidget*>(&gameOver)}) {
        const QPoint middle = window->screen()->availableGeometry().center();
        // The centre of an even-sized window falls between two pixels and is rounded, so one pixel
        // along either axis is allowed.
        EXPECT_LE((window->geometry().center() - middle).manhattanLength(), 2);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Checked again, since showing the window must not move it.
        EXPECT_LE((window->geometry().center() - middle).manhattanLength(), 2);
    }
}

} // namespace
} // namespace pulograd::testing

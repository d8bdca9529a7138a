#include "view/tfrmgameover.h"
#include "view/tfrmsplash.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace pulograd::testing {
namespace {

QImage Picture() {
    QImage picture(400, 400, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkGreen);
    return picture;
}

TEST(SplashTest, OnlyEscOrTheRightButtonEndTheProgramAndNothingElseClosesIt) {
    struct Case {
        const char* what;
        std::function<void(QWidget&)> input;
        bool endsProgram;
    };
    const Case cases[] = {
        {"left press", [](QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton); }, false},
        {"a key", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_A); }, false},
        {"Enter", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Return); }, false},
        {"Esc", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }, true},
        {"right press", [](QWidget& w) { QTest::mouseClick(&w, Qt::RightButton); }, true},
    };
    for (const Case& c : cases) {
        TfrmSplash splash(Picture());
        splash.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
        EXPECT_EQ(splash.size(), QSize(400, 400));
        c.input(splash);
        EXPECT_EQ(splash.EndProgram(), c.endsProgram) << c.what;
        EXPECT_EQ(splash.isVisible(), !c.endsProgram) << c.what;
    }
}

TEST(SplashTest, ClosesByItselfAfterThreeSeconds) {
    EXPECT_EQ(TfrmSplash::ShowMilliseconds, 3000);
    TfrmSplash splash(Picture());
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(splash.exec(), QDialog::Accepted);
    EXPECT_GE(clock.elapsed(), 2990);
    EXPECT_FALSE(splash.EndProgram());
}

TEST(GameOverTest, AnyKeyOrLeftPressClosesEscOrRightPressEndsTheProgram) {
    struct Case {
        const char* what;
        std::function<void(QWidget&)> input;
        bool endsProgram;
    };
    const Case cases[] = {
        {"left press", [](QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton); }, false},
        {"a key", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_A); }, false},
        {"Space", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Space); }, false},
        {"Esc", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }, true},
        {"right press", [](QWidget& w) { QTest::mouseClick(&w, Qt::RightButton); }, true},
    };
    for (const Case& c : cases) {
        TfrmGameOver window(Picture(), nullptr);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.size(), QSize(402, 402));
        c.input(window);
        EXPECT_FALSE(window.isVisible()) << c.what;
        EXPECT_EQ(window.EndProgram(), c.endsProgram) << c.what;
    }
}

} // namespace
} // namespace pulograd::testing

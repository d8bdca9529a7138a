/*
 * Checks that the player's choices and the window's size and state survive from one window to the
 * next. Most tests change something in a first window, close it, let it be destroyed at the end of
 * its scope and then open a second, which can know of the change only through the settings file.
 * The last test puts a pipe and then an oversized file in that file's place and checks that the
 * program works without it.
 */
#include "app/keptsettings.h"
#include "app/tfrmmain.h"
#include "tests/app/quickwindow.h"
#include "tests/net/widgetinput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace pulograd::testing {
namespace {

std::unique_ptr<QuickWindow> Open() {
    auto window = std::make_unique<QuickWindow>();
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

// What the player chose comes back at the next start.
TEST(KeptChoicesTest, SoundsColoursLightAndSizeComeBackAtTheNextStart) {
    {
        const auto first = Open();
        EXPECT_FALSE(first->MenuItem("miSounds")->isChecked());
        first->MenuItem("miSounds")->trigger();
        first->MenuItem("mi3")->trigger();
        // The two presses change the board's light; the next window must show the same
        // masterAlpha, 235.
        QTest::keyClick(first.get(), Qt::Key_F2);
        QTest::keyClick(first.get(), Qt::Key_F2);
        // The menu bar takes its height from the window, so adding it leaves a board of 700 by
        // 700.
        first->resize(700, 700 + first->menuBar()->height());
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->Image().width() == 700; }, 60000));
        first->close();
    }
    const auto next = Open();
    EXPECT_TRUE(next->MenuItem("miSounds")->isChecked());
    EXPECT_TRUE(next->MenuItem("mi3")->isChecked());
    EXPECT_EQ(next->CheckedPlayerCount(), 3);
    EXPECT_EQ(next->BoardView().BoardLayer()->masterAlpha, 235u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return next->Image().width() == 700; }, 60000));
    EXPECT_EQ(next->Image().height(), 700);
    // The colours chosen are the ones the next game is played with.
    next->game().ImageMouseDown(false, 100, 400);
    EXPECT_EQ(next->game().PlayerCount, 3);
}

TEST(KeptChoicesTest, AMaximisedWindowStartsMaximisedAgain) {
    {
        const auto first = Open();
        first->showMaximized();
        // The window system may apply this later, and closing earlier would keep the old state.
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->isMaximized(); }, 60000));
        first->close();
    }
    const auto next = Open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return next->isMaximized(); }, 60000));
}

TEST(KeptChoicesTest, AWindowLeftOffEveryScreenComesBackOntoOne) {
    {
        const auto first = Open();
        first->move(20000, 20000);
        // Makes sure the window really went off the screens before its place is kept; otherwise
        // the test would prove nothing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return first->x() > 10000; }, 60000));
        first->close();
    }
    const auto next = Open();
    const QRect screen = next->screen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(next->frameGeometry()))
        << next->frameGeometry().x() << "," << next->frameGeometry().y();
}

// A window kept larger than the screen it opens on, as on a smaller or denser screen than the last
// run's, fits on it, its board whole and square.
TEST(KeptChoicesTest, AWindowLargerThanTheScreenIsMadeToFitIt) {
    {
        const auto first = Open();
        const QSize screen = first->screen()->availableGeometry().size();
        first->resize(screen.width() * 2, screen.height() * 2);
        // Waits for the board to outgrow the screen, so that the size kept is truly too large.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return first->Image().height() > screen.height(); }, 60000));
        first->close();
    }
    const auto next = Open();
    const QRect screen = next->screen()->availableGeometry();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.contains(next->geometry()); }, 60000))
        << next->geometry().x() << "," << next->geometry().y() << " " << next->geometry().width()
        << "x" << next->geometry().height();
    EXPECT_EQ(next->Image().width(), next->Image().height());
}

// A pipe in place of the settings file would hang the start when read; a huge file would be
// read whole. Neither is read nor written over.
TEST(KeptChoicesTest, APipeOrAHugeFileInPlaceOfTheSettingsIsLeftAlone) {
    const QString path = UserSettingsPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Removes whatever stands at the path on every way out, a failed ASSERT included, so that
    // later tests do not meet the pipe or the huge file.
    const auto removeIt = qScopeGuard([&path] { QFile::remove(path); });
    // mkfifo fails if the path already exists, so no settings file may be there at this point.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    {
        EXPECT_EQ(OpenUserSettings(), nullptr);
        const auto window = Open();
        EXPECT_FALSE(window->MenuItem("miSounds")->isChecked());
        // Both the change and the closing would normally be kept, and neither may wait on the
        // pipe.
        window->MenuItem("miSounds")->trigger();
        window->close();
    }
    ASSERT_TRUE(QFile::remove(path));

    const QByteArray huge(100 * 1024, 'x');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // These two lines are 9 and 8 bytes, the 17 counted below. They turn sounds on, so reading
        // false back shows that the file was not used.
        file.write("[sounds]\non=true\n");
        file.write(huge);
    }
    EXPECT_EQ(OpenUserSettings(), nullptr);
    EXPECT_FALSE(KeptSetting(setting::Sounds, false).toBool());
    KeepSetting(setting::Sounds, false);
    // The size is still 17 + 102400 bytes, so KeepSetting has not rewritten the file.
    EXPECT_EQ(QFileInfo(path).size(), 17 + huge.size());
}

} // namespace
} // namespace pulograd::testing

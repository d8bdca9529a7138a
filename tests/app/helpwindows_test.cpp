// The windows that explain the program: "Правила" from "Помагач" and the About window from the
// "Лично" menu's heading.

#include "app/aboutlinks.h"
#include "app/tfrmmain.h"
#include "tests/app/quickwindow.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace pulograd::testing {
namespace {

// Works on a real main window. Waiting until it is exposed lets the tests rely on visibility and
// on the screen's pixel ratio.
class HelpWindowsTest : public ::testing::Test {
  protected:
    QuickWindow window;

    HelpWindowsTest() {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The window the menu item opens, found by its name among the main window's own.
    QDialog* Open(const char* item, const char* windowName) {
        // A missing menu item is reported by name and gives null, which the caller's ASSERT then
        // stops on. Null also comes back when the item opens no window of the given name.
        QAction* action = window.MenuItem(item);
        EXPECT_NE(action, nullptr) << item;
        if (!action) {
            return nullptr;
        }
        action->trigger();
        return window.findChild<QDialog*>(QString::fromLatin1(windowName));
    }

    // Ends each label with a line break, so a phrase cannot be matched across the end of one label
    // and the start of the next.
    static QString AllText(const QWidget& widget) {
        QString text;
        for (const QLabel* label : widget.findChildren<QLabel*>()) {
            text += label->text() + '\n';
        }
        return text;
    }
};

// The page is not modal, so triggering the item returns while the page is still open and the test
// can go on using the game.
TEST_F(HelpWindowsTest, TheRulesOpenFromTheHelperMenuAndDoNotHoldUpTheGame) {
    QDialog* rules = Open("miRules", "frmRules");
    ASSERT_NE(rules, nullptr);
    EXPECT_TRUE(rules->isVisible());
    EXPECT_FALSE(rules->isModal());
    EXPECT_EQ(rules->windowTitle(), "Правила");
    // A second request shows the same page again rather than another one.
    Open("miRules", "frmRules");
    EXPECT_EQ(window.findChildren<QDialog*>(QStringLiteral("frmRules")).size(), 1);
    // The game can still be played while the page is open.
    window.game().ImageMouseDown(false, 100, 400);
    EXPECT_NE(window.game().HumanColour, NoColour);
}

TEST_F(HelpWindowsTest, TheRulesAreIllustratedWithTheGamesOwnPictures) {
    QDialog* rules = Open("miRules", "frmRules");
    ASSERT_NE(rules, nullptr);
    int pictures = 0;
    for (const QLabel* label : rules->findChildren<QLabel*>()) {
        const QPixmap picture = label->pixmap();
        // Labels that only hold text give a null pixmap and are skipped.
        if (picture.isNull()) {
            continue;
        }
        ++pictures;
        // Drawn for the screen the page is on, and not left blank.
        EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), std::max(1.0, rules->devicePixelRatioF()));
        const QImage image = picture.toImage();
        int drawn = 0;
        // Looks at every second pixel in both directions, about a quarter of the picture, and
        // counts those that are not fully transparent.
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                drawn += qAlpha(image.pixel(x, y)) > 0;
            }
        }
        // More than a twentieth of the sampled pixels must be drawn. A picture of 200 by 100 gives
        // 5000 samples, and the limit is 20000 / 4 / 20 = 250.
        EXPECT_GT(drawn, image.width() * image.height() / 4 / 20) << "picture " << pictures;
    }
    EXPECT_GE(pictures, 5);
    const QString text = AllText(*rules);
    // Fragments of the main rules, enough to notice one being dropped without fixing the whole
    // wording.
    for (const char* rule :
         {"шестица", "двора", "56 полета", "пет полета", "всички други цветове"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(rule))) << rule;
    }
}

// Every key the menu offers is on the page, so the page cannot fall behind the menu.
TEST_F(HelpWindowsTest, TheRulesNameEveryKeyOfTheMenuAndTheBossKey) {
    QDialog* rules = Open("miRules", "frmRules");
    ASSERT_NE(rules, nullptr);
    const QLabel* keys = rules->findChild<QLabel*>(QStringLiteral("lKeys"));
    ASSERT_NE(keys, nullptr);
    int shortcuts = 0;
    // Takes the keys from the window's actions rather than from a list here, so a newly added
    // shortcut is checked without touching the test.
    for (const QAction* action : window.findChildren<QAction*>()) {
        if (action->shortcut().isEmpty()) {
            continue;
        }
        ++shortcuts;
        const QString key = action->shortcut().toString(QKeySequence::PortableText);
        // The bold tags mark off the whole key, so F1 is not found inside F10.
        EXPECT_TRUE(keys->text().contains(QStringLiteral("<b>%1</b>").arg(key)))
            << key.toStdString();
        // The action's own text must stand beside its key, except for the miLight items, whose
        // texts need not appear word for word.
        EXPECT_TRUE(keys->text().contains(action->text()) ||
                    action->objectName().startsWith(QStringLiteral("miLight")))
            << action->text().toStdString();
    }
    // Guards against the loop passing because it found no shortcuts at all.
    EXPECT_GE(shortcuts, 5);
    // These are checked by hand, among them a mouse button, which cannot appear as a shortcut of
    // an action.
    for (const char* key : {"Esc", "Интервал", "десен бутон"}) {
        EXPECT_TRUE(keys->text().contains(QString::fromUtf8(key))) << key;
    }
}

TEST_F(HelpWindowsTest, TheAboutHeadingShowsNameVersionLicenceAndLinks) {
    QDialog* about = Open("miAbout", "frmAbout");
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    const QLabel* version = about->findChild<QLabel*>(QStringLiteral("lVersion"));
    ASSERT_NE(version, nullptr);
    // The pattern is anchored at both ends: the label holds the word and three numbers parted by
    // dots, and nothing more.
    EXPECT_TRUE(
        version->text().contains(QRegularExpression(QStringLiteral("^Версия \\d+\\.\\d+\\.\\d+$"))))
        << version->text().toStdString();
    const QLabel* licence = about->findChild<QLabel*>(QStringLiteral("lLicence"));
    ASSERT_NE(licence, nullptr);
    EXPECT_TRUE(licence->text().contains("GNU General Public License"));
    EXPECT_TRUE(licence->text().contains("версия 3"));
    const QLabel* links = about->findChild<QLabel*>(QStringLiteral("lLinks"));
    ASSERT_NE(links, nullptr);
    // With this set the label hands a clicked link to the system itself; otherwise it would only
    // emit a signal.
    EXPECT_TRUE(links->openExternalLinks());
    // The addresses come from the program's own constants, so changing one there does not break
    // the test.
    for (const QString& address :
         {QString::fromUtf8(AboutWebSite), QString::fromUtf8(AboutBugTracker),
          QStringLiteral("mailto:") + QString::fromUtf8(AboutContacts[0].mailAddress),
          QStringLiteral("mailto:") + QString::fromUtf8(AboutContacts[1].mailAddress)}) {
        // Matches the whole href attribute, so an address shown as plain text but not linked
        // fails.
        EXPECT_TRUE(links->text().contains(QStringLiteral("href=\"%1\"").arg(address)))
            << address.toStdString();
    }
    const QLabel* name = about->findChild<QLabel*>(QStringLiteral("lName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "Пулоград");
}

} // namespace
} // namespace pulograd::testing

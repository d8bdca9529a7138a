/*
 * Drives the house-rules dialog and the setting behind it with real windows and settings. One test
 * clicks the dialog's own boxes; the others open it from a QuickWindow's menu, follow the accepted
 * rules into the game and into a second window, or write raw values under the settings key and
 * read them back through StoredHouseRules. The menu tests share that one key, so the fixture
 * removes it before and after each of them.
 */
#include "app/houserulesdialog.h"
#include "app/houserulessetting.h"
#include "tests/app/quickwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace pulograd::testing {
namespace {

HouseRules Of(std::initializer_list<HouseRule> switches) {
    HouseRules rules;
    for (const HouseRule rule : switches) {
        rules.Set(rule, true);
    }
    return rules;
}

QCheckBox* Box(QWidget& dialog, const char* code) {
    // A box's object name is its rule's code, such as "walls". The search gives null when no child
    // has that name, so callers that use the result at once depend on the code existing.
    return dialog.findChild<QCheckBox*>(QString::fromLatin1(code));
}

TEST(HouseRulesDialogTest, EverySwitchHasItsBoxAndExplanationAndThePlayersClicksAreTheRules) {
    // Starting from walls alone means exactly one box may be checked in the loop below.
    HouseRulesDialog dialog(Of({HouseRule::Walls}));
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    for (const HouseRuleText& text : HouseRuleTexts) {
        SCOPED_TRACE(text.code.data());
        QCheckBox* box = Box(dialog, text.code.data());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(), text.name);
        EXPECT_EQ(box->isChecked(), text.rule == HouseRule::Walls);
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
            return label->text().toStdString() == text.explanation;
        }));
    }
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Walls starts checked and the other two clear, so one click on each turns {Walls} into
    // {ThreeSixes, Quick}. A click that missed its box would leave another set.
    for (const char* code : {"walls", "three-sixes", "quick"}) {
        // A press on the box's own square, which a wide row leaves at its left end.
        QCheckBox* box = Box(dialog, code);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    EXPECT_EQ(dialog.Rules(), Of({HouseRule::ThreeSixes, HouseRule::Quick}));
}

class HouseRulesMenuTest : public ::testing::Test {
  protected:
    void SetUp() override { Settings().remove(Key); }
    void TearDown() override { Settings().remove(Key); }

    // Chooses "Правила на играта..." and, in the dialog it opens, does `act` and presses the
    // button given.
    static void Choose(QuickWindow& window, const std::function<void(QDialog&)>& act,
                       QDialogButtonBox::StandardButton button) {
        bool seen = false;
        // The dialog runs its own loop; it is looked for from there, as soon as it is visible.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = window.findChild<HouseRulesDialog*>();
            if (dialog == nullptr || !dialog->isVisible()) {
                return;
            }
            // Stopped before acting, so that a further tick cannot press the button a second time.
            poll.stop();
            seen = true;
            act(*dialog);
            dialog->findChild<QDialogButtonBox*>()->button(button)->click();
        });
        poll.start();
        // The trigger returns only once the dialog has closed, which is why the timer's handler
        // can hold references to these locals.
        window.MenuItem("miHouseRules")->trigger();
        // Without this a dialog that never opened would pass for one that was answered.
        EXPECT_TRUE(seen);
    }

    static inline const QString Key = QStringLiteral("game/houseRules");
    static QSettings Settings() {
        return QSettings(QSettings::UserScope, QStringLiteral("Pulograd"),
                         QStringLiteral("Pulograd"));
    }
};

TEST_F(HouseRulesMenuTest, TheRulesChosenHoldForTheNextGameAndAreKeptForTheNextWindow) {
    {
        QuickWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(window.game().ChosenHouseRules().Classic());
        Choose(
            window,
            [](QDialog& dialog) {
                Box(dialog, "walls")->setChecked(true);
                Box(dialog, "home-bonus")->setChecked(true);
            },
            QDialogButtonBox::Ok);
        EXPECT_EQ(window.game().ChosenHouseRules(), Of({HouseRule::Walls, HouseRule::HomeBonus}));
        window.game().ImageMouseDown(false, 100, 400);
        EXPECT_EQ(window.game().tools.Rules, Of({HouseRule::Walls, HouseRule::HomeBonus}));
    }
    // The first window is gone by now, so its rules can reach this one only through the settings.
    QuickWindow next;
    EXPECT_EQ(next.game().ChosenHouseRules(), Of({HouseRule::Walls, HouseRule::HomeBonus}));
    // "Отказ" keeps what was chosen.
    Choose(
        next, [](QDialog& dialog) { Box(dialog, "walls")->setChecked(false); },
        QDialogButtonBox::Cancel);
    EXPECT_EQ(next.game().ChosenHouseRules(), Of({HouseRule::Walls, HouseRule::HomeBonus}));
}

TEST_F(HouseRulesMenuTest, AStoredValueReadsAsItsRulesOrAsClassicWhenItIsNoRuleSet) {
    // One unknown code spoils the whole list: "walls,bogus" reads as classic, not as walls.
    for (const char* stored : {"walls,bogus", "", "63"}) {
        Settings().setValue(Key, QString::fromLatin1(stored));
        EXPECT_TRUE(StoredHouseRules().Classic()) << stored;
    }
    // A list written by hand without quotes reads as the same rules.
    Settings().setValue(Key, QStringList{QStringLiteral("walls"), QStringLiteral("quick")});
    EXPECT_EQ(StoredHouseRules(), Of({HouseRule::Walls, HouseRule::Quick}));
    StoreHouseRules(Of({HouseRule::SafeStart, HouseRule::Quick}));
    // The stored form is the rules' codes joined by commas, without spaces.
    EXPECT_EQ(Settings().value(Key).toString(), QStringLiteral("safe-start,quick"));
    EXPECT_EQ(StoredHouseRules(), Of({HouseRule::SafeStart, HouseRule::Quick}));
}

} // namespace
} // namespace pulograd::testing

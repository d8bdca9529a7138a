/*
 * Checks that texts belonging to Qt itself, looked up by context and source text, come out in
 * Bulgarian once the translation is installed, and that the default locale follows.
 */
#include "app/bulgarianqt.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace pulograd::testing {
namespace {

TEST(BulgarianQtTest, QtsOwnButtonsAndDialogTextsAreBulgarian) {
    ASSERT_TRUE(InstallBulgarianQt(*QCoreApplication::instance()));
    for (const auto& [context, text] :
         {std::pair{"QPlatformTheme", "Cancel"}, std::pair{"QFileDialog", "Look in:"},
          std::pair{"QFileDialog", "Open"}, std::pair{"QFileDialog", "Save As"},
          std::pair{"QAbstractFileIconProvider", "Folder"}}) {
        const QString translated = QCoreApplication::translate(context, text);
        // A missing translation returns the source text unchanged, so inequality catches it; the
        // Cyrillic check rules out another Latin-script language.
        EXPECT_NE(translated, QString::fromLatin1(text));
        EXPECT_TRUE(translated.contains(QRegularExpression("\\p{Cyrillic}"))) << text;
    }
    // The dates and sizes the file dialogs show follow the Bulgarian locale.
    EXPECT_EQ(QLocale().language(), QLocale::Bulgarian);
}

} // namespace
} // namespace pulograd::testing

/*
 * Runs a table of command lines through ReadCommandLine and compares the decision to start, the
 * exit code, the mistake flag and parts of the text with what each row expects. Every answer is
 * then stripped of the known Latin words to show that no other Latin letters remain.
 */
#include "app/bulgarianqt.h"
#include "app/commandline.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace pulograd::testing {
namespace {

TEST(CommandLineTest, HelpAndVersionAnswerInBulgarianAndEverythingElseIsAMistake) {
    ASSERT_TRUE(InstallBulgarianQt(*QCoreApplication::instance()));
    // Only the bare program name starts the game; help and version end with 0, while an unknown
    // option or a stray file name ends with 1 as a mistake.
    const struct {
        QStringList arguments;
        bool startGame;
        int exitCode;
        bool mistake;
        QStringList shows;
    } cases[] = {
        {{"pulograd"}, true, 0, false, {}},
        {{"/usr/bin/pulograd", "--version"}, false, 0, false, {"Пулоград ", "срещу компютъра"}},
        {{"pulograd", "-v"}, false, 0, false, {"Пулоград "}},
        {{"pulograd", "--help"}, false, 0, false, {"--help", "--version", "Пулоград — игра"}},
        {{"pulograd", "-h"}, false, 0, false, {"-h, --help", "-v, --version"}},
        {{"/usr/bin/pulograd", "--no-such"}, false, 1, true, {"no-such", "„pulograd --help“"}},
        {{"pulograd", "game.pgd"}, false, 1, true, {"„game.pgd“"}},
    };
    for (const auto& c : cases) {
        const QString what = c.arguments.join(' ');
        const CommandLineAnswer answer = ReadCommandLine(c.arguments);
        EXPECT_EQ(answer.startGame, c.startGame) << what.toStdString();
        EXPECT_EQ(answer.exitCode, c.exitCode) << what.toStdString();
        EXPECT_EQ(answer.mistake, c.mistake) << what.toStdString();
        for (const QString& part : c.shows) {
            EXPECT_TRUE(answer.text.contains(part))
                << what.toStdString() << " lacks " << part.toStdString() << " in\n"
                << answer.text.toStdString();
        }
        // Without the program's path, name and options no Latin letter is left: no English.
        QString rest = answer.text;
        // The order matters: full paths go before the bare name, or "/usr/bin/" would be left
        // over, and long options go before short ones, since removing "-h" first would turn
        // "--help" into "-elp".
        for (const QString& known :
             {QCoreApplication::arguments().front(), c.arguments.front(),
              QStringLiteral("pulograd"), QStringLiteral("--help"), QStringLiteral("--version"),
              QStringLiteral("no-such"), QStringLiteral("game.pgd"), QStringLiteral("-h"),
              QStringLiteral("-v")}) {
            rest.remove(known);
        }
        EXPECT_FALSE(rest.contains(QRegularExpression("[A-Za-z]"))) << answer.text.toStdString();
    }
    // The anchor requires the version line, with three numbers separated by dots, to open the
    // text.
    EXPECT_TRUE(ReadCommandLine({"pulograd", "--version"})
                    .text.contains(QRegularExpression("^Пулоград \\d+\\.\\d+\\.\\d+\\n")));
}

} // namespace
} // namespace pulograd::testing

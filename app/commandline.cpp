/*
 * Reads the arguments without printing or ending the program: each outcome comes back as an answer
 * for the caller to carry out. Mistake builds the failing ones, with exit code 1 and a hint at
 * --help under the reason.
 */
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace pulograd {

namespace {

const QString Summary = QStringLiteral("Игра с пулове и зар за един човек срещу компютъра.");

CommandLineAnswer Mistake(const QString& what, const QString& program) {
    return {false, 1, what + QStringLiteral("\nВижте „%1 --help“ за възможностите.\n").arg(program),
            true};
}

} // namespace

CommandLineAnswer ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Пулоград — игра с пулове и зар за един човек срещу компютъра."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Показва тази помощ и спира."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Показва версията на играта и спира."));
    parser.addOption(help);
    parser.addOption(version);
    // The hint shows the name the program was started by, without its folder: /usr/games/pulograd
    // becomes pulograd.
    const QString program =
        arguments.isEmpty() ? QStringLiteral("pulograd") : QFileInfo(arguments.front()).fileName();
    // parse() only reports an error, whereas process() would print it and exit by itself.
    if (!parser.parse(arguments)) {
        return Mistake(parser.errorText(), program);
    }
    // Help is tested first, so it wins over --version, and both win over a stray argument.
    if (parser.isSet(help)) {
        return {false, 0, parser.helpText(), false};
    }
    if (parser.isSet(version)) {
        return {false, 0,
                QStringLiteral("Пулоград %1\n%2\n").arg(QStringLiteral(PULOGRAD_VERSION), Summary),
                false};
    }
    if (!parser.positionalArguments().isEmpty()) {
        return Mistake(
            QStringLiteral("Неочакван аргумент: „%1“.").arg(parser.positionalArguments().front()),
            program);
    }
    // The default answer starts the game.
    return {};
}

} // namespace pulograd

#include "app/startup.h"

#include "app/aboutlinks.h"
#include "app/bulgarianqt.h"
#include "app/commandline.h"
#include "app/noscreenguard.h"
#include "app/tfrmmain.h"
#include "view/art/programart.h"
#include "view/programpictures.h"
#include "view/tfrmsplash.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace pulograd {

namespace {

// Calls back once the window has been shown and its first paint has gone out.
template <typename Window>
void WhenShown(Window& window, const std::function<void(Window&)>& callback) {
    if (!callback) {
        return;
    }
    QTimer::singleShot(0, &window, [&window, callback] { callback(window); });
}

int Answer(const CommandLineAnswer& answer) {
    std::fputs(answer.text.toLocal8Bit().constData(), answer.mistake ? stderr : stdout);
    return answer.exitCode;
}

// Help and the version are answered before any window opens, so they need no screen. Qt's own
// window options are still unknown here; they are left to the windowed application.
std::optional<int> AnswerWithoutScreen(int argc, char** argv) {
    if (argc <= 1) {
        return std::nullopt;
    }
    QCoreApplication application(argc, argv);
    InstallBulgarianQt(application);
    const CommandLineAnswer answer = ReadCommandLine(QCoreApplication::arguments());
    if (answer.startGame || answer.mistake) {
        return std::nullopt;
    }
    return Answer(answer);
}

} // namespace

int RunPulograd(int argc, char** argv, const StartupHooks& hooks) {
    if (const std::optional<int> answered = AnswerWithoutScreen(argc, argv)) {
        return *answered;
    }
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        arguments << QString::fromLocal8Bit(argv[index]);
    }
    auto guard = std::make_unique<NoScreenGuard>(arguments);
    QApplication application(argc, argv);
    guard.reset();
    QApplication::setApplicationName(QStringLiteral("Pulograd"));
    QApplication::setApplicationVersion(QStringLiteral(PULOGRAD_VERSION));
    // The desktop matches the running window to its entry and icon by this name.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(ApplicationId));
    InstallBulgarianQt(application);
    if (const CommandLineAnswer answer = ReadCommandLine(QApplication::arguments());
        !answer.startGame) {
        return Answer(answer);
    }
    // Only the title is drawn before the title window; the rest is drawn while it shows. All of
    // it is drawn for the screen's density.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double density = screen ? std::max(1.0, screen->devicePixelRatio()) : 1.0;
    ProgramPictures pictures;
    bool drawn = false;
    const auto draw = [&pictures, &drawn, density] {
        if (!drawn) {
            pictures = DrawProgramPictures(density);
            drawn = true;
        }
    };
    {
        TfrmSplash splash(art::TitlePicture(density));
        WhenShown(splash, hooks.splashShown);
        QTimer::singleShot(0, &splash, draw);
        splash.exec();
        if (splash.EndProgram()) {
            return 0;
        }
    }
    draw();
    QApplication::setWindowIcon(QPixmap::fromImage(pictures.icon));
    TfrmMain window(pictures);
    window.show();
    WhenShown(window, hooks.mainWindowShown);
    return QApplication::exec();
}

} // namespace pulograd

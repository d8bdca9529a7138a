#include "app/startup.h"

#include "app/bulgarianqt.h"
#include "app/tfrmmain.h"
#include "view/art/programart.h"
#include "view/programpictures.h"
#include "view/tfrmsplash.h"

#include <QApplication>
#include <QTimer>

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

} // namespace

int RunPulograd(int argc, char** argv, const StartupHooks& hooks) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pulograd"));
    InstallBulgarianQt(application);
    // Only the title is drawn before the title window; the rest is drawn while it shows.
    ProgramPictures pictures;
    bool drawn = false;
    const auto draw = [&pictures, &drawn] {
        if (!drawn) {
            pictures = DrawProgramPictures();
            drawn = true;
        }
    };
    {
        TfrmSplash splash(art::TitlePicture());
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

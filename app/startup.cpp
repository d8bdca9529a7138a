#include "app/startup.h"

#include "app/aboutlinks.h"
#include "app/builtintitle.h"
#include "app/bulgarianqt.h"
#include "app/commandline.h"
#include "app/filesizelimit.h"
#include "app/keptpicture.h"
#include "app/noscreenguard.h"
#include "app/playsettings.h"
#include "app/tfrmmain.h"
#include "view/art/programart.h"
#include "view/programpictures.h"
#include "view/tfrmsplash.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>

namespace pulograd {

namespace {

// Calls back in the first round of events after the window has been shown.
template <typename Window>
void WhenShown(Window& window, const std::function<void(Window&)>& callback) {
    if (!callback) {
        return;
    }
    QTimer::singleShot(0, &window, [&window, callback] { callback(window); });
}

// Calls back once, when the widget's first paint has been handled and sent to the screen: the
// call comes in the next round of events, after the paint's flush.
class AfterFirstPaint : public QObject {
  public:
    AfterFirstPaint(QWidget& widget, std::function<void()> callback)
        : QObject(&widget), callback_(std::move(callback)) {
        widget.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, callback_);
        }
        return false;
    }

  private:
    std::function<void()> callback_;
};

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
    IgnoreFileSizeLimitSignal();
    if (const std::optional<int> answered = AnswerWithoutScreen(argc, argv)) {
        return *answered;
    }
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        arguments << QString::fromLocal8Bit(argv[index]);
    }
    // On X the window's pixels go to the server through the connection rather than through
    // shared memory: a shared segment is made anew for every size a growing window passes
    // through, which holds a drag of the window's corner for longer than a frame. The setting is
    // read once, as the connection opens, and is not passed on to programs started from here.
    const bool transportChosenByUser = !qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM");
    if (!transportChosenByUser) {
        qputenv("QT_XCB_NO_MITSHM", "1");
    }
    auto guard = std::make_unique<NoScreenGuard>(arguments);
    QApplication application(argc, argv);
    guard.reset();
    if (!transportChosenByUser) {
        qunsetenv("QT_XCB_NO_MITSHM");
    }
    QApplication::setApplicationName(QStringLiteral("Pulograd"));
    QApplication::setApplicationVersion(QStringLiteral(PULOGRAD_VERSION));
    // The desktop matches the running window to its entry and icon by this name.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(ApplicationId));
    InstallBulgarianQt(application);
    if (const CommandLineAnswer answer = ReadCommandLine(QApplication::arguments());
        !answer.startGame) {
        return Answer(answer);
    }
    // Only the title is needed before the title window. The program carries it for the usual
    // densities; for any other it is drawn once and kept, and a later start reads it back. The
    // rest is drawn in a worker thread once the title is on the screen, while it shows. All of it
    // is drawn for the screen's density.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double density = screen ? std::max(1.0, screen->devicePixelRatio()) : 1.0;
    const KeptPicture keptTitle = KeptPicture::Title(density);
    std::optional<QImage> title = BuiltInTitle(density);
    if (!title) {
        title = keptTitle.Read(art::TitleSize);
    }
    const bool titleAtHand = title.has_value();
    if (!titleAtHand) {
        title = art::TitlePicture(density);
    }
    std::future<ProgramPictures> drawing;
    std::future<bool> keeping;
    {
        TfrmSplash splash(*title);
        new AfterFirstPaint(splash, [&] {
            drawing = std::async(std::launch::async, [density] {
                return DrawProgramPictures(density, StoredColourMarks());
            });
            if (!titleAtHand) {
                keeping = std::async(std::launch::async,
                                     [&keptTitle, &title] { return keptTitle.Keep(*title); });
            }
            if (hooks.splashShown) {
                hooks.splashShown(splash);
            }
        });
        splash.exec();
        if (splash.EndProgram()) {
            return 0;
        }
    }
    const ProgramPictures pictures = drawing.valid() ? drawing.get() : DrawProgramPictures(density);
    QApplication::setWindowIcon(QPixmap::fromImage(pictures.icon));
    TfrmMain window(pictures);
    window.show();
    WhenShown(window, hooks.mainWindowShown);
    return QApplication::exec();
}

} // namespace pulograd

// pulograd-screenshots OUTDIR: the software-centre entry's screenshots, made from the program's
// own main window under the offscreen platform at two device pixels to the pixel: start.png (the
// colour still to pick), game.png (a game under way, played from a fixed seed, so every run shows
// the same position) and rules.png (the "Правила" page). The game runs with a home, settings and
// temporary folder of its own, so the player's kept game and record are never touched.

#include "app/rulespage.h"
#include "app/tfrmmain.h"
#include "dice/qtdiekeys.h"
#include "game/moverules.h"
#include "view/programpictures.h"

#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using pulograd::Game;

// The main window with the game's pauses taken out, so the computer's turns run at once.
class QuickWindow : public pulograd::TfrmMain {
  public:
    explicit QuickWindow(const pulograd::ProgramPictures& pictures) : TfrmMain(pictures) {}
    void ProcessEventsFor(std::int32_t) override { ProcessEvents(); }
    void Sleep(std::int32_t) override {}
};

// Points HOME into a fresh folder under the temporary folder, before the toolkit reads it, and
// gives the folder's path; empty when it cannot be made.
std::string UseOwnHome() {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temporary && *temporary ? temporary : "/tmp") + "/pulograd-screenshots-XXXXXX";
    if (!mkdtemp(pattern.data()) || setenv("HOME", pattern.c_str(), 1) != 0) {
        return {};
    }
    return pattern;
}

// The XDG folders and TMPDIR, inside that home.
void PointFoldersIntoHome() {
    const std::string home = std::getenv("HOME");
    for (const auto& [variable, name] :
         {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_DATA_HOME", "data"},
          std::pair{"XDG_STATE_HOME", "state"}, std::pair{"XDG_CACHE_HOME", "cache"},
          std::pair{"XDG_RUNTIME_DIR", "runtime"}, std::pair{"TMPDIR", "tmp"}}) {
        const std::string path = home + "/" + name;
        QDir().mkpath(QString::fromStdString(path));
        QFile::setPermissions(QString::fromStdString(path), QFileDevice::ReadOwner |
                                                                QFileDevice::WriteOwner |
                                                                QFileDevice::ExeOwner);
        setenv(variable, path.c_str(), 1);
    }
}

// Plays the human's colour with the first pawn that may move, until the board is busy: several
// pawns of every colour out of their yards. The number of turns is bounded.
void PlayInto(Game& game) {
    constexpr int MostTurns = 400;
    const auto pawnsOut = [&game](int colour) {
        int out = 0;
        for (int number = 1; number <= 4; ++number) {
            out += game.tools.Pawn(colour, number).state != pulograd::Yard;
        }
        return out;
    };
    for (int turn = 0; turn < MostTurns && !game.GameOver; ++turn) {
        bool busy = true;
        for (int colour = 1; colour <= 4; ++colour) {
            busy = busy && pawnsOut(colour) >= 2;
        }
        if (busy && game.ColourToMove == game.HumanColour && game.TurnPhase == 0) {
            return;
        }
        if (game.TurnPhase == 0) {
            game.ImageClick();
        } else if (game.TurnPhase == 1) {
            // Only a pawn that may move is pressed, so no refused-press sign stands in the picture.
            for (int number = 1; number <= 4 && game.TurnPhase == 1; ++number) {
                if (pulograd::CanMove(game.tools, game.tools.Pawn(game.HumanColour, number),
                                      game.DieValue)) {
                    game.PawnMouseDown(number, true);
                }
            }
        }
    }
}

bool Save(QWidget& widget, const QDir& folder, const QString& name) {
    QApplication::processEvents();
    const QString path = folder.filePath(name);
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "pulograd-screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

int MakeScreenshots(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pulograd"));
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "pulograd-screenshots: cannot make %s\n", argv[1]);
        return 1;
    }
    const pulograd::ProgramPictures pictures =
        pulograd::DrawProgramPictures(QGuiApplication::primaryScreen()->devicePixelRatio());
    // The die's faces follow from a fixed seed, so every run plays the same game into the same
    // picture, and never on to its end, where the game-over windows would wait for a player.
    pulograd::QtDieKeys dieKeys(20270102);
    QuickWindow window(pictures);
    // The offscreen screen is smaller than a desktop's, and the program fits its window to the
    // screen: the pictures show the board at its own size all the same.
    window.resize(550, 550 + window.menuBar()->sizeHint().height());
    window.show();
    bool saved = Save(window, folder, QStringLiteral("start.png"));

    Game& game = window.game();
    game.PutSeed(20270102);
    game.SetDieKeys(dieKeys);
    // Green, in the bottom-left corner.
    game.ImageMouseDown(false, 100, 450);
    PlayInto(game);
    saved = Save(window, folder, QStringLiteral("game.png")) && saved;

    pulograd::RulesPage rules(&window);
    // Tall enough to show the whole page, the keys included.
    rules.resize(660, 790);
    rules.show();
    saved = Save(rules, folder, QStringLiteral("rules.png")) && saved;
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pulograd-screenshots OUTDIR\n");
        return 2;
    }
    const std::string home = UseOwnHome();
    if (home.empty()) {
        std::fprintf(stderr, "pulograd-screenshots: cannot make a folder of its own\n");
        return 1;
    }
    PointFoldersIntoHome();
    const int result = MakeScreenshots(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}

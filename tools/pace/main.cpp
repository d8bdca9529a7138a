// pulograd-pace [slow|normal|fast] [ROUNDS]: starts the program as a player does, at the pace
// given (normal unless told), plays green by key presses for ROUNDS of its turns (12 unless told)
// against three computers, the same game at every pace, and prints what reached the screen, in
// milliseconds on the program's own clock: a walk step, a capture slide, the pause between a
// computer's throw and its move, and a whole computer turn. The player's own settings and files are
// left alone: the program runs with folders of its own for the time it measures.

#include "app/startup.h"
#include "app/tfrmmain.h"
#include "dice/qtdiekeys.h"
#include "view/tfrmsplash.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace pulograd;

constexpr std::uint64_t GameSeed = 2027;

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Times the moves and throws as the game tells them.
class PaceWatch : public GameObserver {
  public:
    PaceWatch(const Game& game, const QElapsedTimer& clock) : game_(game), clock_(clock) {}

    std::vector<double> walkSteps;
    std::vector<double> slides;
    std::vector<double> pauses;

    // The slides, with those of walks that ended in a hit: the walk's steps taken off.
    std::vector<double> Slides() const {
        std::vector<double> all = slides;
        const double step = Median(walkSteps);
        for (const auto& [lasted, steps] : hittingWalks_) {
            all.push_back(lasted - step * steps);
        }
        return all;
    }

    void DieSettled(PlayerColour colour, std::int32_t value) override {
        dieAt_ = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
        dieColour_ = colour;
        die_ = value;
    }
    void MoveStarted(PlayerColour colour, std::int32_t number) override {
        startedAt_ = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
        before_ = game_.tools;
        colour_ = colour;
        number_ = number;
        if (colour != game_.HumanColour && colour == dieColour_) {
            pauses.push_back(startedAt_ - dieAt_);
        }
    }
    void MoveSettled() override {
        if (!before_) {
            return;
        }
        const double lasted = static_cast<double>(clock_.nsecsElapsed()) / 1e6 - startedAt_;
        const PawnRecord& was = before_->Pawn(colour_, number_);
        const PawnRecord& is = game_.tools.Pawn(colour_, number_);
        bool captured = false;
        for (std::size_t index = 0; index < game_.tools.Pawns.size(); ++index) {
            captured = captured || (before_->Pawns[index].state == Track &&
                                    game_.tools.Pawns[index].state == Yard);
        }
        if (was.state == Track && is.state == Track && !captured && die_ > 0) {
            walkSteps.push_back(lasted / die_);
        } else if (was.state == Yard && captured) {
            slides.push_back(lasted);
        } else if (was.state == Track && is.state == Track && captured && die_ > 0) {
            hittingWalks_.emplace_back(lasted, die_);
        }
        before_.reset();
    }

  private:
    const Game& game_;
    const QElapsedTimer& clock_;
    std::optional<Tools> before_;
    std::vector<std::pair<double, std::int32_t>> hittingWalks_;
    double dieAt_ = 0;
    double startedAt_ = 0;
    PlayerColour dieColour_ = NoColour;
    PlayerColour colour_ = NoColour;
    std::int32_t number_ = 0;
    std::int32_t die_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    const char* pace = argc > 1 ? argv[1] : "normal";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 12;
    const char* item = std::strcmp(pace, "slow") == 0   ? "miSlow"
                       : std::strcmp(pace, "fast") == 0 ? "miFast"
                                                        : "miNormalPace";
    if (argc > 3 || (std::strcmp(item, "miNormalPace") == 0 && std::strcmp(pace, "normal") != 0)) {
        std::fprintf(stderr, "usage: pulograd-pace [slow|normal|fast] [ROUNDS]\n");
        return 2;
    }
    QTemporaryDir home;
    for (const char* variable :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
        qputenv(variable, home.path().toLocal8Bit());
    }

    QtDieKeys keys(GameSeed);
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<PaceWatch> watch;
    QTimer player;
    std::vector<double> computerRounds;
    int humanTurns = 0;
    double passedAt = -1;
    PlayerColour lastColour = NoColour;
    bool pressPending = false;

    StartupHooks hooks;
    hooks.splashShown = [](TfrmSplash& splash) { splash.accept(); };
    hooks.mainWindowShown = [&](TfrmMain& window) {
        window.MenuItem(item)->trigger();
        Game& game = window.game();
        watch = std::make_unique<PaceWatch>(game, clock);
        game.SetObserver(watch.get());
        // The same throws and tumbles at every pace, so that the paces are timed over the same
        // game.
        game.SetDieKeys(keys);
        game.Random.Seed(GameSeed);
        game.PickColour(Green);
        player.setInterval(1);
        QObject::connect(&player, &QTimer::timeout, &window, [&] {
            const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            if (lastColour == game.HumanColour && game.ColourToMove != game.HumanColour) {
                passedAt = now;
            }
            lastColour = game.ColourToMove;
            if (game.GameOver || humanTurns >= rounds) {
                player.stop();
                window.close();
                return;
            }
            const bool throwDue =
                game.ColourToMove == game.HumanColour && game.TurnPhase == 0 && !game.HumanBusy;
            if (pressPending || (!throwDue && !game.HumanMoveDue())) {
                return;
            }
            if (throwDue) {
                if (passedAt >= 0) {
                    computerRounds.push_back(now - passedAt);
                    passedAt = -1;
                }
                ++humanTurns;
            }
            // Pressed from a timer of its own, so that this one keeps watching during the turns
            // the press sets going.
            pressPending = true;
            QTimer::singleShot(0, &window, [&window, &pressPending] {
                pressPending = false;
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier,
                                QStringLiteral(" "));
                QCoreApplication::sendEvent(&window.Image(), &press);
            });
        });
        player.start();
    };
    const int status = RunPulograd(1, argv, hooks);
    if (!watch) {
        return status == 0 ? 1 : status;
    }
    // Three computers play against green: a round of theirs is three turns.
    std::vector<double> computerTurns;
    for (const double round : computerRounds) {
        computerTurns.push_back(round / 3.0);
    }
    std::printf("pace=%s walk_step_ms=%.1f (%zu moves) capture_slide_ms=%.0f (%zu) "
                "pause_after_computer_throw_ms=%.0f (%zu) computer_turn_ms=%.0f (%zu rounds)\n",
                pace, Median(watch->walkSteps), watch->walkSteps.size(), Median(watch->Slides()),
                watch->Slides().size(), Median(watch->pauses), watch->pauses.size(),
                Median(computerTurns), computerTurns.size());
    return status;
}

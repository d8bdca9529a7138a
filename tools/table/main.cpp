// pulograd-table: sits at a network table without windows. It opens a table or joins one, plays
// the colours it holds with the computer's rules through the same move input a person uses, and
// prints every line the chat window would show. A guest may leave the table after some of its
// moves and sit down again later under the same name.

#include "dice/qtdiekeys.h"
#include "game/game.h"
#include "net/protocol/gamereader.h"
#include "net/protocol/tablepassword.h"
#include "net/protocol/thrownumber.h"
#include "net/session/movedeadline.h"
#include "net/session/tableaddress.h"
#include "net/session/tablejoin.h"
#include "net/session/tnetwork.h"
#include "players/computerlevel.h"
#include "players/pawnchooser.h"
#include "tools/headless/headlesswindow.h"
#include "tools/headless/nullboardview.h"
#include "tools/headless/numberargument.h"
#include "tools/table/tabletrace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace pulograd;

constexpr std::string_view Usage =
    "usage: pulograd-table host --name NAME --table TABLE [--port PORT] [--colour C]\n"
    "                           [--give NAME=C]... [--start-with N] [--seed S] [--trace] "
    "[--timing]\n"
    "                           [--level easy|normal|strong] [--move-seconds S]\n"
    "                           [--password-file FILE]\n"
    "       pulograd-table join --name NAME --address ADDRESS [--port PORT] [--chat TEXT]...\n"
    "                           [--password-file FILE]\n"
    "                           [--trace] [--timing] [--level easy|normal|strong]\n"
    "                           [--silent-after-moves N] [--think MS] [--hostile]\n"
    "                           [--leave-after-moves N [--come-back-after SECONDS]]\n";

// How long a joining seat tries, and how long a host whose game has ended waits for its guests.
constexpr int JoinWaitMs = 60000;
constexpr int LeaveWaitMs = 30000;
constexpr int PlayInterval = 2;

struct Options {
    bool host = false;
    QString name;
    QString table;
    QString address;
    std::uint16_t port = TablePort;
    PlayerColour colour = NoColour;
    std::map<QString, PlayerColour> give;
    std::int32_t startWith = 1;
    std::vector<QString> chat;
    std::uint64_t seed = 0;
    // The level of every colour this seat plays: the host's computer colours and its own.
    ComputerLevel level = ComputerLevel::Normal;
    bool trace = false;
    bool timing = false;
    // The host's time for a person's move.
    std::int32_t moveSeconds = MoveDeadline::DefaultSeconds;
    // A guest that falls silent after this many moves of its own, or never (-1).
    std::int32_t silentAfterMoves = -1;
    // A guest leaves the table after this many moves of its own colour (0: it stays), and sits
    // down again under the same name after comeBackAfter seconds (-1: it does not).
    std::int32_t leaveAfterMoves = 0;
    std::int32_t comeBackAfter = -1;
    // Milliseconds a guest waits before each of its moves.
    std::int32_t think = 0;
    // A guest that, each time its move falls due, first asks for moves that name throws before
    // and after the one due, as a hostile guest would.
    bool hostile = false;
    // The table's password as it travels, read from a file or standard input (never from the
    // command line, where every user of the machine could read it); empty for none.
    QByteArray password;
};

// The password in the first line of `path` ("-" for standard input), without its line end;
// nothing when it cannot be read.
std::optional<QByteArray> ReadPasswordFile(const QString& path) {
    QFile file;
    const bool opened = path == QStringLiteral("-")
                            ? file.open(stdin, QIODevice::ReadOnly)
                            : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened) {
        return std::nullopt;
    }
    QByteArray line = file.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r')) {
        line.chop(1);
    }
    return TablePassword(QString::fromUtf8(line));
}

// How many early and how many late requests a hostile guest sends for each move of its own.
constexpr std::int32_t HostileRequestsPerMove = 4;

std::optional<Options> Parse(int argc, char** argv) {
    if (argc < 2) {
        return std::nullopt;
    }
    Options options;
    options.seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::string_view mode = argv[1];
    if (mode != "host" && mode != "join") {
        return std::nullopt;
    }
    options.host = mode == "host";
    for (int i = 2; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--trace") {
            options.trace = true;
            continue;
        }
        if (flag == "--timing") {
            options.timing = true;
            continue;
        }
        if (flag == "--hostile" && !options.host) {
            options.hostile = true;
            continue;
        }
        if (i + 1 >= argc) {
            return std::nullopt;
        }
        const QString value = QString::fromLocal8Bit(argv[++i]);
        const std::string_view text = argv[i];
        std::optional<long long> number;
        std::optional<ComputerLevel> level;
        if (flag == "--name") {
            options.name = value;
        } else if (flag == "--table" && options.host) {
            options.table = value;
        } else if (flag == "--address" && !options.host) {
            options.address = value;
        } else if (flag == "--port" &&
                   (number = NumberArgument(text, options.host ? 0 : 1, 65535))) {
            options.port = static_cast<std::uint16_t>(*number);
        } else if (flag == "--colour" && options.host && (number = NumberArgument(text, 0, 4))) {
            options.colour = static_cast<PlayerColour>(*number);
        } else if (flag == "--give" && options.host) {
            const qsizetype equals = value.lastIndexOf(QLatin1Char('='));
            if (equals <= 0 ||
                !(number = NumberArgument(
                      text.substr(static_cast<std::size_t>(text.rfind('=') + 1)), 0, 4))) {
                return std::nullopt;
            }
            options.give[value.first(equals)] = static_cast<PlayerColour>(*number);
        } else if (flag == "--start-with" && options.host &&
                   (number = NumberArgument(text, 1, 10))) {
            options.startWith = static_cast<std::int32_t>(*number);
        } else if (flag == "--seed" && options.host &&
                   (number = NumberArgument(text, 0, INT64_MAX))) {
            options.seed = static_cast<std::uint64_t>(*number);
        } else if (flag == "--level" && (level = ComputerLevelNamed(text))) {
            options.level = *level;
        } else if (flag == "--password-file") {
            const std::optional<QByteArray> password = ReadPasswordFile(value);
            if (!password) {
                std::cerr << "cannot read the password file\n";
                return std::nullopt;
            }
            options.password = *password;
        } else if (flag == "--chat" && !options.host) {
            options.chat.push_back(value);
        } else if (flag == "--move-seconds" && options.host &&
                   (number =
                        NumberArgument(text, MoveDeadline::MinSeconds, MoveDeadline::MaxSeconds))) {
            options.moveSeconds = static_cast<std::int32_t>(*number);
        } else if (flag == "--silent-after-moves" && !options.host &&
                   (number = NumberArgument(text, 0, INT32_MAX))) {
            options.silentAfterMoves = static_cast<std::int32_t>(*number);
        } else if (flag == "--leave-after-moves" && !options.host &&
                   (number = NumberArgument(text, 1, 100000))) {
            options.leaveAfterMoves = static_cast<std::int32_t>(*number);
        } else if (flag == "--think" && !options.host &&
                   (number = NumberArgument(text, 0, 60000))) {
            options.think = static_cast<std::int32_t>(*number);
        } else if (flag == "--come-back-after" && !options.host &&
                   (number = NumberArgument(text, 0, 3600))) {
            options.comeBackAfter = static_cast<std::int32_t>(*number);
        } else {
            return std::nullopt;
        }
    }
    if (options.name.isEmpty() ||
        (options.host ? options.table.isEmpty() : options.address.isEmpty()) ||
        (options.comeBackAfter >= 0 && options.leaveAfterMoves == 0)) {
        return std::nullopt;
    }
    return options;
}

std::int64_t MonotonicMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The table's windows as standard output: memo lines are printed, questions are answered yes,
// messages go to standard error and end the run.
class ConsoleTable : public TableUi {
  public:
    explicit ConsoleTable(const Options& options) : options_(options) {}

    std::function<void()> OnUsersChanged;
    std::function<void()> OnMoveDue;
    bool failed = false;
    // The moves this seat's colour has been due to make, this one included.
    std::int32_t movesDue = 0;

    std::optional<TableSettings> AskTableSettings() override {
        return TableSettings{options_.table, options_.name, std::nullopt, options_.password};
    }
    bool JoinTable(TableJoin& join) override {
        // An address with a port of its own ("host:port", "[::1]:port") goes there.
        const std::optional<TableAddress> address =
            ParseTableAddress(options_.address, options_.port);
        if (!address) {
            std::cerr << "not a table's address: " << options_.address.toStdString() << '\n';
            failed = true;
            return false;
        }
        join.Start(address->Host, address->Port, options_.name, options_.password);
        QElapsedTimer waited;
        waited.start();
        while (join.JoinStatus() == TableJoin::Pending && waited.elapsed() < JoinWaitMs) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        if (join.JoinStatus() != TableJoin::Joined) {
            std::cerr << "join failed: " << join.JoinStatus() << '\n';
            failed = true;
            return false;
        }
        return true;
    }
    void ShowChat(const QString& caption, bool) override {
        // Flushed at once: whoever started the tool learns that the table is open.
        std::cout << "table " << caption.toStdString() << std::endl;
    }
    void AddLine(const QString& line) override { std::cout << line.toStdString() << std::endl; }
    void RefreshUserList(const UserTable& users) override {
        std::cout << "users";
        for (std::int32_t i = 0; i < std::min(users.UserCount, MaxUsers); ++i) {
            std::cout << ' ' << users.Users[static_cast<std::size_t>(i)].NameText().toStdString();
        }
        std::cout << std::endl;
        if (OnUsersChanged) {
            QTimer::singleShot(0, OnUsersChanged);
        }
    }
    void CloseChat() override {}
    void MoveDue() override {
        ++movesDue;
        if (OnMoveDue) {
            QTimer::singleShot(0, OnMoveDue);
        }
    }
    bool Ask(const QString&) override { return true; }
    void ShowMessage(const QString& text) override {
        std::cerr << text.toStdString() << '\n';
        failed = true;
    }

  private:
    const Options& options_;
};

// Leaves the table as a person closing its window does; after the pause asked for, sits down again
// under the same name, or else ends the run.
template <typename SitDown>
void LeaveAndComeBack(const Options& options, TNetwork& session, Game& game, bool& away,
                      SitDown& sitDown) {
    away = true;
    std::cout << "leaving" << std::endl;
    session.ChatClose();
    if (options.comeBackAfter < 0) {
        QCoreApplication::exit(0);
        return;
    }
    QTimer::singleShot(options.comeBackAfter * 1000, [&game, &away, &sitDown] {
        // No local game is played while away: the seat gives up its colour as it goes.
        game.SetLocalColour(NoColour);
        std::cout << "coming back" << std::endl;
        if (!sitDown()) {
            QCoreApplication::exit(1);
            return;
        }
        away = false;
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const std::optional<Options> parsed = Parse(argc, argv);
    if (!parsed) {
        std::cerr << Usage;
        return 2;
    }
    const Options& options = *parsed;

    NullBoardView view;
    HeadlessWindow window;
    window.onEvents = [] { QCoreApplication::processEvents(); };
    Game game(view, window, MakeComputerPlayer);
    QtDieKeys keys(options.seed);
    game.SetDieKeys(keys);
    TableTrace trace(game, std::cout);
    if (options.trace) {
        game.SetObserver(&trace);
    }
    game.FormShow(options.seed);
    game.SetComputerLevel(options.level);

    ConsoleTable ui(options);
    // The seat's place at the table; a new one each time it sits down again.
    std::unique_ptr<TNetwork> session;
    bool ended = false;
    // The guest has left the table once; it is away until it sits down again.
    bool left = false;
    bool away = false;
    std::int32_t ownMoves = 0;
    const auto sitDown = [&] {
        if (session) {
            session->HandBack();
        }
        session = std::make_unique<TNetwork>(game, ui);
        session->SetMoveSeconds(options.moveSeconds);
        // Every move the host's computer makes for a person whose time ran out, and how late.
        session->OnDeadlineMove = [](PlayerColour colour, std::int64_t elapsed) {
            std::cout << "deadline " << colour << ' ' << elapsed / 1000 << '.' << std::setw(3)
                      << std::setfill('0') << elapsed % 1000 << std::setfill(' ') << std::endl;
        };
        session->OnStaleMoveRefused = [](PlayerColour colour, std::int32_t throwNumber) {
            std::cout << "refused " << colour << ' ' << throwNumber << std::endl;
        };
        // A seat that sits down mid-game, or back, tells the position it was shown.
        if (options.trace) {
            session->OnPositionShown = [&trace] {
                std::cout << "shown ";
                trace.MoveSettled();
            };
        }
        session->OnEnded = [&] {
            if (away) {
                return;
            }
            ended = true;
            QCoreApplication::exit(1);
        };
        if (options.timing) {
            session->OnMoveSent = [](PlayerColour colour, std::int32_t number) {
                std::cout << "sent-move " << colour << ' ' << number << ' '
                          << MonotonicMicroseconds() << std::endl;
            };
        }
        session->OnMoveArrived = [&](const QByteArray& message) {
            if (options.timing) {
                std::cout << "got-move " << message.sliced(5).replace('+', ' ').toStdString() << ' '
                          << MonotonicMicroseconds() << std::endl;
            }
            const GameMessage move = ReadGameMessage(message);
            ownMoves += IsColour(game.HumanColour) && move.Value == game.HumanColour;
        };
        session->Create(options.host ? 1 : 2, options.port);
        return session->NetworkMode() != 0;
    };

    // The seat's own colour moves by the pick of its level, pressed like a person's.
    const std::unique_ptr<PawnChooser> chooser = MakeComputerPlayer(options.level);
    // A seat that thinks waits that long after each move of its falls due.
    QElapsedTimer dueSince;
    const auto thinking = [&] {
        return options.think > 0 && (!dueSince.isValid() || dueSince.elapsed() < options.think);
    };
    // Requests for throws that are not due, each with a pawn that could move now, so that only
    // the throw they name keeps the host from applying them.
    const auto tryStaleRequests = [&] {
        const std::int32_t due = session->ThrowNumber();
        const std::int32_t pawn = chooser->ChoosePawn(game.tools, game.HumanColour, game.DieValue);
        if (!IsThrowNumber(due) || pawn == 0) {
            return;
        }
        for (std::int32_t step = 1; step <= HostileRequestsPerMove; ++step) {
            for (const auto& [kind, named] :
                 {std::pair{"early", static_cast<std::int64_t>(due) + step},
                  std::pair{"late", static_cast<std::int64_t>(due) - step}}) {
                if (named >= FirstThrowNumber && named <= LastThrowNumber) {
                    session->SendNumberedMove(game.HumanColour, pawn,
                                              static_cast<std::int32_t>(named));
                    std::cout << "hostile " << kind << ' ' << named << std::endl;
                }
            }
        }
    };
    std::int32_t triedStaleFor = 0;
    const auto play = [&] {
        const bool silent = options.silentAfterMoves >= 0 && ui.movesDue > options.silentAfterMoves;
        if (!silent && !thinking() && game.LocalSeatMustMove() && !session->Busy()) {
            if (options.hostile && session->ThrowNumber() != triedStaleFor) {
                triedStaleFor = session->ThrowNumber();
                tryStaleRequests();
            }
            game.PickPawn(chooser->ChoosePawn(game.tools, game.HumanColour, game.DieValue));
        }
    };
    ui.OnMoveDue = [&] {
        dueSince.start();
        play();
    };
    QTimer player;
    QObject::connect(&player, &QTimer::timeout, play);
    player.start(PlayInterval);

    bool started = false;
    std::map<QString, bool> given;
    ui.OnUsersChanged = [&] {
        if (!options.host || session->NetworkMode() != 1) {
            return;
        }
        const UserTable& users = session->Users();
        for (std::int32_t i = 1; i < users.UserCount; ++i) {
            const QString name = users.Users[static_cast<std::size_t>(i)].NameText();
            const auto wanted = options.give.find(name);
            if (wanted != options.give.end() && !given[name]) {
                given[name] = true;
                session->ColourClick(i + 1, wanted->second);
            }
        }
        if (!started && users.UserCount >= options.startWith) {
            started = true;
            session->NewGameClick();
        }
    };

    if (!sitDown()) {
        return 1;
    }
    if (options.host) {
        std::cout << "port " << session->ListeningPort() << std::endl;
        session->ColourClick(1, options.colour);
        ui.OnUsersChanged();
    } else {
        for (const QString& line : options.chat) {
            session->SendChatLine(line);
        }
    }

    // The run ends with the game: a guest at once, a host once its guests have left.
    QElapsedTimer sinceEnd;
    // The colour this seat plays, told whenever it changes.
    PlayerColour toldColour = NoColour;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (options.trace && game.HumanColour != toldColour) {
            toldColour = game.HumanColour;
            std::cout << "colour " << toldColour << std::endl;
        }
        if (options.leaveAfterMoves > 0 && !left && ownMoves >= options.leaveAfterMoves &&
            !session->InUse() && !session->Busy() && !game.GameOver) {
            left = true;
            LeaveAndComeBack(options, *session, game, away, sitDown);
            return;
        }
        if (away || !game.GameOver || session->InUse()) {
            return;
        }
        if (!sinceEnd.isValid()) {
            sinceEnd.start();
        }
        // A guest stays for the host's secret, to check the game's throws, a while at most.
        if (session->AwaitsDiceSecret() && sinceEnd.elapsed() <= LeaveWaitMs) {
            return;
        }
        if (!options.host || session->Users().UserCount <= 1 || sinceEnd.elapsed() > LeaveWaitMs) {
            QCoreApplication::exit(0);
        }
    });
    watch.start(10);
    const int code = application.exec();
    session->HandBack();
    std::cout.flush();
    return ended || ui.failed ? 1 : code;
}

// A whole table in one process: the host's session and game, and up to sixteen hostile
// connections whose every byte, join, move request, departure and pause the fuzzer chooses, with
// the host giving colours and starting games between them. After every step the table must hold:
// its users within bounds with clean names, and a colour a person holds moved only by that
// person's own request, the host's own seat or the host's computer once the time ran out.

#include "dice/qtdiekeys.h"
#include "game/game.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/userrecord.h"
#include "net/session/tnetwork.h"
#include "net/sockets/tablelink.h"
#include "players/computerplayer.h"
#include "players/pawnchooser.h"
#include "tools/headless/headlesswindow.h"
#include "tools/headless/nullboardview.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

using namespace pulograd;

namespace {

// The fuzzer's bytes, read from the front; zero once they run out.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    QByteArray Bytes(std::size_t most) {
        const std::size_t length = std::min<std::size_t>(Byte() % (most + 1), size_ - at_);
        QByteArray bytes(reinterpret_cast<const char*>(data_ + at_),
                         static_cast<qsizetype>(length));
        at_ += length;
        return bytes;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// What the host's window would show: nothing kept, every question answered yes.
struct SilentUi : TableUi {
    std::optional<TableSettings> AskTableSettings() override { return std::nullopt; }
    bool JoinTable(TableJoin&) override { return false; }
    void ShowChat(const QString&, bool) override {}
    void AddLine(const QString&) override {}
    void RefreshUserList(const UserTable&) override {}
    void CloseChat() override {}
    bool Ask(const QString&) override { return true; }
    void ShowMessage(const QString&) override {}
};

// The host's link: what it sends is dropped, only closed connections are remembered.
struct DroppingLink : HostLink {
    std::set<ConnectionId>* closed = nullptr;
    void Send(ConnectionId, const QByteArray&) override {}
    void Close(ConnectionId connection) override { closed->insert(connection); }
};

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "table invariant broken: %s\n", what);
    std::abort();
}

// Who may move a colour at the moment: the connection being read, the host's own seat, or the
// host's computer when the time for a move has run out.
struct Mover {
    ConnectionId connection = 0;
    bool hostSeat = false;
    bool deadline = false;
};

class HeldMoveCheck : public GameObserver {
  public:
    HeldMoveCheck(const TNetwork& session, const Game& game, const Mover& mover)
        : session_(session), game_(game), mover_(mover) {}

    void MoveStarted(PlayerColour colour, std::int32_t) override {
        if (!session_.HeldByPerson(colour)) {
            return;
        }
        if ((mover_.hostSeat && colour == game_.HumanColour) || mover_.deadline) {
            return;
        }
        const std::int32_t user = session_.UserOf(mover_.connection);
        if (mover_.connection == 0 || user < 0 ||
            session_.Users().Users[static_cast<std::size_t>(user)].Colour != colour) {
            Broken("a colour a person holds moved by someone else");
        }
    }

  private:
    const TNetwork& session_;
    const Game& game_;
    const Mover& mover_;
};

void CheckUsers(const TNetwork& session) {
    const UserTable& users = session.Users();
    if (users.UserCount < 1 || users.UserCount > MaxUsers) {
        Broken("user count out of bounds");
    }
    std::set<QString> names;
    for (std::int32_t i = 0; i < users.UserCount; ++i) {
        const UserRecord& user = users.Users[static_cast<std::size_t>(i)];
        const QString name = user.NameText();
        if (name.isEmpty() || name.size() > static_cast<qsizetype>(UserRecord::NameCapacity) ||
            name.contains(QLatin1Char(';')) || name.contains(QLatin1Char('+')) ||
            !names.insert(name).second || user.Colour < 0 || user.Colour > 4) {
            Broken("a user's name or colour");
        }
        for (const QChar c : name) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
                Broken("a control character in a name");
            }
        }
    }
}

bool HeldByAnyone(const TNetwork& session) {
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        if (session.HeldByPerson(colour)) {
            return true;
        }
    }
    return false;
}

constexpr std::size_t MaxConnections = 16;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    // Outlives the session, whose end closes every connection.
    std::set<ConnectionId> closed;
    NullBoardView view;
    HeadlessWindow window;
    Game game(view, window, MakeComputerPlayer);
    QtDieKeys keys(size);
    game.SetDieKeys(keys);
    SilentUi ui;
    TNetwork session(game, ui);
    Mover mover;
    HeldMoveCheck check(session, game, mover);
    game.SetObserver(&check);
    game.FormShow(input.Byte());

    std::int64_t clock = 0;
    session.SetClock([&clock] { return clock; });
    auto link = std::make_unique<DroppingLink>();
    link->closed = &closed;
    session.OpenTable({QStringLiteral("Маса"), QStringLiteral("Домакин")}, std::move(link));

    std::vector<ConnectionId> open;
    ConnectionId next = 1;
    const auto pick = [&]() -> ConnectionId {
        return open.empty() ? 0 : open[input.Byte() % open.size()];
    };
    const auto read = [&](ConnectionId connection, const QByteArray& bytes) {
        if (connection == 0 || closed.contains(connection)) {
            return;
        }
        mover.connection = connection;
        session.ClientRead(connection, bytes);
        mover.connection = 0;
    };

    for (int step = 0; step < 400 && !input.Empty() && session.NetworkMode() == 1; ++step) {
        switch (input.Byte() % 9) {
        case 0:
            if (open.size() < MaxConnections) {
                open.push_back(next);
                session.ClientConnected(next++);
            }
            break;
        case 1: {
            const ConnectionId connection = pick();
            read(connection, input.Bytes(300));
            break;
        }
        case 2: {
            const ConnectionId connection = pick();
            read(connection, WriteJoinRequest(QString::fromUtf8(input.Bytes(24))));
            break;
        }
        case 3: {
            const ConnectionId connection = pick();
            const std::uint8_t move = input.Byte();
            read(connection, WriteMove(move % 6, move / 6 % 6));
            break;
        }
        case 4: {
            const ConnectionId connection = pick();
            if (connection != 0) {
                std::erase(open, connection);
                session.ClientDisconnected(connection);
            }
            break;
        }
        case 5: {
            const std::uint8_t pause = input.Byte();
            clock += std::int64_t{pause} * 100;
            session.Tick();
            // Half the pauses are long enough for the time of a due move to run out.
            if (pause % 2 == 1) {
                mover.deadline = true;
                session.RunOutMoveDeadline();
                mover.deadline = false;
            }
            break;
        }
        case 6: {
            const std::uint8_t choice = input.Byte();
            session.ColourClick(choice % 11 + 1, choice / 11 % 5);
            break;
        }
        case 7:
            // A game no person plays runs to its end at once; it shows the fuzzer nothing new.
            if (HeldByAnyone(session)) {
                session.NewGameClick();
            }
            break;
        case 8:
            // The host's own seat presses the pawn the computer's rules pick, when its move is due.
            if (game.LocalSeatMustMove()) {
                mover.hostSeat = true;
                const std::int32_t pawn =
                    ChooseComputerPawn(game.tools, game.HumanColour, game.DieValue);
                game.PawnMouseDown(pawn, pawn != 0);
                mover.hostSeat = false;
            }
            break;
        }
        CheckUsers(session);
    }
    // The session's end hands the game back to this seat, which plays on without the check.
    game.SetObserver(nullptr);
    return 0;
}

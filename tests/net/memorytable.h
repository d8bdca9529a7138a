#pragma once

#include "dice/qtdiekeys.h"
#include "game/game.h"
#include "loopback.h"
#include "net/protocol/joinstream.h"
#include "net/protocol/seatkey.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/tablepassword.h"
#include "net/session/tnetwork.h"
#include "net/sockets/tablelink.h"
#include "players/computerplayer.h"
#include "players/pawnchooser.h"
#include "tools/headless/headlesswindow.h"
#include "tools/headless/nullboardview.h"
#include "tools/table/tabletrace.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

namespace pulograd::testing {

// What a session shows, written down.
struct RecordingTableUi : TableUi {
    TableSettings settings{QString::fromUtf8("Маса"), QString::fromUtf8("Домакин")};
    std::vector<QString> lines;
    std::vector<QString> messages;
    std::vector<QString> questions;
    UserTable users;
    QString caption;
    bool hostWindow = false;
    bool chatClosed = false;
    bool answer = true;
    std::int32_t movesDue = 0;

    std::optional<TableSettings> AskTableSettings() override { return settings; }
    bool JoinTable(TableJoin&) override { return false; }
    void ShowChat(const QString& shown, bool host) override {
        caption = shown;
        hostWindow = host;
    }
    void AddLine(const QString& line) override { lines.push_back(line); }
    void RefreshUserList(const UserTable& table) override { users = table; }
    void CloseChat() override { chatClosed = true; }
    void MoveDue() override { ++movesDue; }
    bool Ask(const QString& question) override {
        questions.push_back(question);
        return answer;
    }
    void ShowMessage(const QString& text) override { messages.push_back(text); }
};

// The host's link kept in memory: what each connection was sent, and which were closed.
struct MemoryHostLink : HostLink {
    std::map<ConnectionId, QByteArray> sent;
    std::set<ConnectionId> closed;

    void Send(ConnectionId connection, const QByteArray& bytes) override {
        // Bytes for a closed connection are dropped, but what was sent before the Close stays, so
        // a later Take still delivers the last words.
        if (!closed.contains(connection)) {
            sent[connection] += bytes;
        }
    }
    void Close(ConnectionId connection) override { closed.insert(connection); }
    QByteArray Take(ConnectionId connection) {
        QByteArray bytes = std::move(sent[connection]);
        // A move alone does not promise an empty source, and leftovers would be delivered twice.
        sent[connection].clear();
        return bytes;
    }
};

struct MemoryGuestLink : GuestLink {
    QByteArray sent;
    bool closed = false;

    void Send(const QByteArray& bytes) override {
        if (!closed) {
            sent += bytes;
        }
    }
    void Close() override { closed = true; }
};

// One seat: a game without a screen, its session and what it showed and traced.
struct Seat {
    NullBoardView view;
    HeadlessWindow window;
    QtDieKeys keys;
    Game game{view, window, MakeComputerPlayer};
    RecordingTableUi ui;
    std::ostringstream trace;
    TableTrace observer{game, trace};
    TNetwork session{game, ui};
    bool ended = false;

    explicit Seat(std::uint64_t seed) : keys(seed) {
        game.SetDieKeys(keys);
        game.SetObserver(&observer);
        game.FormShow(seed);
        session.OnEnded = [this] { ended = true; };
    }
};

// A table in one process: a host and its guests joined by memory links, with a clock that moves
// only when the test says. Bytes travel when the test pumps them, whole or one byte at a time.
class MemoryTable {
  public:
    std::int64_t clock = 0;
    Seat host;
    MemoryHostLink* hostLink = nullptr;
    std::vector<std::unique_ptr<Seat>> guests;
    std::vector<MemoryGuestLink*> guestLinks;
    std::vector<ConnectionId> connections;
    std::vector<bool> bytewise;
    // What a hostile host or guest makes of the bytes on their way to or from guest `i`;
    // nothing changes them unless set.
    std::function<QByteArray(std::size_t i, QByteArray bytes)> hostToGuests;
    std::function<QByteArray(std::size_t i, QByteArray bytes)> guestToHost;

    // The host opens its table with the house rules and the password given.
    explicit MemoryTable(std::uint64_t hostSeed = 1, HouseRules rules = {},
                         const QByteArray& password = {})
        : host(hostSeed) {
        host.game.SetHouseRules(rules);
        host.ui.settings.Password = password;
        host.session.SetClock([this] { return clock; });
        auto link = std::make_unique<MemoryHostLink>();
        hostLink = link.get();
        host.session.OpenTable(host.ui.settings, std::move(link));
    }

    // Accepts a connection on the host: its number.
    ConnectionId Connect() {
        const ConnectionId connection = nextConnection_++;
        host.session.ClientConnected(connection);
        return connection;
    }

    // Sits a guest down by the join handshake, with a seat key and a password when given; its
    // index, or -1 when the host refused it.
    int Join(const QString& name, bool oneBytePerRead = false, const QByteArray& key = {},
             const QByteArray& password = {}) {
        const ConnectionId connection = Connect();
        JoinStream stream;
        stream.Feed(hostLink->Take(connection));
        host.session.ClientRead(connection, WriteJoinRequestWithPassword(name, key, password));
        Advance(HostReader::JoinNameWait + 10);
        Advance(TNetwork::UsersInfoPause + 10);
        QString tableName;
        UserTable users;
        for (const JoinReply& reply : stream.Feed(hostLink->Take(connection))) {
            if (reply.kind == JoinReply::Kind::Accepted) {
                tableName = reply.TableName;
            }
            if (reply.kind == JoinReply::Kind::UsersInfo) {
                users = reply.Table;
            }
        }
        if (!stream.Complete()) {
            return -1;
        }
        auto seat = std::make_unique<Seat>(100 + guests.size());
        auto link = std::make_unique<MemoryGuestLink>();
        guestLinks.push_back(link.get());
        seat->session.SitDown(tableName, name, users, stream.TakeGamePhaseBytes(), std::move(link));
        guests.push_back(std::move(seat));
        connections.push_back(connection);
        bytewise.push_back(oneBytePerRead);
        return static_cast<int>(guests.size()) - 1;
    }

    void Advance(std::int64_t milliseconds) {
        clock += milliseconds;
        host.session.Tick();
    }

    // Carries the bytes both ways until none move; whether any moved.
    bool Pump() {
        bool moved = false;
        for (int round = 0; round < 1000; ++round) {
            bool any = false;
            for (std::size_t i = 0; i < guests.size(); ++i) {
                // A guest whose session ended has let its link go.
                if (guests[i]->ended) {
                    continue;
                }
                QByteArray down = hostLink->Take(connections[i]);
                if (hostToGuests && !down.isEmpty()) {
                    down = hostToGuests(i, std::move(down));
                }
                if (!down.isEmpty()) {
                    any = true;
                    Deliver(down, bytewise[i],
                            [&](QByteArrayView piece) { guests[i]->session.GuestRead(piece); });
                    if (guests[i]->ended) {
                        continue;
                    }
                }
                QByteArray up = std::move(guestLinks[i]->sent);
                guestLinks[i]->sent.clear();
                if (guestToHost && !up.isEmpty()) {
                    up = guestToHost(i, std::move(up));
                }
                if (!up.isEmpty() && !hostLink->closed.contains(connections[i])) {
                    any = true;
                    Deliver(up, bytewise[i], [&](QByteArrayView piece) {
                        host.session.ClientRead(connections[i], piece);
                    });
                }
            }
            if (!any) {
                return moved;
            }
            moved = true;
        }
        return moved;
    }

    // Every seat whose colour must move presses the pawn the computer's rules pick; whether one
    // did.
    bool PressDueMoves() {
        bool pressed = false;
        for (Seat* seat : Seats()) {
            TNetwork& session = seat->session;
            Game& game = seat->game;
            if (session.NetworkMode() != 0 && IsColour(game.HumanColour) &&
                session.GameStatus() == game.HumanColour && session.PlayerStatus() == 1 &&
                !session.Busy() && !game.GameOver) {
                const std::int32_t pawn =
                    ChooseComputerPawn(game.tools, game.HumanColour, game.DieValue);
                // With 0 there is no pawn to press, and the seat does not count as having pressed.
                if (pawn != 0) {
                    game.PawnMouseDown(pawn, true);
                    pressed = true;
                }
            }
        }
        return pressed;
    }

    // Plays until the host's game is over; false when it stalls or runs away.
    bool PlayToTheEnd(int limit = 20000) {
        for (int step = 0; step < limit && !host.game.GameOver; ++step) {
            const bool moved = Pump();
            const bool pressed = PressDueMoves();
            // With no bytes and no press, the table may be waiting for time. It gets 100 ms once;
            // if still nothing happens, the game has stalled.
            if (!moved && !pressed) {
                Advance(100);
                if (!Pump() && !PressDueMoves()) {
                    return false;
                }
            }
        }
        // The host's game ends before its last messages have travelled; this brings the guests up
        // to it.
        Pump();
        return host.game.GameOver;
    }

    std::vector<Seat*> Seats() {
        std::vector<Seat*> seats{&host};
        for (auto& guest : guests) {
            seats.push_back(guest.get());
        }
        return seats;
    }

  private:
    template <typename Receive>
    static void Deliver(const QByteArray& bytes, bool oneBytePerRead, Receive receive) {
        if (!oneBytePerRead) {
            receive(bytes);
            return;
        }
        // Single bytes split a message at every possible place, so the reader has to keep its
        // unfinished part between reads.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            receive(QByteArrayView(bytes).sliced(i, 1));
        }
    }

    // Refused joins use up numbers too: after one refusal, the first guest seated has index 0 but
    // connection 2.
    ConnectionId nextConnection_ = 1;
};

// Presses the pawn the computer's rules pick when the seat's colour must move.
inline void PressWhenDue(Seat& seat) {
    const TNetwork& session = seat.session;
    Game& game = seat.game;
    if (session.NetworkMode() != 0 && IsColour(game.HumanColour) &&
        session.GameStatus() == game.HumanColour && session.PlayerStatus() == 1 &&
        !session.Busy() && !game.GameOver) {
        game.PawnMouseDown(ChooseComputerPawn(game.tools, game.HumanColour, game.DieValue), true);
    }
}

// Carries the table's bytes, with the `players` moving in time, until `done` holds.
template <typename Done>
bool PlayUntil(MemoryTable& table, const std::vector<Seat*>& players, Done done) {
    return WaitFor([&] {
        table.Pump();
        for (Seat* player : players) {
            PressWhenDue(*player);
        }
        table.Pump();
        return done();
    });
}

// Plays, the table's clock moving on whenever nothing is on the way, until `colour` must move
// and the host is free to take the move; whether it came to that.
inline bool UntilItMustMove(MemoryTable& table, PlayerColour colour) {
    for (int i = 0; i < 1000; ++i) {
        if (table.host.session.GameStatus() == colour && table.host.session.PlayerStatus() == 1 &&
            !table.host.session.Busy()) {
            return true;
        }
        if (!table.Pump()) {
            table.Advance(100);
        }
    }
    return false;
}

} // namespace pulograd::testing

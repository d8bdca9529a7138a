/*
 * Seats the player at a host's table and turns the host's byte stream into changes of the session
 * and its game. Create runs the join and wraps the connected client in a socket, and SitDown puts
 * the session into mode 2. Read cuts the bytes into items on the session's queue; Handle applies
 * one item and returns false when it is out of bounds. A lost or silent connection ends in the
 * session's Break.
 */
#include "net/session/tableguest.h"

#include "net/protocol/dicemessages.h"
#include "net/protocol/gamereader.h"
#include "net/protocol/seatkey.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/thrownumber.h"
#include "net/session/keptseatkey.h"
#include "net/session/tablejoin.h"
#include "net/session/tnetwork.h"
#include "net/sockets/guestsocket.h"
#include "net/sockets/simpletcpclient.h"

#include <utility>

namespace pulograd {

TableGuest::TableGuest(TNetwork& session) : session_(session) {
    silence_.OnSilent = [this] { ConnectionLost(); };
}

void TableGuest::Create(std::uint16_t port) {
    auto client = std::make_unique<TSimpleTCPClient>();
    client->SetPort(port);
    QString tableName;
    QString playerName;
    UserTable users;
    QByteArray gamePhaseBytes;
    {
        // The join works on the client by reference, so it must end before the client moves into
        // the socket; what it learned is copied out first.
        TableJoin join(*client);
        if (!session_.ui_.JoinTable(join) || join.JoinStatus() != TableJoin::Joined ||
            !client->Connected()) {
            // Leaves the session's mode and the link as they were; the client goes with its
            // pointer.
            return;
        }
        tableName = join.JoinedTableName();
        joinedAddress_ = join.Address();
        joinedPort_ = join.Port();
        playerName = join.PlayerName();
        users = join.Users();
        gamePhaseBytes = join.GamePhaseBytes();
    }
    auto socket = std::make_unique<GuestSocket>(std::move(client), session_.keepAlive_);
    socket->OnReceived = [this](const QByteArray& bytes) { Read(bytes); };
    socket->OnLost = [this] { ConnectionLost(); };
    SitDown(tableName, playerName, users, gamePhaseBytes, std::move(socket));
}

void TableGuest::SitDown(const QString& tableName, const QString& playerName,
                         const UserTable& users, const QByteArray& gamePhaseBytes,
                         std::unique_ptr<GuestLink> link) {
    TNetwork& s = session_;
    s.tableName_ = TNetwork::CleanName(tableName);
    s.playerName_ = TNetwork::CleanName(playerName);
    link_ = std::move(link);
    silence_.Start();
    // Must come before the first Read, which drops bytes in any other mode.
    s.mode_ = 2;
    s.users_ = users;
    // Classic until the host tells other rules; an older host never does.
    s.tableRules_ = HouseRules{};
    s.ui_.ShowChat(s.tableName_ + QStringLiteral(" (") + s.playerName_ + QStringLiteral(")"),
                   false);
    s.AddLine(QStringLiteral("Quorvane Client version 0.99 loaded."));
    // The first entry of the user table is named as the table's creator; an empty table gives an
    // empty name.
    s.AddLine(QString::fromUtf8("Сядаш на маса ") + s.tableName_ +
              QString::fromUtf8(", създадена от ") +
              (s.users_.UserCount > 0 ? s.users_.Users[0].NameText() : QString()));
    s.RefreshUserList();
    s.EnterNetworkGame();
    s.UpdateHumanColour();
    // Bytes that came with the join take the same path as later ones, and come last because they
    // need the link, the users and the entered game.
    if (!gamePhaseBytes.isEmpty()) {
        Read(gamePhaseBytes);
    }
}

void TableGuest::Close() {
    // A second call finds no link and closes nothing.
    silence_.Stop();
    if (link_) {
        link_->Close();
        link_.reset();
    }
}

bool TableGuest::TakePositionShown() {
    // Reading the flag clears it, so a shown position is reported once.
    return std::exchange(positionShown_, false);
}

void TableGuest::AskMove(PlayerColour colour, std::int32_t number) {
    // While the flag is up, further calls send nothing, so a repeated request does not reach the
    // host twice.
    if (!moveSent_) {
        moveSent_ = true;
        // A host that numbers its throws is told which one this answers.
        link_->Send(IsThrowNumber(throwNumber_) ? WriteNumberedMove(colour, number, throwNumber_)
                                                : WriteMove(colour, number));
    }
}

void TableGuest::SendNumberedMove(PlayerColour colour, std::int32_t number,
                                  std::int32_t throwNumber) {
    link_->Send(WriteNumberedMove(colour, number, throwNumber));
}

void TableGuest::SendChat(const QString& name, const QString& clean) {
    link_->Send(WriteChat(name, clean));
}

bool TableGuest::Handle(const QByteArray& bytes, const std::optional<UserTable>& users) {
    TNetwork& s = session_;
    // An item with a user table carries no message bytes, so it is dealt with before they are
    // read.
    if (users) {
        s.users_ = *users;
        s.UpdateHumanColour();
        s.RefreshUserList();
        return true;
    }
    if (IsDiceMessage(bytes)) {
        const GuestDice::Answer answer = dice_.Read(bytes, s.game_.TableDice());
        if (answer.broken) {
            return false;
        }
        if (!answer.reply.isEmpty() && link_) {
            link_->Send(answer.reply);
        }
        if (!answer.line.isEmpty()) {
            s.AddLine(answer.line);
        }
        return true;
    }
    const GameMessage message = ReadGameMessage(bytes);
    switch (message.kind) {
    case GameMessage::Kind::Dropped:
        return true;
    case GameMessage::Kind::Broken:
        return false;
    case GameMessage::Kind::Chat:
        s.AddLine(message.Line);
        return true;
    case GameMessage::Kind::GameStatus:
        // With Blue as 4, values from -1 to 4 pass and 5 is refused, before the value is used as a
        // colour.
        if (message.Value < -1 || message.Value > Blue) {
            return false;
        }
        s.SetGameStatus(message.Value);
        return true;
    case GameMessage::Kind::PlayerStatus:
        if (message.Value != 0 && message.Value != 1) {
            return false;
        }
        s.SetPlayerStatus(message.Value);
        return true;
    case GameMessage::Kind::Zar:
        s.AddPlayLine(message.Line);
        // The throw is noted under the colour whose turn it is, before the game itself hears of
        // it.
        dice_.Thrown(s.gameStatus_, message.Value);
        s.game_.NetworkThrow(message.Value);
        return true;
    case GameMessage::Kind::ThrowNumber:
        // Kept for AskMove, which sends it back with the move that answers this throw.
        throwNumber_ = message.Value;
        return true;
    case GameMessage::Kind::SeatKey:
        seatKey_ = message.Key;
        // Uses the address and port that Create stored before SitDown, since the key may come with
        // the very first bytes.
        KeepSeatKey(joinedAddress_, joinedPort_, s.playerName_, seatKey_);
        return true;
    case GameMessage::Kind::Move: {
        // The host's choice is checked against the game first; a pawn that cannot move never
        // reaches PickPawn.
        if (!s.IsMovable(message.Value, message.Pawn)) {
            return false;
        }
        const TNetwork::CallScope scope(s);
        // If more bytes arrive while the pawn is being played, Read only queues them and does not
        // start the queue in the middle of the move.
        s.busy_ = true;
        s.game_.PickPawn(message.Pawn);
        s.busy_ = false;
        return true;
    }
    case GameMessage::Kind::Rules:
        s.tableRules_ = message.Rules;
        s.game_.SetTableRules(message.Rules);
        if (!message.Rules.Classic()) {
            s.AddLine(RulesLine(message.Rules));
        }
        // Classic rules are confirmed too, though no line is added for them.
        link_->Send(WriteRulesConfirmed(message.Rules));
        return true;
    case GameMessage::Kind::RulesConfirmed:
        return true;
    case GameMessage::Kind::Pause:
        s.ShowTablePause(message.Value == 1);
        return true;
    case GameMessage::Kind::Position:
        s.game_.NetworkShowPosition(message.Position);
        // Both flags are settled before the callback, so its handler can already call
        // TakePositionShown.
        positionShown_ = true;
        s.seatChangePending_ = false;
        if (s.OnPositionShown) {
            s.OnPositionShown();
        }
        return true;
    }
    return true;
}

void TableGuest::Read(QByteArrayView bytes) {
    TNetwork& s = session_;
    if (s.mode_ != 2) {
        return;
    }
    // The beat, or the seat key that only a host that beats gives.
    bool beats = false;
    for (StreamItem& item : stream_.Feed(bytes)) {
        // One matching item is enough for the whole batch. The constant loses its last byte
        // because queued messages are compared without it.
        beats = beats || item.Message == AsBytes(AliveMessage).chopped(1) ||
                item.Message.startsWith(AsBytes(SeatKeyPrefix));
        if (item.kind == StreamItem::Kind::UsersInfo) {
            // User tables and messages share one queue, which keeps them in the order they
            // arrived.
            s.incoming_.push_back({0, {}, item.Table});
            continue;
        }
        // Told on arrival, even while the session is busy and the move itself must wait; it has to
        // come before the message is moved into the queue.
        if (s.OnMoveArrived && item.Message.startsWith(AsBytes(MovePrefix))) {
            s.OnMoveArrived(item.Message);
        }
        s.incoming_.push_back({0, std::move(item.Message), std::nullopt});
    }
    silence_.Heard(beats);
    // Tested before the queue is run, so nothing from a batch that breaks the stream or overfills
    // the queue is handled here.
    if (stream_.Broken() || s.incoming_.size() > TNetwork::QueueLimit) {
        s.Break();
        return;
    }
    if (!s.busy_) {
        s.ProcessQueue();
    }
}

void TableGuest::ConnectionLost() {
    // Both the socket and the silence watch report here; outside mode 2 there is no seat to give
    // up.
    if (session_.mode_ == 2) {
        session_.Break();
    }
}

} // namespace pulograd

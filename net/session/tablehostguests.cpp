/*
 * Deals with what comes from the guests: messages, joins, departures and the colours they hold.
 * GuestMessages acts at once on contributions to the die, chat and confirmed rules, but puts move
 * requests in the session's queue, from which Handle later takes them one by one and checks them
 * against the turn as it then stands. Joins either take a new entry at the end of the user table
 * or replace the connection of a seat whose key matches. Entries in the user table and in
 * userConnections_ belong together by index, so whatever moves one must move the other.
 */
#include "net/protocol/chatcleaning.h"
#include "net/protocol/dicemessages.h"
#include "net/protocol/gamereader.h"
#include "net/protocol/seatkey.h"
#include "net/session/tablehost.h"
#include "net/session/tnetwork.h"

#include <algorithm>

// What the host does with its guests: their messages, their joins and seats, and the colours
// it gives them.

namespace pulograd {

namespace {

// These follow a person's name directly, hence the leading spaces.
const QString ComeBackText = QString::fromUtf8(" се върна на масата.");
const QString SatDownText = QString::fromUtf8(" седна на масата.");
const QString LeftText = QString::fromUtf8(" става от масата.");

// The colour is used as an index as it stands, so callers pass one that has a name;
// ColourGivenText turns the others away first.
QString ColourText(PlayerColour colour) {
    return QString::fromUtf8(pulograd::ColourName[static_cast<std::size_t>(colour)].data());
}

// Who plays a colour now, or that they only look on.
QString ColourGivenText(const QString& name, PlayerColour colour) {
    if (!IsColour(colour)) {
        return name + QString::fromUtf8(" е кибик.");
    }
    return QString::fromUtf8("Цвят „") + ColourText(colour) + QString::fromUtf8("“ е на ") + name +
           QStringLiteral(".");
}

QString TakeColourQuestion(PlayerColour colour, const QString& holder, const QString& taker) {
    return QString::fromUtf8("Цвят „") + ColourText(colour) + QString::fromUtf8("“ е на ") +
           holder + QString::fromUtf8(". Наистина ли желаеш да го дадеш на ") + taker +
           QStringLiteral("?");
}

} // namespace

void TableHost::Handle(ConnectionId from, const QByteArray& bytes) {
    // The request has left the queue whether it is played or refused, so it is counted off first.
    // A new game may have cleared the counts meanwhile, and then there is nothing to count off.
    if (const auto queued = queuedMoves_.find(from); queued != queuedMoves_.end()) {
        --queued->second;
    }
    // A move counts only from the user holding its colour, while it can be made.
    const GameMessage message = ReadGameMessage(bytes);
    const std::int32_t user = UserOf(from);
    // The order matters: a user of -1 is caught before it serves as an index, and
    // AnswersTheThrowDue comes last because it notes the guest as one that numbers its requests
    // and reports stale ones. A request that fails is dropped without an answer.
    if (message.kind == GameMessage::Kind::Move && user >= 0 &&
        session_.users_.Users[static_cast<std::size_t>(user)].Colour == message.Value &&
        session_.IsMovable(message.Value, message.Pawn) &&
        AnswersTheThrowDue(from, message.Value, message.Throw)) {
        RunMove(message.Pawn);
    }
}

bool TableHost::AnswersTheThrowDue(ConnectionId from, PlayerColour colour,
                                   std::int32_t throwNumber) {
    // A request answers the throw it names, never another one of the same colour. A guest that
    // numbers its requests once must go on doing so; only an older guest's go without.
    if (throwNumber == 0) {
        return !numberingGuests_.contains(from);
    }
    // Noted even when the number turns out to be stale, since naming any throw shows that the
    // guest numbers its requests.
    numberingGuests_.insert(from);
    // If the latest throw is number 8, a request naming 7 is refused although its colour may be to
    // move again: it was meant for a pawn moved by the earlier throw.
    if (throwNumber == throwNumber_) {
        return true;
    }
    if (session_.OnStaleMoveRefused) {
        session_.OnStaleMoveRefused(colour, throwNumber);
    }
    return false;
}

std::int32_t TableHost::UserOf(ConnectionId connection) const {
    const UserTable& users = session_.users_;
    // Starts behind the host's entry. A connection that has not been given a seat yields -1, which
    // callers must check before indexing.
    for (std::int32_t i = 1; i < std::min(users.UserCount, MaxUsers); ++i) {
        if (userConnections_[static_cast<std::size_t>(i)] == connection &&
            users.Users[static_cast<std::size_t>(i)].IsTableHost == 0) {
            return i;
        }
    }
    return -1;
}

void TableHost::GuestMessages(ConnectionId connection, const std::vector<QByteArray>& messages) {
    TNetwork& s = session_;
    if (s.mode_ != 1) {
        return;
    }
    bool queued = false;
    for (const QByteArray& bytesOfMessage : messages) {
        // Taken out before ReadGameMessage and never queued, because the first throw may be
        // waiting for them.
        if (IsDiceMessage(bytesOfMessage)) {
            TakeContribution(connection, bytesOfMessage);
            continue;
        }
        const GameMessage message = ReadGameMessage(bytesOfMessage);
        if (message.kind == GameMessage::Kind::Chat) {
            GuestChat(connection, message.Text);
            // Passing the chat on sends to the whole table, and this guest or the table may be
            // gone afterwards; the rest of its messages is then dropped.
            if (s.mode_ != 1 || !door_.Holds(connection)) {
                return;
            }
        } else if (message.kind == GameMessage::Kind::RulesConfirmed) {
            // Only the answer to what this guest was told counts.
            if (const auto told = announced_.find(connection); UserOf(connection) >= 0 &&
                                                               told != announced_.end() &&
                                                               told->second == message.Rules) {
                confirmed_.insert(connection);
            }
        } else if (message.kind == GameMessage::Kind::Move) {
            std::int32_t& sent = queuedMoves_[connection];
            // Two limits apply, one for this guest and one for the whole queue, so a single guest
            // cannot fill it. A request beyond either is dropped.
            if (sent < TNetwork::QueuedPerGuest && s.incoming_.size() < TNetwork::QueueLimit) {
                ++sent;
                // The empty last field marks a guest's request; StartNewGame removes the entries
                // without a user table.
                s.incoming_.push_back({connection, bytesOfMessage, std::nullopt});
                queued = true;
            }
        }
    }
    // Started once, after the whole batch is queued. While the session is busy the requests stay
    // where they are.
    if (queued && !s.busy_) {
        s.ProcessQueue();
    }
}

void TableHost::GuestChat(ConnectionId connection, const QString& text) {
    const std::int32_t user = UserOf(connection);
    if (user < 0) {
        return;
    }
    // The name comes from the guest's seat, not from the message. The line is broadcast to the
    // sender as well, who sees it in the cleaned form.
    const QString name = session_.users_.Users[static_cast<std::size_t>(user)].NameText();
    const QString clean = CleanChatLine(text);
    session_.AddLine(name + QStringLiteral("> ") + clean);
    Broadcast(WriteChat(name, clean));
}

void TableHost::SendChatLine(const QString& clean) {
    // Expects a line that is already cleaned; unlike GuestChat, this does no cleaning of its own.
    session_.AddLine(session_.playerName_ + QStringLiteral(">") + clean);
    Broadcast(WriteChat(session_.playerName_, clean));
}

std::int32_t TableHost::GuestNamed(const QByteArray& name) const {
    const UserTable& users = session_.users_;
    for (std::int32_t i = 1; i < std::min(users.UserCount, MaxUsers); ++i) {
        if (SameName(users.Users[static_cast<std::size_t>(i)].Name(), name)) {
            return i;
        }
    }
    return -1;
}

void TableHost::AnswerJoin(ConnectionId connection, const QByteArray& name, const QByteArray& key) {
    UserTable& users = session_.users_;
    const QByteArray clean = CleanJoinName(name);
    // Asked once for both uses: taking back a seat still held under this name, and handing the
    // same key back to someone whose seat is gone.
    const bool rightKey = seatKeys_.Matches(clean, key);
    // This comes before RejectJoin because the person's old connection may still hold the seat,
    // and so the name. Without the right key such a join goes through the ordinary checks.
    if (const std::int32_t holder = GuestNamed(clean); holder > 0 && rightKey) {
        TakeSeatBack(holder, connection, clean, key);
        return;
    }
    if (const std::optional<QByteArray> rejection = RejectJoin(users, clean)) {
        door_.Send(connection, *rejection);
        return;
    }
    // The first free entry, which needs a UserCount below MaxUsers. Nothing in the table has been
    // touched for a join rejected above.
    const auto index = static_cast<std::size_t>(users.UserCount);
    users.Users[index] = UserRecord();
    users.Users[index].SetName(clean);
    const PlayerColour givenBack = ColourToGiveBack(clean);
    users.Users[index].Colour = givenBack;
    // The entry is complete before UserCount takes it in, because the loops over the guests go by
    // that count.
    userConnections_[index] = connection;
    ++users.UserCount;
    // The newcomer is admitted before the user table is broadcast, so its acceptance comes ahead
    // of the list that already contains it.
    door_.Admit(connection, WriteAccepted(session_.tableName_));
    SendUsersInfo();
    if (!offered_.Classic()) {
        // During a game the newcomer needs the rules being played, which may be the classic ones;
        // between games it is told what the table offers, so that it can confirm in time for the
        // next.
        AnnounceRules(connection, IsColour(session_.gameStatus_) ? session_.tableRules_ : offered_);
    }
    if (IsColour(session_.gameStatus_)) {
        TellPosition(connection);
    }
    TellPause(connection);
    // A person who showed the right key keeps it; anyone else gets a new one for this name.
    door_.Send(connection, WriteSeatKey(rightKey ? key : seatKeys_.Issue(clean)));
    if (IsColour(givenBack)) {
        Notice(users.Users[index].NameText() + ComeBackText);
        NewHolder(givenBack);
    } else {
        // The newcomer's own memo says where it sat down.
        Notice(users.Users[index].NameText() + SatDownText, connection);
    }
    session_.RefreshUserList();
}

void TableHost::TakeSeatBack(std::int32_t index, ConnectionId connection, const QByteArray& name,
                             const QByteArray& key) {
    const auto seat = static_cast<std::size_t>(index);
    const ConnectionId stale = userConnections_[seat];
    // The old connection is no longer this seat's: what it sent or still sends counts for nothing.
    userConnections_[seat] = connection;
    // The seat already points to the new connection, so UserOf no longer finds the old one.
    // GuestLeft therefore clears its queued requests and notes but stops before removing the user;
    // called before the change above, it would empty the seat.
    GuestLeft(stale);
    door_.Drop(stale);
    UserRecord& user = session_.users_.Users[seat];
    // Names match after case folding, so the spelling may differ from the one used before.
    user.SetName(name);
    door_.Admit(connection, WriteAccepted(session_.tableName_));
    SendUsersInfo();
    if (IsColour(session_.gameStatus_)) {
        TellPosition(connection);
    }
    TellPause(connection);
    door_.Send(connection, WriteSeatKey(key));
    Notice(user.NameText() + ComeBackText);
    if (IsColour(user.Colour)) {
        NewHolder(user.Colour);
    }
    session_.RefreshUserList();
}

PlayerColour TableHost::ColourToGiveBack(const QByteArray& name) {
    // Colours are kept only within a running game; afterwards the leftovers are forgotten, not
    // carried into the next one.
    if (!session_.GameRunning()) {
        returning_.Clear();
        return NoColour;
    }
    // Not when the host has given the colour to someone else meanwhile.
    const PlayerColour colour = returning_.TakeColour(name);
    // When no colour was kept for the name, either branch gives NoColour.
    return session_.HeldByPerson(colour) ? NoColour : colour;
}

void TableHost::TellPosition(ConnectionId connection) {
    door_.Send(connection,
               inForce_.ForNewcomer(session_.game_.Position(), session_.gameStatus_,
                                    session_.playerStatus_, throwNumber_, session_.game_.IsOver()));
}

void TableHost::TellPause(ConnectionId connection) {
    if (session_.tablePaused_) {
        door_.Send(connection, WritePause(true));
    }
}

void TableHost::GuestLeft(ConnectionId connection) {
    // What is kept by connection goes first, also for a connection that holds no seat.
    queuedMoves_.erase(connection);
    announced_.erase(connection);
    confirmed_.erase(connection);
    numberingGuests_.erase(connection);
    std::erase_if(session_.incoming_,
                  [connection](const TNetwork::Incoming& item) { return item.from == connection; });
    UserTable& users = session_.users_;
    const std::int32_t user = UserOf(connection);
    if (user < 0) {
        return;
    }
    // A reference into the table: the name and the colour must be read before the loop below
    // writes over this entry.
    const UserRecord& leaving = users.Users[static_cast<std::size_t>(user)];
    if (session_.GameRunning()) {
        returning_.Left(leaving.Name(), leaving.Colour);
    } else {
        returning_.Clear();
    }
    const QString leaver = leaving.NameText();
    // Closes the gap, connections along with records. With a UserCount of 4 and user 1 leaving,
    // entry 2 moves to 1 and 3 to 2, then the count becomes 3 and entry 3 is emptied.
    for (std::int32_t i = user; i + 1 < std::min(users.UserCount, MaxUsers); ++i) {
        users.Users[static_cast<std::size_t>(i)] = users.Users[static_cast<std::size_t>(i + 1)];
        userConnections_[static_cast<std::size_t>(i)] =
            userConnections_[static_cast<std::size_t>(i + 1)];
    }
    --users.UserCount;
    users.Users[static_cast<std::size_t>(users.UserCount)] = UserRecord();
    userConnections_[static_cast<std::size_t>(users.UserCount)] = 0;
    // Sent after the removal, so it goes to those who are still seated.
    Notice(leaver + LeftText);
    UsersChanged();
}

void TableHost::UsersChanged() {
    SendUsersInfo();
    session_.RefreshUserList();
    // If the person who left had to move, Settle has the computer do it. During a running call
    // this has to wait.
    if (session_.activeCalls_ == 0) {
        session_.Settle();
    }
}

void TableHost::NewHolder(PlayerColour colour) {
    deadline_.ClearMisses(colour);
    // A holder of another colour, or one whose move is not due yet, gets the time started later by
    // PlayerStatusSet.
    if (colour == session_.gameStatus_ && session_.playerStatus_ == 1 && !session_.busy_) {
        deadline_.Start(colour);
    }
}

void TableHost::ColourClick(std::int32_t userNumber, PlayerColour colour) {
    UserTable& users = session_.users_;
    // User numbers count from 1, so number 3 is entry 2 and number 1 is the host.
    if (userNumber < 1 || userNumber > users.UserCount || colour < NoColour || colour > Blue) {
        return;
    }
    if (!MayTakeColour(userNumber, colour)) {
        return;
    }
    UserRecord& user = users.Users[static_cast<std::size_t>(userNumber - 1)];
    // Compared before the loop below, which may take the colour from this very user for a moment.
    const bool changed = user.Colour != colour;
    // A colour has one holder at most, while NoColour may be shared by many and is taken from
    // nobody.
    if (colour > NoColour) {
        for (std::int32_t i = 0; i < users.UserCount; ++i) {
            if (users.Users[static_cast<std::size_t>(i)].Colour == colour) {
                users.Users[static_cast<std::size_t>(i)].Colour = NoColour;
            }
        }
    }
    user.Colour = colour;
    if (colour > NoColour) {
        NewHolder(colour);
    }
    if (changed) {
        Notice(ColourGivenText(user.NameText(), colour));
    }
    session_.UpdateHumanColour();
    UsersChanged();
}

bool TableHost::MayTakeColour(std::int32_t userNumber, PlayerColour colour) {
    const UserTable& users = session_.users_;
    // The host's own colour is the host's to give; a guest's is asked about first.
    std::int32_t holder = 0;
    // Entry 0, the host, is left out, so a holder of 0 can stand for nobody to ask about. A user
    // who already holds the colour is not asked about either.
    for (std::int32_t i = 1; i < users.UserCount && colour > NoColour; ++i) {
        if (users.Users[static_cast<std::size_t>(i)].Colour == colour && i != userNumber - 1) {
            holder = i;
        }
    }
    if (holder == 0) {
        return true;
    }
    // Names are noted before the question because entries move up when a guest leaves. If the
    // holder was entry 2 and left meanwhile, another person may sit there now, and the comparison
    // below turns the answer down.
    const QByteArray holderName = users.Users[static_cast<std::size_t>(holder)].Name();
    const QByteArray takerName = users.Users[static_cast<std::size_t>(userNumber - 1)].Name();
    if (!session_.ui_.Ask(
            TakeColourQuestion(colour, users.Users[static_cast<std::size_t>(holder)].NameText(),
                               users.Users[static_cast<std::size_t>(userNumber - 1)].NameText()))) {
        return false;
    }
    // The table went on while the question was open: the answer holds only for the same two
    // people and the same colour.
    return session_.mode_ == 1 && userNumber <= users.UserCount && holder < users.UserCount &&
           users.Users[static_cast<std::size_t>(userNumber - 1)].Name() == takerName &&
           users.Users[static_cast<std::size_t>(holder)].Name() == holderName &&
           users.Users[static_cast<std::size_t>(holder)].Colour == colour;
}

} // namespace pulograd

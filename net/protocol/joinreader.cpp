/*
 * Reads a host's replies while joining, and gives the host its own checks of a join request. Read
 * normally takes each event as one text and compares it with the known replies. A user table may
 * span several events: its header sets holding_, later events go to pending_, and
 * CompleteUsersInfo decodes the table once it is full. ReadJoinRequest and RejectJoin keep no
 * state.
 */
#include "net/protocol/joinreader.h"

#include "net/protocol/tablemessages.h"
#include "net/protocol/windows1251.h"

#include <algorithm>

namespace pulograd {

namespace {

QByteArrayView View(std::string_view text) {
    return QByteArrayView(text.data(), static_cast<qsizetype>(text.size()));
}

// The text of a read event: its bytes up to the first zero byte.
QByteArrayView TextOf(QByteArrayView event) {
    const qsizetype zero = event.indexOf('\0');
    return zero < 0 ? event : event.first(zero);
}

} // namespace

JoinReply JoinReader::Read(QByteArrayView event) {
    // While a table is being collected the event is raw record data, so it must not be matched
    // against the reply texts. No more than the missing bytes are taken.
    if (holding_) {
        pending_ += event.first(std::min(event.size(), RecordsMissing()));
        return CompleteUsersInfo();
    }
    const QByteArrayView text = TextOf(event);
    JoinReply reply;
    if (text.isEmpty()) {
        return reply;
    }
    if (text == View(Greeting)) {
        reply.kind = JoinReply::Kind::Greeting;
    } else if (text == View(TableFullReply)) {
        reply.kind = JoinReply::Kind::TableFull;
    } else if (text == View(NameTakenReply)) {
        reply.kind = JoinReply::Kind::NameTaken;
    } else if (text.startsWith(View(AcceptedPrefix))) {
        reply.kind = JoinReply::Kind::Accepted;
        reply.TableName = FromWindows1251(text.sliced(AcceptedPrefix.size()));
    } else if (text.startsWith(View(UsersInfoPrefix))) {
        const QByteArrayView rest = text.sliced(UsersInfoPrefix.size());
        const qsizetype plus = rest.indexOf(FieldSeparator);
        if (plus < 0) {
            return reply;
        }
        const std::optional<std::int32_t> count = ReadDecimal(rest.first(plus));
        // The count is checked before holding_ is set, so a bad header leaves the reader ready for
        // the next reply.
        if (!count || *count < 0 || *count > MaxUsers) {
            return reply;
        }
        const qsizetype recordsAt = static_cast<qsizetype>(UsersInfoPrefix.size()) + plus + 1;
        pendingCount_ = *count;
        holding_ = true;
        pending_.clear();
        // Cut from the event and not from the text, which ends at the first zero byte and could
        // lose part of the records. The offset fits both because the text is the front of the
        // event; for "USERSINFO+2+" it is 10 + 1 + 1 = 12.
        const QByteArrayView records = event.sliced(recordsAt);
        pending_ += records.first(std::min(records.size(), RecordsMissing()));
        return CompleteUsersInfo();
    }
    return reply;
}

qsizetype JoinReader::RecordsMissing() const {
    return static_cast<qsizetype>(UserTableSize) - pending_.size();
}

// Gives the default reply until all 320 bytes are there: after 200 bytes, 120 are still missing.
// The holding state is cleared whether or not the table decodes, so the next event is read as text
// again.
JoinReply JoinReader::CompleteUsersInfo() {
    JoinReply reply;
    if (RecordsMissing() > 0) {
        return reply;
    }
    const std::optional<UserTable> table = DecodeUsers(pendingCount_, pending_);
    pending_.clear();
    pendingCount_ = 0;
    holding_ = false;
    if (table) {
        reply.kind = JoinReply::Kind::UsersInfo;
        reply.Table = *table;
    }
    return reply;
}

std::optional<QByteArray> ReadJoinRequest(QByteArrayView event) {
    const QByteArrayView text = TextOf(event);
    if (!text.startsWith(View(JoinRequestPrefix))) {
        return std::nullopt;
    }
    return CutName(text.sliced(JoinRequestPrefix.size()));
}

// Gives the refusal to send, or nothing when the guest may join. A full table is reported before a
// taken name.
std::optional<QByteArray> RejectJoin(const UserTable& table, QByteArrayView name) {
    if (table.UserCount >= MaxUsers) {
        return QByteArray(TableFullReply.data(), static_cast<qsizetype>(TableFullReply.size()));
    }
    // Cut as in ReadJoinRequest, so an overlong name is compared in the form in which it would be
    // used.
    const QByteArray cut = CutName(name);
    for (std::int32_t i = 0; i < std::min(table.UserCount, MaxUsers); ++i) {
        if (table.Users[static_cast<std::size_t>(i)].Name() == cut) {
            return QByteArray(NameTakenReply.data(), static_cast<qsizetype>(NameTakenReply.size()));
        }
    }
    return std::nullopt;
}

} // namespace pulograd

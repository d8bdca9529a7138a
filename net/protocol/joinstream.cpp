/*
 * Cuts the host's byte stream into join replies for a guest, however the bytes were split. Feed
 * appends to pending_ and calls ReadOne until a reply is incomplete or the user table has come.
 * ReadOne recognises fixed texts itself and passes "OK+" and "USERSINFO+" to their own readers,
 * each reporting how many bytes it used. ReadUsersInfo alone sets complete_; from then on Feed
 * only stores bytes, and TakeGamePhaseBytes hands them over.
 */
#include "net/protocol/joinstream.h"

#include "net/protocol/tablemessages.h"
#include "net/protocol/tablepassword.h"
#include "net/protocol/windows1251.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace pulograd {

namespace {

// Whether `bytes` may still grow into `text`.
bool MayBecome(QByteArrayView bytes, std::string_view text) {
    // Strictly shorter, because a text that has fully arrived is matched before this is asked.
    return bytes.size() < static_cast<qsizetype>(text.size()) && AsBytes(text).startsWith(bytes);
}

// The replies that are whole messages of fixed text.
constexpr std::array<std::pair<std::string_view, JoinReply::Kind>, 4> FixedReplies{{
    {Greeting, JoinReply::Kind::Greeting},
    {TableFullReply, JoinReply::Kind::TableFull},
    {NameTakenReply, JoinReply::Kind::NameTaken},
    {WrongPasswordReply, JoinReply::Kind::WrongPassword},
}};

} // namespace

std::vector<JoinReply> JoinStream::Feed(QByteArrayView bytes) {
    std::vector<JoinReply> replies;
    pending_ += bytes;
    // The bytes are appended before this check, so game-phase bytes that come after the table are
    // kept for TakeGamePhaseBytes.
    if (complete_) {
        return replies;
    }
    qsizetype used = 0;
    while (!complete_ && used < pending_.size()) {
        qsizetype taken = 0;
        if (ReadOne(QByteArrayView(pending_).sliced(used), replies, taken) == Step::NeedMore) {
            break;
        }
        // At least one byte is used per round, so the loop ends even if a step reports none.
        used += std::max<qsizetype>(taken, 1);
    }
    pending_.remove(0, used);
    return replies;
}

QByteArray JoinStream::TakeGamePhaseBytes() {
    if (!complete_) {
        return {};
    }
    // Clearing after the move gives pending_ a defined empty state; later Feed calls fill it again
    // and a later call here returns just those newer bytes.
    QByteArray bytes = std::move(pending_);
    pending_.clear();
    return bytes;
}

JoinStream::Step JoinStream::ReadOne(QByteArrayView rest, std::vector<JoinReply>& replies,
                                     qsizetype& used) {
    for (const auto& [text, kind] : FixedReplies) {
        if (rest.startsWith(AsBytes(text))) {
            JoinReply reply;
            reply.kind = kind;
            replies.push_back(reply);
            used = static_cast<qsizetype>(text.size());
            return Step::Reply;
        }
    }
    if (rest.startsWith(AsBytes(AcceptedPrefix))) {
        return ReadAccepted(rest, replies, used);
    }
    if (rest.startsWith(AsBytes(UsersInfoPrefix))) {
        return ReadUsersInfo(rest, replies, used);
    }
    // Reached only when no reply's opening is whole. "Wel" or "USERS" waits for more; anything
    // else loses one byte, so a reply that begins further on is still found.
    for (const std::string_view text : {Greeting, TableFullReply, NameTakenReply,
                                        WrongPasswordReply, AcceptedPrefix, UsersInfoPrefix}) {
        if (MayBecome(rest, text)) {
            return Step::NeedMore;
        }
    }
    used = 1;
    return Step::Skip;
}

JoinStream::Step JoinStream::ReadAccepted(QByteArrayView rest, std::vector<JoinReply>& replies,
                                          qsizetype& used) {
    const QByteArrayView name = rest.sliced(AcceptedPrefix.size());
    // The longest name and the header after it: where the header must have begun.
    const auto longest = static_cast<qsizetype>(UserRecord::NameCapacity);
    // With a 20-byte name and the 10-byte header this is 30 bytes: a header beginning at offset
    // 20, the last place possible, still fits inside.
    const qsizetype window = longest + static_cast<qsizetype>(UsersInfoPrefix.size());
    qsizetype end = name.first(std::min(name.size(), window)).indexOf(AsBytes(UsersInfoPrefix));
    if (end < 0) {
        // The reply is held back until the header shows where the name ends, since "OK+" carries
        // no terminator and a short name might still be growing.
        if (name.size() < window) {
            return Step::NeedMore;
        }
        // No user table follows where a name could end: take what a name can hold.
        end = longest;
    }
    QByteArrayView text = name.first(end);
    if (const qsizetype zero = text.indexOf('\0'); zero >= 0) {
        text = text.first(zero);
    }
    JoinReply reply;
    reply.kind = JoinReply::Kind::Accepted;
    reply.TableName = FromWindows1251(CutName(text));
    replies.push_back(reply);
    // The header itself is not used up. For "OK+DenUSERSINFO+" end is 3 and used is 6, so the next
    // ReadOne starts at "USERSINFO+".
    used = static_cast<qsizetype>(AcceptedPrefix.size()) + end;
    return Step::Reply;
}

JoinStream::Step JoinStream::ReadUsersInfo(QByteArrayView rest, std::vector<JoinReply>& replies,
                                           qsizetype& used) {
    const auto header = static_cast<qsizetype>(UsersInfoPrefix.size());
    const QByteArrayView field = rest.sliced(header);
    // Looks through 12 bytes, the longest decimal of 11 and its "+". With 11 bytes or fewer and no
    // "+", the count may still be arriving.
    const qsizetype plus =
        field.first(std::min(field.size(), MaxDecimalLength + 1)).indexOf(FieldSeparator);
    if (plus < 0) {
        if (field.size() <= MaxDecimalLength) {
            return Step::NeedMore;
        }
        used = header;
        return Step::Skip;
    }
    const std::optional<std::int32_t> count = ReadDecimal(field.first(plus));
    if (!count || *count < 0 || *count > MaxUsers) {
        // Skips just the header and its count; the bytes behind them are searched again for a
        // reply.
        used = header + plus + 1;
        return Step::Skip;
    }
    const qsizetype recordsAt = header + plus + 1;
    // For "USERSINFO+10+" the records start at 13 and the whole is 333 bytes long. The records are
    // raw and may contain any byte, so their end comes from this length and not from a separator.
    const qsizetype length = recordsAt + static_cast<qsizetype>(UserTableSize);
    if (rest.size() < length) {
        return Step::NeedMore;
    }
    used = length;
    // used is already set, so a table that does not decode is skipped whole and the handshake
    // stays open.
    const std::optional<UserTable> table = DecodeUsers(*count, rest.sliced(recordsAt));
    if (!table) {
        return Step::Skip;
    }
    JoinReply reply;
    reply.kind = JoinReply::Kind::UsersInfo;
    reply.Table = *table;
    replies.push_back(reply);
    complete_ = true;
    return Step::Reply;
}

} // namespace pulograd

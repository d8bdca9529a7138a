/*
 * Feed appends new bytes to pending_ and lets CutNext take items off the front until it returns 0,
 * then removes all used bytes in one step. The first bytes decide whether an item ends at ";" or
 * is a user table of fixed size. searchFrom_ remembers between calls what was already searched.
 * Items cut before a break are still returned; later calls return none.
 */
#include "net/protocol/gamestream.h"

#include "net/protocol/tablemessages.h"

#include <algorithm>
#include <optional>

namespace pulograd {

namespace {

const QByteArrayView UsersInfoHeader = AsBytes(UsersInfoPrefix);

// Whether `bytes` may still grow into a "USERSINFO+" header.
bool MayBecomeUsersInfo(QByteArrayView bytes) {
    // "USERS" must wait for more bytes, while "USERSX" cannot become the header and is searched
    // for ";" at once.
    return bytes.size() < UsersInfoHeader.size() && UsersInfoHeader.startsWith(bytes);
}

} // namespace

std::vector<StreamItem> GameStream::Feed(QByteArrayView bytes) {
    std::vector<StreamItem> items;
    if (broken_) {
        return items;
    }
    pending_ += bytes;
    qsizetype used = 0;
    qsizetype searchFrom = searchFrom_;
    while (!broken_) {
        const qsizetype length = CutNext(QByteArrayView(pending_).sliced(used), searchFrom, items);
        if (length == 0) {
            break;
        }
        used += length;
        // The bytes behind a cut item have not been searched yet.
        searchFrom = 0;
    }
    pending_.remove(0, used);
    // What is left holds no ";" (or is a user table, which is measured, not searched).
    searchFrom_ = pending_.size();
    // Checked after the cut, so a large read full of complete items does not count against the
    // limit.
    if (pending_.size() > PendingLimit) {
        broken_ = true;
    }
    if (broken_) {
        pending_.clear();
        searchFrom_ = 0;
    }
    return items;
}

qsizetype GameStream::CutNext(QByteArrayView rest, qsizetype searchFrom,
                              std::vector<StreamItem>& items) {
    if (rest.isEmpty() || MayBecomeUsersInfo(rest)) {
        return 0;
    }
    if (rest.startsWith(UsersInfoHeader)) {
        return CutUsersInfo(rest, items);
    }
    const qsizetype end = rest.indexOf(MessageEnd, searchFrom);
    if (end < 0) {
        return 0;
    }
    items.push_back({StreamItem::Kind::Message, rest.first(end).toByteArray(), {}});
    // Counting the ";" makes an empty message 1 long, distinct from the 0 that means incomplete.
    return end + 1;
}

qsizetype GameStream::CutUsersInfo(QByteArrayView rest, std::vector<StreamItem>& items) {
    const QByteArrayView field = rest.sliced(UsersInfoHeader.size());
    const qsizetype plus =
        field.first(std::min(field.size(), MaxDecimalLength + 1)).indexOf(FieldSeparator);
    if (plus < 0) {
        // Without a "+" soon after the header the count is no number: the framing is lost.
        broken_ = field.size() > MaxDecimalLength;
        return 0;
    }
    const std::optional<std::int32_t> count = ReadDecimal(field.first(plus));
    if (!count) {
        broken_ = true;
        return 0;
    }
    const qsizetype headerLength = UsersInfoHeader.size() + plus + 1;
    // For "USERSINFO+3+" the header is 10 + 1 + 1 = 12 bytes, so the item is 332 long.
    const qsizetype length = headerLength + static_cast<qsizetype>(UserTableSize);
    if (rest.size() < length) {
        return 0;
    }
    if (const std::optional<UserTable> table = DecodeUsers(*count, rest.sliced(headerLength))) {
        items.push_back({StreamItem::Kind::UsersInfo, {}, *table});
    }
    // Returned even when the table was not decoded, so its bytes are skipped and the next item
    // starts in the right place.
    return length;
}

} // namespace pulograd

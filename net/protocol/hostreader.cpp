/*
 * Turns one guest's raw bytes first into a join request and then into game messages, with input_
 * holding whatever is incomplete in either phase. ReadJoinRequest gathers bytes until
 * RequestComplete finds an end, or leaves a deadline that JoinRequestDue checks later. Both finish
 * through TakeName, which stores the key and password, empties input_ and clears the deadline, so
 * the game phase starts without join bytes. SetPasswordAsked has to come before the request is
 * read, because it decides which field ends it.
 */
#include "net/protocol/hostreader.h"

#include "net/protocol/seatkey.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/tablepassword.h"
#include "net/protocol/userrecord.h"

#include <algorithm>

namespace pulograd {

namespace {

const QByteArrayView RequestPrefix = AsBytes(JoinRequestPrefix);

} // namespace

std::optional<QByteArray> HostReader::ReadJoinRequest(QByteArrayView bytes, std::int64_t now) {
    // Takes no more than the room left under InputLimit; the excess of a join-phase read is
    // dropped, not reported as an overflow.
    input_ += bytes.first(std::min(bytes.size(), InputLimit - input_.size()));
    if (!input_.startsWith(RequestPrefix)) {
        // A short input such as "Conn" is kept because it may still grow into the prefix; "Cx" or
        // a full-length mismatch is cleared.
        if (input_.size() >= RequestPrefix.size() || !RequestPrefix.startsWith(input_)) {
            input_.clear();
        }
        return std::nullopt;
    }
    if (RequestComplete(QByteArrayView(input_).sliced(RequestPrefix.size()))) {
        return TakeName();
    }
    // The deadline is set once and later bytes do not move it: a request first seen at 1000 is due
    // at 1200 even if more of it comes at 1150.
    if (joinDeadline_ < 0) {
        joinDeadline_ = now + JoinNameWait;
    }
    return std::nullopt;
}

std::optional<QByteArray> HostReader::JoinRequestDue(std::int64_t now) {
    if (joinDeadline_ < 0 || now < joinDeadline_) {
        return std::nullopt;
    }
    return TakeName();
}

namespace {

// The fields a join request may carry after its name's zero byte, in this order.
struct JoinField {
    std::string_view prefix;
    qsizetype longestValue;
};
constexpr JoinField KeyField{SeatKeyPrefix, SeatKeyLength};
constexpr JoinField PasswordField{PasswordPrefix, MaxPasswordLength};

enum class FieldsRead {
    Whole,   // the fields end with the last one the table waits for
    Partial, // what came so far may still become one
    Foreign, // bytes that begin no field: left to the name's rule
};

// Reads the fields after the zero byte into `key` and `password` (each empty when missing).
FieldsRead ReadJoinFields(QByteArrayView rest, bool passwordAsked, QByteArray& key,
                          QByteArray& password) {
    key.clear();
    password.clear();
    for (const JoinField* field : {&KeyField, &PasswordField}) {
        const QByteArrayView prefix = AsBytes(field->prefix);
        // An empty rest also counts as a partial prefix, so a request that stops right after the
        // zero byte, or after the key when a password is asked for, keeps waiting.
        if (rest.size() < prefix.size() && prefix.startsWith(rest)) {
            return FieldsRead::Partial;
        }
        if (!rest.startsWith(prefix)) {
            continue;
        }
        const QByteArrayView value = rest.sliced(prefix.size());
        const qsizetype end = value.indexOf(MessageEnd);
        if (end < 0) {
            // A value of exactly the longest length may still get its ";", so 32 key digits
            // without one are Partial, while 33 are Foreign.
            return value.size() > field->longestValue ? FieldsRead::Foreign : FieldsRead::Partial;
        }
        if (end > field->longestValue) {
            return FieldsRead::Foreign;
        }
        (field == &KeyField ? key : password) = value.first(end).toByteArray();
        rest = rest.sliced(prefix.size() + end + 1);
        // A table without a password reads no further than the key, as tables always have.
        if (!passwordAsked || field == &PasswordField) {
            return FieldsRead::Whole;
        }
    }
    return rest.isEmpty() ? FieldsRead::Partial : FieldsRead::Foreign;
}

} // namespace

bool HostReader::RequestComplete(QByteArrayView afterPrefix) const {
    const qsizetype zero = afterPrefix.indexOf('\0');
    const auto capacity = static_cast<qsizetype>(UserRecord::NameCapacity);
    // Without a zero byte within reach of a name, only the length decides: 20 bytes are a whole
    // name.
    if (zero < 0 || zero > capacity) {
        return afterPrefix.size() >= capacity;
    }
    QByteArray key;
    QByteArray password;
    switch (ReadJoinFields(afterPrefix.sliced(zero + 1), passwordAsked_, key, password)) {
    case FieldsRead::Whole:
        return true;
    case FieldsRead::Partial:
        return false;
    case FieldsRead::Foreign:
        break;
    }
    // Bytes after the zero that form no field fall under the same length rule, counted from the
    // prefix on, zero byte included.
    return afterPrefix.size() >= capacity;
}

std::optional<QByteArray> HostReader::TakeName() {
    QByteArrayView name = QByteArrayView(input_).sliced(RequestPrefix.size());
    seatKey_.clear();
    password_.clear();
    if (const qsizetype zero = name.indexOf('\0'); zero >= 0) {
        QByteArray key;
        QByteArray password;
        // The result is ignored on purpose: when the wait ran out the fields may be partial, and a
        // key read before an unfinished password still counts.
        ReadJoinFields(name.sliced(zero + 1), passwordAsked_, key, password);
        if (IsSeatKey(key)) {
            seatKey_ = key;
        }
        password_ = password;
        name = name.first(zero);
    }
    QByteArray cut = CutName(name);
    input_.clear();
    joinDeadline_ = -1;
    return cut;
}

std::vector<QByteArray> HostReader::ReadMessages(QByteArrayView bytes) {
    std::vector<QByteArray> messages;
    if (overflowed_) {
        return messages;
    }
    // What an earlier call left holds no ";", so the search starts at the new bytes. With "AB"
    // waiting and "C;D;E" arriving, it starts at 2, yields "ABC" and "D", and leaves "E".
    qsizetype searchFrom = input_.size();
    input_ += bytes;
    qsizetype start = 0;
    for (qsizetype end = input_.indexOf(MessageEnd, searchFrom); end >= 0;
         end = input_.indexOf(MessageEnd, start)) {
        messages.push_back(input_.sliced(start, end - start));
        start = end + 1;
    }
    input_.remove(0, start);
    // Only the unfinished remainder is measured, so a large read made of complete messages passes.
    // Messages cut by this call are still returned; later calls return none.
    if (input_.size() > InputLimit) {
        overflowed_ = true;
        input_.clear();
    }
    return messages;
}

} // namespace pulograd

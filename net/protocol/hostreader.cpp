#include "net/protocol/hostreader.h"

#include "net/protocol/seatkey.h"
#include "net/protocol/tablemessages.h"
#include "net/protocol/userrecord.h"

#include <algorithm>

namespace pulograd {

namespace {

const QByteArrayView RequestPrefix = AsBytes(JoinRequestPrefix);

} // namespace

std::optional<QByteArray> HostReader::ReadJoinRequest(QByteArrayView bytes, std::int64_t now) {
    input_ += bytes.first(std::min(bytes.size(), InputLimit - input_.size()));
    if (!input_.startsWith(RequestPrefix)) {
        if (input_.size() >= RequestPrefix.size() || !RequestPrefix.startsWith(input_)) {
            input_.clear();
        }
        return std::nullopt;
    }
    if (RequestComplete(QByteArrayView(input_).sliced(RequestPrefix.size()))) {
        return TakeName();
    }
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

bool HostReader::RequestComplete(QByteArrayView afterPrefix) const {
    const qsizetype zero = afterPrefix.indexOf('\0');
    const auto capacity = static_cast<qsizetype>(UserRecord::NameCapacity);
    if (zero < 0 || zero > capacity) {
        return afterPrefix.size() >= capacity;
    }
    // After the zero byte, a key field ends at its ";"; anything else is left to the name's rule.
    const QByteArrayView field = afterPrefix.sliced(zero + 1);
    const QByteArrayView prefix = AsBytes(SeatKeyPrefix);
    const bool mayBeKey =
        field.size() < prefix.size() ? prefix.startsWith(field) : field.startsWith(prefix);
    if (!mayBeKey) {
        return afterPrefix.size() >= capacity;
    }
    return field.contains(MessageEnd) || field.size() >= SeatKeyFieldLength;
}

std::optional<QByteArray> HostReader::TakeName() {
    QByteArrayView name = QByteArrayView(input_).sliced(RequestPrefix.size());
    seatKey_.clear();
    if (const qsizetype zero = name.indexOf('\0'); zero >= 0) {
        const QByteArrayView field = name.sliced(zero + 1);
        const QByteArrayView prefix = AsBytes(SeatKeyPrefix);
        if (field.startsWith(prefix) && field.size() >= SeatKeyFieldLength &&
            field[SeatKeyFieldLength - 1] == MessageEnd) {
            const QByteArrayView key = field.sliced(prefix.size(), SeatKeyLength);
            if (IsSeatKey(key)) {
                seatKey_ = key.toByteArray();
            }
        }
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
    qsizetype searchFrom = input_.size();
    input_ += bytes;
    qsizetype start = 0;
    for (qsizetype end = input_.indexOf(MessageEnd, searchFrom); end >= 0;
         end = input_.indexOf(MessageEnd, start)) {
        messages.push_back(input_.sliced(start, end - start));
        start = end + 1;
    }
    input_.remove(0, start);
    if (input_.size() > InputLimit) {
        overflowed_ = true;
        input_.clear();
    }
    return messages;
}

} // namespace pulograd

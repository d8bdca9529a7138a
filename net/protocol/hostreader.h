#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>
#include <vector>

namespace pulograd {

// The host's reading of what one guest sends, whatever the read events that carry it.
// Before the join only a join request counts: "Connect me+" and a name. Its name is complete at
// 20 bytes; with fewer, more may still be on the way, so the request is due once no more has come
// for JoinNameWait milliseconds after it began. Bytes that
// cannot begin a join request are dropped. A name may be followed by a zero byte and a seat key
// field ("SEATKEY+K;"): the request is then complete at the field's ";", and SeatKey() gives the
// key (empty when the field is missing or malformed). At a table with a password the request is
// complete at the password field ("PASSWORD+P;", after the key if there is one) instead, and
// Password() gives P; a request without one is due when its wait runs out. After the join the
// guest's bytes are cut into messages at ";". More than InputLimit bytes without a ";" overflow the
// reader: the guest must go.
class HostReader {
  public:
    static constexpr qsizetype InputLimit = 64 * 1024;
    static constexpr std::int64_t JoinNameWait = 200;

    // Join phase: the name (its bytes up to a zero byte, at most 20) once the request is complete.
    std::optional<QByteArray> ReadJoinRequest(QByteArrayView bytes, std::int64_t now);
    // Join phase: the name of a request whose wait has run out by `now`.
    std::optional<QByteArray> JoinRequestDue(std::int64_t now);
    // Whether the table has a password, so that a request ends with its field.
    void SetPasswordAsked(bool asked) { passwordAsked_ = asked; }
    // The seat key and the password of the request taken last; empty for none.
    const QByteArray& SeatKey() const { return seatKey_; }
    const QByteArray& Password() const { return password_; }
    // When a waiting request is due; -1 when none waits.
    std::int64_t JoinDeadline() const { return joinDeadline_; }

    // Game phase: the messages the bytes complete, without their ";".
    std::vector<QByteArray> ReadMessages(QByteArrayView bytes);
    bool Overflowed() const { return overflowed_; }

  private:
    std::optional<QByteArray> TakeName();
    // Whether the bytes after the request's prefix make a whole request.
    bool RequestComplete(QByteArrayView afterPrefix) const;

    QByteArray input_;
    QByteArray seatKey_;
    QByteArray password_;
    bool passwordAsked_ = false;
    std::int64_t joinDeadline_ = -1;
    bool overflowed_ = false;
};

} // namespace pulograd

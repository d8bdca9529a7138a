/*
 * Takes each accepted connection from the greeting through its join request to an admitted guest,
 * with one entry in guests_ for each. Arriving bytes go to the guest's reader: before the join
 * they yield a name, which AskToJoin checks against the password and passes to OnJoinRequest;
 * after Admit they yield messages for OnMessages. Tick does what depends on time, and UpdateTimer
 * keeps the timer running only while a guest is unjoined or has a pause to end. Open comes before
 * Connected, which ignores connections while there is no link.
 */
#include "net/session/hostdoor.h"

#include "net/protocol/tablemessages.h"
#include "net/protocol/tablepassword.h"

#include <QElapsedTimer>
#include <algorithm>

namespace pulograd {

namespace {

constexpr int TickInterval = 10;

std::int64_t SteadyMilliseconds() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

} // namespace

HostDoor::HostDoor() : clock_(SteadyMilliseconds) {
    timer_.setInterval(TickInterval);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

void HostDoor::Open(std::unique_ptr<HostLink> link) {
    link_ = std::move(link);
}

void HostDoor::Close() {
    timer_.stop();
    if (!link_) {
        return;
    }
    for (const auto& [connection, guest] : guests_) {
        link_->Close(connection);
    }
    guests_.clear();
    link_.reset();
}

void HostDoor::Connected(ConnectionId connection) {
    if (!link_) {
        return;
    }
    QByteArray address = link_->PeerAddress(connection);
    if (!RoomToWait(address)) {
        link_->Close(connection);
        return;
    }
    // The entry must exist before the greeting goes out, because Send ignores a connection that
    // guests_ does not hold.
    Guest& guest = guests_[connection];
    guest.acceptedAt = Now();
    guest.address = std::move(address);
    // The reader is told this once, on accepting, so the password has to be set before guests
    // connect.
    guest.reader.SetPasswordAsked(!password_.isEmpty());
    Send(connection, WriteGreeting());
    UpdateTimer();
}

bool HostDoor::RoomToWait(const QByteArray& address) const {
    std::int32_t waiting = 0;
    std::int32_t fromAddress = 0;
    for (const auto& [connection, guest] : guests_) {
        if (!guest.joined) {
            ++waiting;
            // A guest with an unknown address counts only towards the total, so such guests do not
            // use up one another's share.
            fromAddress += !address.isEmpty() && guest.address == address ? 1 : 0;
        }
    }
    // The newcomer is not counted yet: with 9 waiting it may become the tenth, with 10 it is
    // turned away.
    return waiting < MaxWaitingConnections && fromAddress < MaxWaitingPerAddress;
}

void HostDoor::Read(ConnectionId connection, QByteArrayView bytes) {
    const auto found = guests_.find(connection);
    if (!link_ || found == guests_.end()) {
        return;
    }
    Guest& guest = found->second;
    if (!guest.joined) {
        if (guest.answered) {
            return;
        }
        // Without a name here the reader may still be waiting for more; Tick asks it again through
        // JoinRequestDue.
        if (const std::optional<QByteArray> name = guest.reader.ReadJoinRequest(bytes, Now())) {
            AskToJoin(connection, guest, *name);
        }
        UpdateTimer();
        return;
    }
    const std::vector<QByteArray> messages = guest.reader.ReadMessages(bytes);
    if (guest.reader.Overflowed()) {
        // Drop erases the guest, so `guest` must not be used after it; messages cut from the same
        // bytes are discarded.
        Drop(connection);
        return;
    }
    if (!messages.empty() && OnMessages) {
        OnMessages(connection, messages);
    }
}

void HostDoor::Disconnected(ConnectionId connection) {
    // Erasing comes first, so a second report of the same connection, such as the link's own after
    // Drop, ends here and OnLeft is not called twice.
    if (guests_.erase(connection) == 0) {
        return;
    }
    UpdateTimer();
    if (OnLeft) {
        OnLeft(connection);
    }
}

void HostDoor::Tick() {
    if (!link_) {
        return;
    }
    const std::int64_t now = Now();
    // Late connections are collected and dropped after the loop, since Drop erases from guests_
    // and would invalidate the iterator in use.
    std::vector<ConnectionId> late;
    for (auto& [connection, guest] : guests_) {
        if (!guest.joined && !guest.answered) {
            if (const std::optional<QByteArray> name = guest.reader.JoinRequestDue(now)) {
                AskToJoin(connection, guest, *name);
            }
        }
        if (!guest.joined && now - guest.acceptedAt >= JoinTimeLimit) {
            late.push_back(connection);
        }
        if (guest.holdUntil >= 0 && now >= guest.holdUntil) {
            // With holdUntil back at -1, later bytes go straight to the link again, behind the
            // held ones sent here.
            guest.holdUntil = -1;
            const QByteArray held = std::move(guest.held);
            guest.held.clear();
            link_->Send(connection, held);
        }
    }
    for (const ConnectionId connection : late) {
        Drop(connection);
    }
    UpdateTimer();
}

void HostDoor::AskToJoin(ConnectionId connection, Guest& guest, const QByteArray& name) {
    // Set before the answer is known, so that neither Read nor Tick can pass on the same request
    // again.
    guest.answered = true;
    if (!password_.isEmpty() && !SamePassword(guest.reader.Password(), password_)) {
        Send(connection, AsBytes(WrongPasswordReply).toByteArray());
        return;
    }
    if (OnJoinRequest) {
        OnJoinRequest(connection, name, guest.reader.SeatKey());
    }
}

void HostDoor::Admit(ConnectionId connection, const QByteArray& acceptance) {
    const auto found = guests_.find(connection);
    if (found == guests_.end()) {
        return;
    }
    found->second.joined = true;
    Send(connection, acceptance);
    // Set only after the acceptance is sent, or Send would hold that back too. For a guest
    // admitted at 1000, what follows waits until a Tick at 1050 or later.
    found->second.holdUntil = Now() + UsersInfoPause;
    UpdateTimer();
}

void HostDoor::Send(ConnectionId connection, const QByteArray& bytes) {
    const auto found = guests_.find(connection);
    if (found == guests_.end() || !link_) {
        return;
    }
    Guest& guest = found->second;
    if (guest.holdUntil >= 0) {
        guest.held += bytes;
        return;
    }
    link_->Send(connection, bytes);
}

void HostDoor::Drop(ConnectionId connection) {
    if (link_) {
        link_->Close(connection);
    }
    Disconnected(connection);
}

void HostDoor::UpdateTimer() {
    const bool due = std::any_of(guests_.begin(), guests_.end(), [](const auto& entry) {
        return !entry.second.joined || entry.second.holdUntil >= 0;
    });
    if (due && link_ && !timer_.isActive()) {
        timer_.start();
    } else if (!due && timer_.isActive()) {
        timer_.stop();
    }
}

} // namespace pulograd

/*
 * Makes a table's die from a commitment that is checked afterwards. The host publishes the hash of
 * its secret, gathers the guests' parts, mixes both into the game's seed and shows the secret at
 * the end, in the order Commit, Contribution, Mix, Reveal. The guest follows the same steps by
 * stage, notes the throws and checks them against the seed it works out for itself.
 */
#include "net/session/tabledice.h"

#include "net/protocol/dicemessages.h"

#include <algorithm>

namespace pulograd {

namespace {

QString Dishonest(const std::string& why) {
    return QString::fromUtf8("Заровете не бяха честни: ") + QString::fromStdString(why);
}

} // namespace

DieSeed TableGameSeed(const DieKeys& keys, const DieSeed& secret,
                      const std::vector<DieSeed>& parts) {
    // The order of the parts changes the hash, so host and guest must use the same list; with no
    // parts it is the hash of the secret alone.
    std::vector<std::uint8_t> bytes(secret.begin(), secret.end());
    for (const DieSeed& part : parts) {
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return keys.Sha256(bytes);
}

QByteArray HostDice::Commit(DiceSource& dice, std::vector<ConnectionId> guests, std::int64_t now) {
    secret_ = dice.FreshSecret();
    guests_ = std::move(guests);
    // Slot i belongs to guests_[i]. With no guests there are no slots, and Due is true at once.
    parts_.assign(guests_.size(), std::nullopt);
    collecting_ = true;
    deadline_ = now + ContributionTime;
    return WriteDiceCommit(dice.Keys().Sha256(*secret_));
}

void HostDice::Contribution(ConnectionId from, const DieSeed& part) {
    if (!collecting_) {
        return;
    }
    const auto guest = std::find(guests_.begin(), guests_.end(), from);
    if (guest == guests_.end()) {
        return;
    }
    std::optional<DieSeed>& slot = parts_[static_cast<std::size_t>(guest - guests_.begin())];
    // The first part counts; a later one from the same guest is ignored.
    if (!slot) {
        slot = part;
    }
}

bool HostDice::Due(std::int64_t now) const {
    // After a Commit at 1000 the wait ends at 4000, or earlier once each slot is filled.
    return collecting_ &&
           (now >= deadline_ || std::all_of(parts_.begin(), parts_.end(),
                                            [](const auto& part) { return part.has_value(); }));
}

QByteArray HostDice::Mix(DiceSource& dice) {
    collecting_ = false;
    std::vector<DieSeed> parts;
    // Empty slots are skipped, and the list hashed is the very list sent, so guests can repeat the
    // sum.
    for (const std::optional<DieSeed>& part : parts_) {
        if (part) {
            parts.push_back(*part);
        }
    }
    dice.StartGame(TableGameSeed(dice.Keys(), secret_.value_or(DieSeed{}), parts));
    return WriteDiceMix(parts);
}

std::optional<QByteArray> HostDice::Reveal() {
    // While parts are still being collected the secret stays hidden, or a guest could choose its
    // part to suit the result.
    if (!secret_ || collecting_) {
        return std::nullopt;
    }
    const DieSeed secret = *std::exchange(secret_, std::nullopt);
    return WriteDiceSeed(secret);
}

GuestDice::Answer GuestDice::Read(QByteArrayView message, DiceSource& dice) {
    Answer answer;
    const std::optional<DiceMessage> read = ReadDiceMessage(message);
    // Parts travel from guest to host, so one that arrives here is out of place.
    if (!read || read->kind == DiceMessage::Kind::Part) {
        answer.broken = true;
        return answer;
    }
    switch (read->kind) {
    case DiceMessage::Kind::Commit:
        // A new commitment while noted throws are still unchecked means the last secret never
        // came; the new game goes on all the same.
        if (stage_ == Stage::Mixed && !throws_.empty()) {
            answer.line =
                QString::fromUtf8("Домакинът не показа ключа на заровете от миналата игра.");
        }
        stage_ = Stage::Committed;
        fingerprint_ = read->bytes;
        ownPart_ = dice.FreshSecret();
        parts_.clear();
        throws_.clear();
        thrownBeforeMix_ = false;
        answer.reply = WriteDicePart(*ownPart_);
        return answer;
    case DiceMessage::Kind::Mix:
        // The Committed stage also guarantees that ownPart_ holds a value for the search below.
        if (stage_ != Stage::Committed) {
            answer.broken = true;
            return answer;
        }
        stage_ = Stage::Mixed;
        parts_ = read->parts;
        if (std::find(parts_.begin(), parts_.end(), *ownPart_) == parts_.end()) {
            answer.line = QString::fromUtf8("Приносът ти към заровете не стигна навреме.");
        }
        return answer;
    case DiceMessage::Kind::Seed: {
        if (stage_ == Stage::None) {
            return answer;
        }
        const bool mixed = stage_ == Stage::Mixed;
        stage_ = Stage::None;
        const DieKeys& keys = dice.Keys();
        // The secret must match the commitment before the throws are worth checking against it.
        if (keys.Sha256(read->bytes) != fingerprint_) {
            answer.line = Dishonest("ключът на домакина не отговаря на отпечатъка му.");
        } else if (thrownBeforeMix_ || !mixed) {
            answer.line = Dishonest("домакинът хвърли, преди да събере приносите.");
        } else {
            const DieSeed seed = TableGameSeed(keys, read->bytes, parts_);
            const DiceCheck check = CheckThrows(keys, FingerprintOf(keys, seed), seed, throws_);
            answer.line = check.Honest()
                              ? QString::fromUtf8(HonestDiceLine)
                              : Dishonest("хвърляне " + std::to_string(check.firstWrong) +
                                          " не следва от ключа.");
        }
        throws_.clear();
        return answer;
    }
    case DiceMessage::Kind::Part:
        break;
    }
    return answer;
}

void GuestDice::Thrown(PlayerColour colour, std::int32_t face) {
    if (stage_ == Stage::None) {
        return;
    }
    // The flag stays up until the next commitment, so a single throw before the mix decides the
    // verdict.
    thrownBeforeMix_ = thrownBeforeMix_ || stage_ == Stage::Committed;
    throws_.push_back({colour, face});
}

} // namespace pulograd

#pragma once

#include "game/dicesource.h"
#include "net/sockets/tablelink.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace pulograd {

// The seed of a table's game: the SHA-256 of the host's secret followed by the contributions in
// the order the host listed them.
DieSeed TableGameSeed(const DieKeys& keys, const DieSeed& secret,
                      const std::vector<DieSeed>& parts);

// The host's side of the table's die. At a game's start it commits to a fresh secret; the
// guests sitting then have a few seconds to send a contribution each, after which the first
// throw may come: the game's die is made from the secret and the contributions that came, in the
// order of the guests at the commitment. At the game's end the secret is shown.
class HostDice {
  public:
    static constexpr std::int64_t ContributionTime = 3000;

    // A game starts, with these guests at the table (in the order of the user table): the
    // commitment to send them.
    QByteArray Commit(DiceSource& dice, std::vector<ConnectionId> guests, std::int64_t now);
    // A guest's contribution: taken once from each guest waited for, while the wait lasts.
    void Contribution(ConnectionId from, const DieSeed& part);
    // Whether the game's first throw waits for contributions, and whether it may come at `now`:
    // every guest waited for has sent one, or the time is out.
    bool Collecting() const { return collecting_; }
    bool Due(std::int64_t now) const;
    std::int64_t Deadline() const { return deadline_; }
    // Ends the wait: the game's die is made and the message naming its parts is returned.
    QByteArray Mix(DiceSource& dice);
    // The secret to show, once per committed game; nothing when none is due.
    std::optional<QByteArray> Reveal();

  private:
    std::optional<DieSeed> secret_;
    std::vector<ConnectionId> guests_;
    std::vector<std::optional<DieSeed>> parts_;
    bool collecting_ = false;
    std::int64_t deadline_ = 0;
};

// A guest's side of the table's die: it answers the host's commitment with a contribution of its
// own, notes every throw the host tells, and when the host shows its secret checks them all. A
// guest that sat down after the commitment checks nothing.
class GuestDice {
  public:
    struct Answer {
        bool broken = false; // the message was out of its bounds or its place
        QByteArray reply;    // to send the host
        QString line;        // for the memo
    };
    Answer Read(QByteArrayView message, DiceSource& dice);
    // The host told a throw.
    void Thrown(PlayerColour colour, std::int32_t face);
    // Whether the host committed to this game's die and has not shown its secret yet.
    bool AwaitsSecret() const { return stage_ != Stage::None; }

  private:
    enum class Stage { None, Committed, Mixed };
    Stage stage_ = Stage::None;
    DieSeed fingerprint_{};
    std::optional<DieSeed> ownPart_;
    std::vector<DieSeed> parts_;
    std::vector<DieThrow> throws_;
    bool thrownBeforeMix_ = false;
};

// The memo's verdict on a table's throws.
inline constexpr const char* HonestDiceLine = "Заровете бяха честни.";

} // namespace pulograd

#pragma once

#include "game/dicesource.h"
#include "net/protocol/userrecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

namespace pulograd {

// The table's messages about its die, each ended by ";" like every game message:
//   "DICE+COMMIT+F;"      host -> every guest: the fingerprint F of the host's secret for the
//                         game about to start, before its first throw
//   "DICE+PART+C;"        guest -> host: the guest's own contribution C to that game's die
//   "DICE+MIX+N+C1+...;"  host -> every guest: the N contributions (0 to MaxUsers - 1) the game's
//                         die is made from, in that order, before the first throw
//   "DICE+SEED+S;"        host -> every guest: the host's secret S, once the game has ended
// F, C and S are 64 lower-case hex digits (32 bytes). The game's seed is the SHA-256 of S followed
// by C1 to CN; its throws follow from it as every game's do.
inline constexpr std::string_view DicePrefix = "DICE+";

struct DiceMessage {
    enum class Kind { Commit, Part, Mix, Seed };
    Kind kind = Kind::Commit;
    // The fingerprint, contribution or secret.
    DieSeed bytes{};
    std::vector<DieSeed> parts;
};

// Whether a game message is one of the die's; such a message is read by ReadDiceMessage only.
bool IsDiceMessage(QByteArrayView message);
// A die's message within its bounds, without its ";"; nothing for anything else.
std::optional<DiceMessage> ReadDiceMessage(QByteArrayView message);

QByteArray WriteDiceCommit(const DieSeed& fingerprint);
QByteArray WriteDicePart(const DieSeed& contribution);
QByteArray WriteDiceMix(const std::vector<DieSeed>& parts);
QByteArray WriteDiceSeed(const DieSeed& secret);

} // namespace pulograd

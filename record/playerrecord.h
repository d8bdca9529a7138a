#pragma once

#include "players/computerlevel.h"

#include <array>
#include <cstdint>

namespace pulograd {

// The counts of the games the player finished with one number of colours against the computer at
// one level.
struct RecordTable {
    std::int64_t games = 0;
    // How often each place was reached, first place first; only the places up to the number of
    // colours can be.
    std::array<std::int64_t, 4> places{};
    std::int64_t longestWinRun = 0;
    // The wins since the last game that was not one.
    std::int64_t winRun = 0;
    // How often the player's own die showed 1 to 6 in these games.
    std::array<std::int64_t, 6> faces{};
    // How often the computer's colours' die showed 1 to 6 in these games.
    std::array<std::int64_t, 6> computerFaces{};

    bool operator==(const RecordTable&) const = default;
};

inline constexpr std::int32_t FewestRecordColours = 2;
inline constexpr std::int32_t MostRecordColours = 4;
// Far beyond any lifetime of play, and well inside what every reader of the file holds exactly.
inline constexpr std::int64_t MostRecordGames = 1'000'000'000;
inline constexpr std::int64_t MostRecordThrows = 1'000'000'000'000;

// Whether a table's numbers can have come from games of `colours` colours: none negative or
// beyond the limits, the places beyond the colours empty, the places adding up to the games, the
// runs no longer than the wins and the current run no longer than the longest, and no throws
// without a game.
bool IsPossibleTable(const RecordTable& table, std::int32_t colours);

// The player's record: a table for each number of colours, 2 to 4, and each level.
class PlayerRecord {
  public:
    // The table of `colours` colours at `level`; colours outside 2 to 4 are the caller's mistake
    // and give the table of four.
    RecordTable& Table(std::int32_t colours, ComputerLevel level);
    const RecordTable& Table(std::int32_t colours, ComputerLevel level) const;

    // Counts a finished game of `colours` colours at `level` in which the player reached `place`
    // and the die showed `faces`. False, and nothing counted, for a game that cannot be or a
    // table that is full.
    bool AddGame(std::int32_t colours, ComputerLevel level, std::int32_t place,
                 const std::array<std::int64_t, 6>& faces,
                 const std::array<std::int64_t, 6>& computerFaces = {});

    std::int64_t Games() const;
    bool Empty() const { return Games() == 0; }
    // The faces of every table together.
    std::array<std::int64_t, 6> Faces() const;
    std::array<std::int64_t, 6> ComputerFaces() const;

    bool operator==(const PlayerRecord&) const = default;

  private:
    // The faces of one kind, of every table together.
    std::array<std::int64_t, 6> Sum(std::array<std::int64_t, 6> RecordTable::*faces) const;

    std::array<std::array<RecordTable, ComputerLevelCount>, 3> tables_{};
};

} // namespace pulograd

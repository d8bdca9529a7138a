/*
 * Keeps the counts of finished games in one table per number of colours and level, and lets a game
 * in only when the table stays consistent. AddGame changes a copy, has IsPossibleTable judge it
 * and stores it only then, so a refused game leaves no trace. The reference from the non-const
 * Table bypasses that check, so whoever writes through it must run IsPossibleTable. The totals are
 * added up afresh on every call, so no stored sum can fall out of step.
 */
#include "record/playerrecord.h"

#include <algorithm>
#include <functional>

namespace pulograd {

namespace {

bool Within(std::int64_t value, std::int64_t most) {
    return value >= 0 && value <= most;
}

// The clamp keeps the row inside the array whatever comes in: 2, 3 and 4 give rows 0, 1 and 2,
// while 1 gives row 0 and 7 gives row 2.
std::size_t ColoursIndex(std::int32_t colours) {
    return static_cast<std::size_t>(std::clamp(colours, FewestRecordColours, MostRecordColours) -
                                    FewestRecordColours);
}

} // namespace

bool IsPossibleTable(const RecordTable& table, std::int32_t colours) {
    if (colours < FewestRecordColours || colours > MostRecordColours ||
        !Within(table.games, MostRecordGames)) {
        return false;
    }
    std::int64_t placed = 0;
    for (std::size_t place = 0; place < table.places.size(); ++place) {
        const std::int64_t count = table.places[place];
        if (!Within(count, MostRecordGames) ||
            (place >= static_cast<std::size_t>(colours) && count != 0)) {
            return false;
        }
        // The count has passed its limit by now, so four of them come to at most 4,000,000,000 and
        // cannot overflow.
        placed += count;
    }
    const auto none = [](const std::array<std::int64_t, 6>& faces) {
        return std::all_of(faces.begin(), faces.end(),
                           [](std::int64_t count) { return count == 0; });
    };
    const auto within = [](const std::array<std::int64_t, 6>& faces) {
        return std::all_of(faces.begin(), faces.end(),
                           [](std::int64_t count) { return Within(count, MostRecordThrows); });
    };
    // The run checks form a chain, 0 <= winRun <= longestWinRun <= places[0]: with 3 wins a
    // longest run of 4 fails, whatever the current run is.
    return placed == table.games && Within(table.longestWinRun, table.places[0]) &&
           Within(table.winRun, table.longestWinRun) && within(table.faces) &&
           within(table.computerFaces) &&
           (table.games > 0 || (none(table.faces) && none(table.computerFaces)));
}

RecordTable& PlayerRecord::Table(std::int32_t colours, ComputerLevel level) {
    return tables_[ColoursIndex(colours)][static_cast<std::size_t>(level)];
}

const RecordTable& PlayerRecord::Table(std::int32_t colours, ComputerLevel level) const {
    return tables_[ColoursIndex(colours)][static_cast<std::size_t>(level)];
}

bool PlayerRecord::AddGame(std::int32_t colours, ComputerLevel level, std::int32_t place,
                           const std::array<std::int64_t, 6>& faces,
                           const std::array<std::int64_t, 6>& computerFaces) {
    if (colours < FewestRecordColours || colours > MostRecordColours || place < 1 ||
        place > colours) {
        return false;
    }
    RecordTable next = Table(colours, level);
    ++next.games;
    ++next.places[static_cast<std::size_t>(place - 1)];
    // A first place turns a run of 2 into 3, any other place turns it into 0. The longest run is
    // raised afterwards, so that it takes in this win.
    next.winRun = place == 1 ? next.winRun + 1 : 0;
    next.longestWinRun = std::max(next.longestWinRun, next.winRun);
    for (std::size_t face = 0; face < faces.size(); ++face) {
        // A count of -5 adds nothing, and the cap keeps the addition far from overflow; a sum
        // above the limit is then refused by the check below.
        next.faces[face] += std::clamp<std::int64_t>(faces[face], 0, MostRecordThrows);
        next.computerFaces[face] +=
            std::clamp<std::int64_t>(computerFaces[face], 0, MostRecordThrows);
    }
    // A full table stays as it is, so that what is written can always be read again.
    if (!IsPossibleTable(next, colours)) {
        return false;
    }
    Table(colours, level) = next;
    return true;
}

std::int64_t PlayerRecord::Games() const {
    std::int64_t games = 0;
    for (const auto& levels : tables_) {
        for (const RecordTable& table : levels) {
            games += table.games;
        }
    }
    return games;
}

std::array<std::int64_t, 6> PlayerRecord::Faces() const {
    return Sum(&RecordTable::faces);
}

std::array<std::int64_t, 6> PlayerRecord::ComputerFaces() const {
    return Sum(&RecordTable::computerFaces);
}

// The pointer to member chooses which of the two arrays is added up, so one loop serves both kinds
// of faces.
std::array<std::int64_t, 6>
PlayerRecord::Sum(std::array<std::int64_t, 6> RecordTable::*faces) const {
    std::array<std::int64_t, 6> sum{};
    for (const auto& levels : tables_) {
        for (const RecordTable& table : levels) {
            std::transform(sum.begin(), sum.end(), (table.*faces).begin(), sum.begin(),
                           std::plus<>());
        }
    }
    return sum;
}

} // namespace pulograd

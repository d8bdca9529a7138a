#pragma once

#include "record/playerrecord.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace pulograd {

// What the results window draws, worked out from the record: the words and numbers of every bar,
// so that the picture and its description for screen readers say the same.
struct PlaceBar {
    ComputerLevel level = ComputerLevel::Normal;
    QString levelName;
    RecordTable table;
    // The bar's length as a share of the longest bar, the table with the most games.
    double length = 0.0;
    // The numbers at the bar's end: the games and the longest run of wins.
    QString note;
};

struct PlaceGroup {
    std::int32_t colours = 0;
    QString title;
    std::array<PlaceBar, ComputerLevelCount> bars;
};

struct FaceBar {
    std::int32_t face = 0;
    std::int64_t count = 0;
    // The share of all throws, 0 to 1; the honest die's is a sixth.
    double share = 0.0;
    // The share in percent, as the chart writes it.
    QString percent;
    QString label;
    // Where a fair die's share lands in 95 of 100 runs of as many throws: a sixth give or take
    // 1.96 standard deviations, within 0 to 1.
    double bandLow = 0.0;
    double bandHigh = 0.0;
};

struct RecordChart {
    bool empty = true;
    std::vector<PlaceGroup> groups;
    std::int64_t throws = 0;
    std::array<FaceBar, 6> faces;
    QString throwsLine;
    // The same for the die of the computer's colours in the same games.
    std::int64_t computerThrows = 0;
    std::array<FaceBar, 6> computerFaces;
    QString computerThrowsLine;

    static RecordChart Of(const PlayerRecord& record);
    // The whole chart in words, a line for each bar.
    QStringList Lines() const;
};

// "1-во", "2-ро", "3-то", "4-то".
QString PlaceName(std::int32_t place);
QString LevelName(ComputerLevel level);
// "1 игра", "5 игри": a count with its noun in the number Bulgarian gives it.
QString Counted(std::int64_t count, const char* one, const char* many);

} // namespace pulograd

/*
 * Turns a player's record into finished texts and bar lengths, so that drawing needs no further
 * sums. RecordChart::Of fills the chart: a group for each number of colours with a bar for each
 * level, then the faces of the two dice through FaceBars. Lines puts the same stored texts into
 * sentences and calculates no shares itself, so it belongs on a chart made by Of.
 */
#include "app/recordchart.h"

#include "players/levels.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace pulograd {

namespace {

QString GroupTitle(std::int32_t colours) {
    switch (colours) {
    case 2:
        return QStringLiteral("Двойка: 2 цвята");
    case 3:
        return QStringLiteral("Тройка: 3 цвята");
    default:
        return QStringLiteral("Каре: 4 цвята");
    }
}

// Takes a share, not a percentage: 0.1667 becomes "16.7 %", with the decimal sign of the current
// locale.
QString Percent(double share) {
    return QLocale().toString(share * 100.0, 'f', 1) + QStringLiteral(" %");
}

// The bars of one die's faces, with the fair die's band for as many throws; their total.
std::int64_t FaceBars(const std::array<std::int64_t, 6>& faces, std::array<FaceBar, 6>& bars) {
    const std::int64_t throws = std::accumulate(faces.begin(), faces.end(), std::int64_t{0});
    constexpr double Fair = 1.0 / 6.0;
    // The band narrows with the square root of the throws. For 600 throws the spread is 1.96 *
    // sqrt(0.1389 / 600), about 0.030, which makes the band 13.7 % to 19.6 %. Without throws it is
    // 0, to avoid dividing by zero.
    const double spread =
        throws > 0 ? 1.96 * std::sqrt(Fair * (1.0 - Fair) / static_cast<double>(throws)) : 0.0;
    for (std::size_t index = 0; index < faces.size(); ++index) {
        FaceBar& bar = bars[index];
        bar.face = static_cast<std::int32_t>(index + 1);
        bar.count = faces[index];
        bar.share = throws > 0 ? static_cast<double>(bar.count) / static_cast<double>(throws) : 0.0;
        bar.percent = Percent(bar.share);
        bar.label = QStringLiteral("%1 (%2)").arg(bar.count).arg(bar.percent);
        // Few throws can push the lower end below zero: with 6 the spread is about 0.298, more
        // than the sixth itself, so the band starts at 0.
        bar.bandLow = throws > 0 ? std::max(0.0, Fair - spread) : 0.0;
        bar.bandHigh = throws > 0 ? std::min(1.0, Fair + spread) : 0.0;
    }
    return throws;
}

} // namespace

QString PlaceName(std::int32_t place) {
    static const std::array<QString, 4> Names{QStringLiteral("1-во"), QStringLiteral("2-ро"),
                                              QStringLiteral("3-то"), QStringLiteral("4-то")};
    // Places outside 1 to 4 are drawn to the nearest end, so 0 reads "1-во" and the index stays
    // inside the array.
    return Names[static_cast<std::size_t>(std::clamp(place, 1, 4) - 1)];
}

QString LevelName(ComputerLevel level) {
    const std::string_view name = LevelOf(level).name;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

// Just 1 takes the singular; 0 and 21 take `many`. Both nouns are read as UTF-8.
QString Counted(std::int64_t count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

RecordChart RecordChart::Of(const PlayerRecord& record) {
    RecordChart chart;
    chart.empty = record.Empty();
    // Starts at 1 so that a record without games divides by 1 below and gives bars of length 0.
    std::int64_t most = 1;
    // The largest table must be known before the first bar is made, hence a pass of its own. One
    // scale serves all groups: if the largest has 20 games, a table with 5 gets length 0.25 in
    // whichever group it stands.
    for (std::int32_t colours = FewestRecordColours; colours <= MostRecordColours; ++colours) {
        for (std::int32_t level = 0; level < ComputerLevelCount; ++level) {
            most = std::max(most, record.Table(colours, static_cast<ComputerLevel>(level)).games);
        }
    }
    for (std::int32_t colours = FewestRecordColours; colours <= MostRecordColours; ++colours) {
        PlaceGroup group;
        group.colours = colours;
        group.title = GroupTitle(colours);
        for (std::int32_t index = 0; index < ComputerLevelCount; ++index) {
            PlaceBar& bar = group.bars[static_cast<std::size_t>(index)];
            bar.level = static_cast<ComputerLevel>(index);
            bar.levelName = LevelName(bar.level);
            bar.table = record.Table(colours, bar.level);
            bar.length = static_cast<double>(bar.table.games) / static_cast<double>(most);
            // The longest run of wins is added just to tables with games; an empty one says "няма
            // игри" and nothing more.
            bar.note = bar.table.games == 0
                           ? QStringLiteral("няма игри")
                           : Counted(bar.table.games, "игра", "игри") +
                                 QStringLiteral(", серия %1").arg(bar.table.longestWinRun);
        }
        chart.groups.push_back(group);
    }
    // FaceBars fills the bars and returns the total, which the two lines of text below need, so
    // these calls come first.
    chart.throws = FaceBars(record.Faces(), chart.faces);
    chart.computerThrows = FaceBars(record.ComputerFaces(), chart.computerFaces);
    chart.computerThrowsLine =
        Counted(chart.computerThrows, "хвърляне", "хвърляния") +
        QStringLiteral(" на зара на компютъра; ивицата е където пада честен зар в 95 от 100 "
                       "игри");
    chart.throwsLine =
        Counted(chart.throws, "хвърляне", "хвърляния") +
        QStringLiteral(" на твоя зар; линията е честната шестина (%1)").arg(Percent(1.0 / 6.0));
    return chart;
}

QStringList RecordChart::Lines() const {
    // A chart that Of has not filled also ends here, since `empty` starts as true.
    if (empty) {
        return {QStringLiteral("Още нямаш завършени игри срещу компютъра.")};
    }
    QStringList lines;
    for (const PlaceGroup& group : groups) {
        for (const PlaceBar& bar : group.bars) {
            QString line = QStringLiteral("%1, %2: %3").arg(group.title, bar.levelName, bar.note);
            // Goes no further than the colours in the game, so a game of two lists two places. A
            // table without games lists none, and its line ends with the note.
            for (std::int32_t place = 1; place <= group.colours && bar.table.games > 0; ++place) {
                line += QStringLiteral("; %1 място %2")
                            .arg(PlaceName(place))
                            .arg(bar.table.places[static_cast<std::size_t>(place - 1)]);
            }
            lines.push_back(line);
        }
    }
    lines.push_back(throwsLine);
    for (const FaceBar& face : faces) {
        lines.push_back(QStringLiteral("%1: %2").arg(face.face).arg(face.label));
    }
    lines.push_back(computerThrowsLine);
    for (const FaceBar& face : computerFaces) {
        // The face number is filled in first; the three texts then go in together, in one pass, so
        // the percent signs they contain are not taken for place markers.
        lines.push_back(QStringLiteral("%1: %2; честен зар: от %3 до %4")
                            .arg(face.face)
                            .arg(face.label, Percent(face.bandLow), Percent(face.bandHigh)));
    }
    return lines;
}

} // namespace pulograd

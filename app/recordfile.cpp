/*
 * Turns a player's record into JSON and back, and keeps it in a file. Reading goes from
 * ReadRecordFile, which takes in a bounded number of bytes, through ParseRecordFile to ReadTable
 * for each table; one bad value rejects the whole, and the file is then renamed out of the way.
 * Writing goes from WriteRecordFile through RecordFileBytes to a whole-file write. The two
 * directions share their field names and table count only by agreement, so a field added to the
 * writer must also be added to the reader's key list, or the program will reject its own files.
 */
#include "app/recordfile.h"

#include "app/savefailure.h"
#include "players/levels.h"
#include "saves/wholefilewrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <array>
#include <cmath>
#include <set>
#include <utility>

namespace pulograd {

namespace {

const QString FormatName = QStringLiteral("pulograd-record");
// The parser takes this version alone: with a higher number here, files already written would
// count as damaged and be put aside.
constexpr int FormatVersion = 1;
// A whole record is a few kilobytes; anything far larger is no record of ours.
constexpr qint64 MostFileBytes = 1 << 20;
// Names tried for a damaged file within one second before giving up.
constexpr int MostAsideNames = 100;

// The count is passed apart from the array because a table's places are written only as far as its
// number of colours.
QJsonArray Numbers(const std::int64_t* first, std::size_t count) {
    QJsonArray numbers;
    for (std::size_t index = 0; index < count; ++index) {
        numbers.append(static_cast<qint64>(first[index]));
    }
    return numbers;
}

// A whole number from 0 to `most`, and nothing else: no fraction, no text, no true.
std::optional<std::int64_t> WholeNumber(const QJsonValue& value, std::int64_t most) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    // The negated comparison also turns away a NaN. The upper bound is checked before the cast, so
    // `most` must fit the result type; 3.0 passes as 3, while 3.5 and -1 do not.
    if (!(number >= 0.0) || number > static_cast<double>(most) || std::floor(number) != number) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(number);
}

// An array of exactly `count` whole numbers from 0 to `most`, into `target`.
bool ReadNumbers(const QJsonValue& value, std::size_t count, std::int64_t most,
                 std::int64_t* target) {
    const QJsonArray numbers = value.toArray();
    if (!value.isArray() || static_cast<std::size_t>(numbers.size()) != count) {
        return false;
    }
    // A bad element may leave `target` partly filled, so a caller must drop it on false, as
    // ReadTable does. It needs room for `count` numbers.
    for (std::size_t index = 0; index < count; ++index) {
        const auto number = WholeNumber(numbers[static_cast<qsizetype>(index)], most);
        if (!number) {
            return false;
        }
        target[index] = *number;
    }
    return true;
}

// Both lists are sorted so that only their contents matter. A missing key fails just as an extra
// one does.
bool HasExactlyKeys(const QJsonObject& object, QStringList keys) {
    QStringList present = object.keys();
    present.sort();
    keys.sort();
    return present == keys;
}

// The match is exact, including letter case, against the same keys the writer uses. The key's
// length is passed along, so it need not end in a null character.
std::optional<ComputerLevel> LevelNamed(const QJsonValue& value) {
    for (const LevelRow& row : Levels()) {
        if (value.isString() &&
            value.toString() ==
                QLatin1String(row.key.data(), static_cast<qsizetype>(row.key.size()))) {
            return row.level;
        }
    }
    return std::nullopt;
}

// One table of the file, into the record; false for anything that is not a possible table.
bool ReadTable(const QJsonValue& value, PlayerRecord& record,
               std::set<std::pair<std::int32_t, ComputerLevel>>& seen) {
    const QJsonObject object = value.toObject();
    QStringList keys{QStringLiteral("colours"),       QStringLiteral("level"),
                     QStringLiteral("games"),         QStringLiteral("places"),
                     QStringLiteral("longestWinRun"), QStringLiteral("winRun"),
                     QStringLiteral("dieFaces")};
    // Records written before the computer's faces were counted have none.
    const QString computerFaces = QStringLiteral("computerDieFaces");
    // Adding the key only when it is present lets the exact comparison below accept both the older
    // and the newer form.
    if (object.contains(computerFaces)) {
        keys.push_back(computerFaces);
    }
    if (!value.isObject() || !HasExactlyKeys(object, keys)) {
        return false;
    }
    // WholeNumber's lower bound is 0, so the fewest colours need a check of their own.
    const auto colours = WholeNumber(object[QStringLiteral("colours")], MostRecordColours);
    const auto level = LevelNamed(object[QStringLiteral("level")]);
    if (!colours || *colours < FewestRecordColours || !level) {
        return false;
    }
    const auto count = static_cast<std::int32_t>(*colours);
    // A second table for the same colours and level is refused here. Together with the count check
    // in ParseRecordFile, this means no pair can be missing either.
    if (!seen.insert({count, *level}).second) {
        return false;
    }
    // Filled apart from the record, which is touched only after all checks pass. Places beyond
    // `count`, and computer faces the file does not have, keep their default values.
    RecordTable table;
    const auto games = WholeNumber(object[QStringLiteral("games")], MostRecordGames);
    const auto longest = WholeNumber(object[QStringLiteral("longestWinRun")], MostRecordGames);
    const auto run = WholeNumber(object[QStringLiteral("winRun")], MostRecordGames);
    if (!games || !longest || !run ||
        !ReadNumbers(object[QStringLiteral("places")], static_cast<std::size_t>(count),
                     MostRecordGames, table.places.data()) ||
        !ReadNumbers(object[QStringLiteral("dieFaces")], table.faces.size(), MostRecordThrows,
                     table.faces.data()) ||
        (object.contains(computerFaces) &&
         !ReadNumbers(object[computerFaces], table.computerFaces.size(), MostRecordThrows,
                      table.computerFaces.data()))) {
        return false;
    }
    table.games = *games;
    table.longestWinRun = *longest;
    table.winRun = *run;
    // Each number is within its bounds by now; this checks them against one another.
    if (!IsPossibleTable(table, count)) {
        return false;
    }
    record.Table(count, *level) = table;
    return true;
}

// The damaged file moved out of the way beside itself; its new name, or none when it could not
// be moved.
std::optional<QString> PutAside(const QString& path) {
    const QFileInfo file(path);
    const QString stem = file.dir().filePath(
        file.completeBaseName() + QStringLiteral(".damaged-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    for (int attempt = 1; attempt <= MostAsideNames; ++attempt) {
        // The first try has no number, the second ends in "-2.json" and the last in "-100.json".
        // Only the ending goes through arg(), so a percent sign in the path is left alone.
        const QString aside = attempt == 1 ? stem + QStringLiteral(".json")
                                           : stem + QStringLiteral("-%1.json").arg(attempt);
        // A rename never replaces a file that is already there.
        if (QFile::rename(path, aside)) {
            return QFileInfo(aside).fileName();
        }
        // The rename failed though the name is free, so the cause is not a clash and further names
        // would not help.
        if (!QFileInfo::exists(aside)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

QByteArray RecordFileBytes(const PlayerRecord& record) {
    QJsonArray tables;
    // Tables without games are written too, since the parser insists on the full number of tables.
    for (std::int32_t colours = FewestRecordColours; colours <= MostRecordColours; ++colours) {
        for (const LevelRow& row : Levels()) {
            const RecordTable& table = record.Table(colours, row.level);
            tables.append(QJsonObject{
                {QStringLiteral("colours"), colours},
                {QStringLiteral("level"),
                 QLatin1String(row.key.data(), static_cast<qsizetype>(row.key.size()))},
                {QStringLiteral("games"), static_cast<qint64>(table.games)},
                {QStringLiteral("places"),
                 Numbers(table.places.data(), static_cast<std::size_t>(colours))},
                {QStringLiteral("longestWinRun"), static_cast<qint64>(table.longestWinRun)},
                {QStringLiteral("winRun"), static_cast<qint64>(table.winRun)},
                {QStringLiteral("dieFaces"), Numbers(table.faces.data(), table.faces.size())},
                {QStringLiteral("computerDieFaces"),
                 Numbers(table.computerFaces.data(), table.computerFaces.size())},
            });
        }
    }
    const QJsonObject root{
        {QStringLiteral("format"), FormatName},
        {QStringLiteral("version"), FormatVersion},
        {QStringLiteral("tables"), tables},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<PlayerRecord> ParseRecordFile(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    // The version is compared as an optional, so one that is no whole number, or is out of range,
    // is unequal and fails as well.
    if (!HasExactlyKeys(root, {QStringLiteral("format"), QStringLiteral("version"),
                               QStringLiteral("tables")}) ||
        root[QStringLiteral("format")] != FormatName ||
        WholeNumber(root[QStringLiteral("version")], FormatVersion) != FormatVersion ||
        !root[QStringLiteral("tables")].isArray()) {
        return std::nullopt;
    }
    const QJsonArray tables = root[QStringLiteral("tables")].toArray();
    constexpr qsizetype TableCount =
        (MostRecordColours - FewestRecordColours + 1) * ComputerLevelCount;
    if (tables.size() != TableCount) {
        return std::nullopt;
    }
    PlayerRecord record;
    // Shared by all the calls below, so that a repeated table is noticed across the whole file.
    std::set<std::pair<std::int32_t, ComputerLevel>> seen;
    for (const QJsonValue& table : tables) {
        if (!ReadTable(table, record, seen)) {
            return std::nullopt;
        }
    }
    return record;
}

RecordFileReading ReadRecordFile(const QString& path) {
    RecordFileReading reading;
    const QFileInfo info(path);
    // exists() follows links and is false for one whose target is gone. Such a link is not taken
    // for a missing file but falls through to the check below and comes out as unusable.
    if (!info.exists() && !info.isSymLink()) {
        return reading;
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        reading.outcome = RecordFileReading::Outcome::Unusable;
        return reading;
    }
    // One byte past the limit is enough to tell a file that is too large from one exactly at it,
    // without loading the rest.
    const QByteArray bytes = file.read(MostFileBytes + 1);
    // Closed before PutAside may rename it, as Windows can refuse to rename an open file.
    file.close();
    // The size is checked as well as the contents, because a file cut at the limit can still parse
    // when only trailing whitespace was lost.
    if (const auto record = ParseRecordFile(bytes); record && bytes.size() <= MostFileBytes) {
        reading.outcome = RecordFileReading::Outcome::Read;
        reading.record = *record;
        return reading;
    }
    // Only a successful move frees the path for a new record. Otherwise the outcome is unusable,
    // and RecordKeeper then writes nothing over the file.
    if (const auto aside = PutAside(path)) {
        reading.outcome = RecordFileReading::Outcome::PutAside;
        reading.asideName = *aside;
        return reading;
    }
    reading.outcome = RecordFileReading::Outcome::Unusable;
    return reading;
}

std::optional<QString> WriteRecordFile(const QString& path, const PlayerRecord& record) {
    // The result is not looked at: if the folder cannot be made, the write below fails and gives
    // the reason.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray bytes = RecordFileBytes(record);
    const WholeFileWrite outcome =
        WriteWholeFile(QFile::encodeName(path).toStdString(),
                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                       LinkUse::Follow, FileAccess::AsBefore);
    // Any outcome but a complete write becomes a reason; an empty result means success.
    if (outcome != WholeFileWrite::Written) {
        return SaveFailureReason(path, FileErrorOf(outcome));
    }
    return std::nullopt;
}

} // namespace pulograd

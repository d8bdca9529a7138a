#include "app/recordkeeper.h"

#include "app/recordfile.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

namespace pulograd {

RecordKeeper::RecordKeeper(Game& game, QString path, ComputerLevel level)
    : game_(game), path_(std::move(path)), level_(level) {
    game_.AddObserver(*this);
}

RecordKeeper::~RecordKeeper() {
    game_.RemoveObserver(*this);
}

QString RecordKeeper::DefaultPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("record.json"));
}

PlayerRecord RecordKeeper::Read() {
    PlayerRecord record;
    ReadInto(record);
    return record;
}

bool RecordKeeper::ReadInto(PlayerRecord& record) {
    const RecordFileReading reading = ReadRecordFile(path_);
    record = reading.record;
    switch (reading.outcome) {
    case RecordFileReading::Outcome::Read:
    case RecordFileReading::Outcome::Missing:
        return true;
    case RecordFileReading::Outcome::PutAside:
        if (tell) {
            tell(QStringLiteral("Записът с резултатите ти беше повреден: оставих го настрана като "
                                "„%1“ и започвам нов.")
                     .arg(reading.asideName));
        }
        return true;
    case RecordFileReading::Outcome::Unusable:
        break;
    }
    if (tell) {
        tell(QStringLiteral("Записът с резултатите ти в „%1“ не може да се прочете, затова не "
                            "записвам нищо в него, докато не се оправи.")
                 .arg(QDir::toNativeSeparators(path_)));
    }
    return false;
}

bool RecordKeeper::Write(const PlayerRecord& record) {
    if (const auto reason = WriteRecordFile(path_, record)) {
        if (tell) {
            tell(QStringLiteral("Резултатите ти не можаха да се запишат в „%1“: %2.")
                     .arg(QDir::toNativeSeparators(path_), *reason));
        }
        return false;
    }
    if (changed) {
        changed();
    }
    return true;
}

bool RecordKeeper::Clear() {
    PlayerRecord record;
    // A file that cannot be read is not written over here either: it may hold the record still.
    return ReadInto(record) && Write(PlayerRecord{});
}

void RecordKeeper::SetComputerLevel(ComputerLevel level) {
    level_ = level;
    easiest_ = std::min(easiest_, level);
}

void RecordKeeper::GameStarted() {
    counting_ = !AtTable();
    easiest_ = level_;
    colours_ = game_.PlayerCount;
    place_ = 0;
    faces_.fill(0);
    computerFaces_.fill(0);
}

void RecordKeeper::PositionRestored() {
    counting_ = false;
}

void RecordKeeper::DieSettled(PlayerColour colour, std::int32_t value) {
    if (AtTable()) {
        counting_ = false;
    }
    if (counting_ && IsColour(colour) && value >= 1 && value <= 6) {
        ++(colour == game_.HumanColour ? faces_
                                       : computerFaces_)[static_cast<std::size_t>(value - 1)];
    }
}

void RecordKeeper::PlaceGiven(PlayerColour colour, std::int32_t place) {
    if (counting_ && !AtTable() && colour == game_.HumanColour) {
        place_ = place;
    }
}

void RecordKeeper::GameEnded(bool /*won*/) {
    if (!counting_ || AtTable()) {
        counting_ = false;
        return;
    }
    counting_ = false;
    // The game ends without the player's place only when every other colour has finished.
    const std::int32_t place = place_ > 0 ? place_ : colours_;
    PlayerRecord record;
    if (ReadInto(record) && record.AddGame(colours_, easiest_, place, faces_, computerFaces_)) {
        Write(record);
    }
}

} // namespace pulograd

#include "app/recordkeeper.h"

#include "app/recordfile.h"
#include "saves/wholefilewrite.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

namespace pulograd {

namespace {

// A game is counted in milliseconds; a lock older than this was left by a copy that died.
constexpr int LockStaleAfter = 30000;
constexpr int LockWait = 10000;

} // namespace

RecordKeeper::RecordKeeper(Game& game, QString path, ComputerLevel level)
    : game_(game), path_(std::move(path)), level_(level) {
    // The game holds on to this observer until the destructor removes it, so the game must outlive
    // the keeper.
    game_.AddObserver(*this);
}

RecordKeeper::~RecordKeeper() {
    game_.RemoveObserver(*this);
}

QString RecordKeeper::DefaultPath() {
    // Qt builds this folder from the application's name, so the name must be set before the call,
    // as RunPulograd does.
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
    // Assigned whatever the outcome, so after a failure the caller holds a fresh record. Only the
    // return value tells that it must not be written.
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
            // Both texts go in through one arg call, so a "%2" inside the path is not taken for a
            // placeholder.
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

bool RecordKeeper::Change(const std::function<bool(PlayerRecord&)>& change) {
    // Two copies of the program finishing games at once each read, change and write the file:
    // under the lock neither writes over the other's game.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    lock.setStaleLockTime(LockStaleAfter);
    QDir().mkpath(QFileInfo(path_).absolutePath());
    if (!lock.tryLock(LockWait)) {
        if (tell) {
            tell(QStringLiteral("Резултатите ти не можаха да се запишат в „%1“: друго копие на "
                                "играта не пуска файла.")
                     .arg(QDir::toNativeSeparators(path_)));
        }
        return false;
    }
    RemoveWriteLeftovers(QFile::encodeName(path_).toStdString(), 0);
    PlayerRecord record;
    // A file that cannot be read is not written over: it may hold the record still.
    return ReadInto(record) && change(record) && Write(record);
}

bool RecordKeeper::Clear() {
    return Change([](PlayerRecord& record) {
        record = PlayerRecord{};
        return true;
    });
}

void RecordKeeper::SetComputerLevel(ComputerLevel level) {
    level_ = level;
    // Going from Strong to Easy and back leaves the game counted as Easy. This relies on the
    // levels being declared from easiest to hardest.
    easiest_ = std::min(easiest_, level);
}

void RecordKeeper::GameStarted() {
    // The record is one person's against the computer: a game of several people is not theirs.
    counting_ = !AtTable() && game_.People == 0;
    easiest_ = level_;
    colours_ = game_.PlayerCount;
    place_ = 0;
    faces_.fill(0);
    computerFaces_.fill(0);
}

void RecordKeeper::PositionRestored() {
    // The kept game goes on counting as the game that began at the colour's pick just before.
    counting_ = counting_ && resuming_;
    resuming_ = false;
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
    Change([&](PlayerRecord& record) {
        return record.AddGame(colours_, easiest_, place, faces_, computerFaces_);
    });
}

} // namespace pulograd

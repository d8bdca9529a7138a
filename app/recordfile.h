#pragma once

#include "record/playerrecord.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace pulograd {

// The record's file: JSON that names its format and version, with a table for each number of
// colours and each level.
QByteArray RecordFileBytes(const PlayerRecord& record);

// The record the bytes hold, read strictly: the format and version ours, every table there once
// and no other field, every number a whole one within its bounds and the counts in agreement.
// None for anything else.
std::optional<PlayerRecord> ParseRecordFile(const QByteArray& bytes);

// What reading the record's file came to.
struct RecordFileReading {
    enum class Outcome {
        Read,     // the file held a record
        Missing,  // there was no file: a fresh record
        PutAside, // the file was damaged or foreign and now has the name `asideName`: a fresh
                  // record
        Unusable, // the file could not be read, or damaged could not be moved: it is left alone
    };
    Outcome outcome = Outcome::Missing;
    PlayerRecord record;
    QString asideName;
};

// Reads the record at `path`. A file that holds no record of ours is renamed beside it, from
// record.json to record.damaged-YYYYMMDD-HHMMSS.json after the time it is found, never over
// another file.
RecordFileReading ReadRecordFile(const QString& path);

// Writes the record as the whole of `path` through a new file that replaces it only once
// complete, so that a failed write leaves the old record as it was. The reason, in Bulgarian,
// when it fails.
std::optional<QString> WriteRecordFile(const QString& path, const PlayerRecord& record);

} // namespace pulograd

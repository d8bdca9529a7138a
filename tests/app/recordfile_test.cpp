/*
 * Tests the player's record in memory, as JSON bytes and as a file on disk. The record tests add
 * games and look at the resulting tables. The parsing tests turn a sample record into JSON, spoil
 * one thing at a time and expect the parser to refuse the result, so the sample's numbers and
 * table order matter to them. The disk tests work in a temporary folder of their own and check
 * both the outcome reported and what is left in the folder. Some of them narrow a process limit or
 * folder permissions and must restore these before going on.
 */
#include "app/recordfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pulograd::testing {
namespace {

// A record with something in every kind of field.
PlayerRecord SomeGames() {
    // The three easy games for two colours end in places 1, 1 and 2. Their table therefore has 3
    // games, places 2 and 1, a longest winning run of 2 and a current run of 0. The spoiled fields
    // further down are chosen against these numbers, so changing a game here can change why a case
    // is refused.
    PlayerRecord record;
    record.AddGame(2, ComputerLevel::Easy, 1, {3, 1, 4, 1, 5, 9}, {2, 7, 1, 8, 2, 8});
    record.AddGame(2, ComputerLevel::Easy, 1, {2, 6, 5, 3, 5, 8}, {1, 4, 1, 4, 2, 1});
    record.AddGame(2, ComputerLevel::Easy, 2, {9, 7, 9, 3, 2, 3});
    record.AddGame(4, ComputerLevel::Strong, 4, {8, 4, 6, 2, 6, 4});
    record.AddGame(3, ComputerLevel::Normal, 3, {3, 3, 8, 3, 2, 7});
    return record;
}

// The places 1, 1, 1, 2, 1, 1, 3, 1 hold winning runs of 3, 2 and 1, so the longest run and the
// run still open at the end differ. Each of the eight games adds one throw of a one and two of a
// six, which gives 8 and 16.
TEST(PlayerRecordTest, CountsPlacesRunsAndFacesPerColoursAndLevel) {
    PlayerRecord record;
    for (const std::int32_t place : {1, 1, 1, 2, 1, 1, 3, 1}) {
        ASSERT_TRUE(record.AddGame(3, ComputerLevel::Normal, place, {1, 0, 0, 0, 0, 2}));
    }
    const RecordTable& table = record.Table(3, ComputerLevel::Normal);
    EXPECT_EQ(table.games, 8);
    EXPECT_EQ(table.places, (std::array<std::int64_t, 4>{6, 1, 1, 0}));
    EXPECT_EQ(table.longestWinRun, 3);
    EXPECT_EQ(table.winRun, 1);
    EXPECT_EQ(table.faces, (std::array<std::int64_t, 6>{8, 0, 0, 0, 0, 16}));
    // The other tables are untouched.
    EXPECT_EQ(record.Games(), 8);
    // One table shares the colours and the other shares the level, so a mix-up of either half of
    // the key would show.
    EXPECT_EQ(record.Table(3, ComputerLevel::Strong), RecordTable{});
    EXPECT_EQ(record.Table(4, ComputerLevel::Normal), RecordTable{});
}

// The number of colours must be 2 to 4 and the place must lie between 1 and that number. A refused
// game returns false and leaves no trace, which the check for an empty record at the end confirms.
TEST(PlayerRecordTest, RefusesGamesThatCannotBe) {
    PlayerRecord record;
    const struct {
        std::int32_t colours;
        std::int32_t place;
    } impossible[] = {{1, 1}, {5, 1}, {2, 3}, {3, 4}, {4, 0}, {4, 5}, {2, -1}};
    for (const auto& game : impossible) {
        EXPECT_FALSE(record.AddGame(game.colours, ComputerLevel::Easy, game.place, {}))
            << game.colours << " colours, place " << game.place;
    }
    EXPECT_TRUE(record.Empty());
}

TEST(RecordFileTest, WhatIsWrittenIsReadBackAlike) {
    const PlayerRecord record = SomeGames();
    const auto read = ParseRecordFile(RecordFileBytes(record));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, record);
    // An empty record must parse to a value that holds no games, which is different from the
    // missing value that stands for a refused file.
    const auto empty = ParseRecordFile(RecordFileBytes(PlayerRecord{}));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->Empty());
}

// The written record as JSON, to be spoiled one field at a time.
QJsonObject Written() {
    return QJsonDocument::fromJson(RecordFileBytes(SomeGames())).object();
}

// Returns a copy, so a change to it reaches the record only when WithTable puts it back.
QJsonObject TableAt(const QJsonObject& root, qsizetype index) {
    return root[QStringLiteral("tables")].toArray()[index].toObject();
}

// The root is taken by value, so the caller's object stays good for the next case. The array taken
// out of it is a copy as well and has to be stored again after the change.
QJsonObject WithTable(QJsonObject root, qsizetype index, const QJsonObject& table) {
    QJsonArray tables = root[QStringLiteral("tables")].toArray();
    tables[index] = table;
    root[QStringLiteral("tables")] = tables;
    return root;
}

// The first table, two colours at the easy level, with one field set to `value`.
QJsonObject WithField(const char* field, const QJsonValue& value) {
    const QJsonObject root = Written();
    QJsonObject table = TableAt(root, 0);
    table[QString::fromLatin1(field)] = value;
    return WithTable(root, 0, table);
}

QByteArray Bytes(const QJsonObject& root) {
    return QJsonDocument(root).toJson();
}

TEST(RecordFileTest, RefusesMalformedAndImpossibleRecords) {
    const QJsonObject good = Written();
    // The cases below count on the first table being the easy one for two colours with 3 games. If
    // the sample or the written order changed, they could still be refused, but for another reason
    // than the one they name.
    ASSERT_EQ(TableAt(good, 0)[QStringLiteral("colours")].toInt(), 2);
    ASSERT_EQ(TableAt(good, 0)[QStringLiteral("games")].toInt(), 3);
    ASSERT_EQ(TableAt(good, 0)[QStringLiteral("level")].toString(), QStringLiteral("easy"));
    const auto without = [](QJsonObject root, const char* key) {
        root.remove(QString::fromLatin1(key));
        return root;
    };
    const auto withRoot = [](QJsonObject root, const char* key, const QJsonValue& value) {
        root[QString::fromLatin1(key)] = value;
        return root;
    };
    const auto tables = good[QStringLiteral("tables")].toArray();
    // One list lacks its last table. The other keeps its full length but holds the first table
    // twice in place of the second, so counting the tables is not enough to refuse it.
    QJsonArray eight = tables;
    eight.removeLast();
    QJsonArray twice = tables;
    twice[1] = tables[0];
    QJsonObject extraField = TableAt(good, 0);
    extraField[QStringLiteral("bonus")] = 1;

    // Most cases break one rule and leave the others intact. Places of 4 and -1 still add up to
    // the 3 games, so only the sign is wrong; places 2, 1, 0 also add up, but list three places
    // for two colours. A longest run of 3 exceeds the 2 wins, and a current run of 3 exceeds the
    // longest run of 2.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not JSON", QByteArrayLiteral("Пулоград")},
        {"cut short", Bytes(good).left(Bytes(good).size() / 2)},
        {"an array", QByteArrayLiteral("[1, 2, 3]")},
        {"a saved game's signature", QByteArrayLiteral("PULOGRAD\x01\x02\x03")},
        {"binary zeros", QByteArray(64, '\0')},
        {"no format", Bytes(without(good, "format"))},
        {"another format", Bytes(withRoot(good, "format", QStringLiteral("other-game")))},
        {"a later version", Bytes(withRoot(good, "version", 2))},
        {"version as text", Bytes(withRoot(good, "version", QStringLiteral("1")))},
        {"no tables", Bytes(without(good, "tables"))},
        {"tables not a list", Bytes(withRoot(good, "tables", QJsonObject()))},
        {"a field too many", Bytes(withRoot(good, "extra", true))},
        {"a table missing", Bytes(withRoot(good, "tables", eight))},
        {"a table twice", Bytes(withRoot(good, "tables", twice))},
        {"a table field too many", Bytes(WithTable(good, 0, extraField))},
        {"one colour", Bytes(WithField("colours", 1))},
        {"five colours", Bytes(WithField("colours", 5))},
        {"unknown level", Bytes(WithField("level", QStringLiteral("hard")))},
        {"level in capitals", Bytes(WithField("level", QStringLiteral("Easy")))},
        {"negative games", Bytes(WithField("games", -3))},
        {"fractional games", Bytes(WithField("games", 2.5))},
        {"games as text", Bytes(WithField("games", QStringLiteral("3")))},
        {"games beyond any lifetime", Bytes(WithField("games", 1e15))},
        {"places not adding up", Bytes(WithField("games", 4))},
        {"a place beyond the colours", Bytes(WithField("places", QJsonArray{2, 1, 0}))},
        {"a negative place", Bytes(WithField("places", QJsonArray{4, -1}))},
        {"a longer run than wins", Bytes(WithField("longestWinRun", 3))},
        {"a current run beyond the longest", Bytes(WithField("winRun", 3))},
        {"five die faces", Bytes(WithField("dieFaces", QJsonArray{1, 2, 3, 4, 5}))},
        {"a negative face", Bytes(WithField("dieFaces", QJsonArray{1, 2, 3, 4, 5, -6}))},
        {"a face beyond the limit", Bytes(WithField("dieFaces", QJsonArray{1, 2, 3, 4, 5, 1e13}))},
        {"a face as null", Bytes(WithField("dieFaces", QJsonArray{1, 2, 3, 4, 5, QJsonValue()}))},
        {"five computer faces", Bytes(WithField("computerDieFaces", QJsonArray{1, 2, 3, 4, 5}))},
        {"a negative computer face",
         Bytes(WithField("computerDieFaces", QJsonArray{1, 2, 3, 4, 5, -6}))},
        {"computer faces as text", Bytes(WithField("computerDieFaces", QStringLiteral("1")))},
    };
    for (const auto& malformed : cases) {
        EXPECT_FALSE(ParseRecordFile(malformed.bytes).has_value()) << malformed.what;
    }

    // Throws without a game are not a record either.
    const QJsonObject root = Written();
    // The second table has no games, so a single throw in it is enough to make it impossible.
    QJsonObject unplayed = TableAt(root, 1);
    ASSERT_EQ(unplayed[QStringLiteral("games")].toInt(), 0);
    unplayed[QStringLiteral("dieFaces")] = QJsonArray{0, 0, 1, 0, 0, 0};
    EXPECT_FALSE(ParseRecordFile(Bytes(WithTable(root, 1, unplayed))).has_value());
    // Taken afresh from the unspoiled record, so that the computer's faces are the only thing
    // wrong this time.
    unplayed = TableAt(root, 1);
    unplayed[QStringLiteral("computerDieFaces")] = QJsonArray{0, 0, 1, 0, 0, 0};
    EXPECT_FALSE(ParseRecordFile(Bytes(WithTable(root, 1, unplayed))).has_value());
}

// The computer's faces are the one field shown here that may be absent. Dropping it from every
// table must leave the player's own faces as they were and read as six zeros, not make the file
// count as damaged.
TEST(RecordFileTest, ARecordFromBeforeTheComputersFacesWereCountedReadsWithNoneOfThem) {
    QJsonObject root = Written();
    QJsonArray tables = root[QStringLiteral("tables")].toArray();
    for (qsizetype index = 0; index < tables.size(); ++index) {
        QJsonObject table = tables[index].toObject();
        table.remove(QStringLiteral("computerDieFaces"));
        tables[index] = table;
    }
    root[QStringLiteral("tables")] = tables;
    const auto read = ParseRecordFile(Bytes(root));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Faces(), SomeGames().Faces());
    EXPECT_EQ(read->ComputerFaces(), (std::array<std::int64_t, 6>{}));
}

// Every prefix and every single flipped byte of a good file: none may crash, and what is read
// must be a record whose every table is possible.
TEST(RecordFileTest, SurvivesEveryCutAndFlippedByte) {
    const QByteArray good = RecordFileBytes(SomeGames());
    const auto check = [](const QByteArray& bytes) {
        // A refusal is a fine result here. Some spoiled files may still parse, since a flipped
        // digit can give another valid number, and then all nine tables have to pass the check.
        if (const auto record = ParseRecordFile(bytes)) {
            for (std::int32_t colours = 2; colours <= 4; ++colours) {
                for (const auto level :
                     {ComputerLevel::Easy, ComputerLevel::Normal, ComputerLevel::Strong}) {
                    EXPECT_TRUE(IsPossibleTable(record->Table(colours, level), colours));
                }
            }
        }
    };
    for (qsizetype length = 0; length < good.size(); ++length) {
        check(good.left(length));
    }
    for (qsizetype index = 0; index < good.size(); ++index) {
        // The three masks change a byte in different ways: 0x01 turns a digit into its neighbour,
        // such as 2 into 3, 0x20 switches the case of a letter, and 0x7f inverts the low seven
        // bits.
        for (const char flip : {'\x01', '\x20', '\x7f'}) {
            QByteArray spoiled = good;
            spoiled[index] = static_cast<char>(spoiled[index] ^ flip);
            check(spoiled);
        }
    }
}

class RecordFileOnDiskTest : public ::testing::Test {
  protected:
    // Must stay declared before the path, whose initialiser asks it for the folder's name. The
    // folder and its contents are removed when the test ends.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("record.json"));

    // A failed assertion in here returns from this helper only; the calling test is marked as
    // failed but runs on.
    static void Put(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // A file that cannot be opened reads as empty bytes, so comparing with non-empty contents also
    // proves that the file is there.
    static QByteArray Contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList Aside() const {
        return QDir(folder.path())
            .entryList({QStringLiteral("record.damaged-*.json")}, QDir::Files, QDir::Name);
    }
};

TEST_F(RecordFileOnDiskTest, AMissingFileIsAFreshRecordAndAWrittenOneIsRead) {
    const RecordFileReading missing = ReadRecordFile(path);
    EXPECT_EQ(missing.outcome, RecordFileReading::Outcome::Missing);
    EXPECT_TRUE(missing.record.Empty());

    // The data folder is made when it is not there yet.
    const QString deeper = folder.filePath(QStringLiteral("Pulograd/record.json"));
    // Writing returns a reason only on failure, so no value means success.
    ASSERT_FALSE(WriteRecordFile(deeper, SomeGames()).has_value());
    const RecordFileReading read = ReadRecordFile(deeper);
    EXPECT_EQ(read.outcome, RecordFileReading::Outcome::Read);
    EXPECT_EQ(read.record, SomeGames());
}

TEST_F(RecordFileOnDiskTest, ADamagedFileIsPutAsideUnderANameOfItsOwnAndKeptWhole) {
    // The games no longer match the places, which still add up to 3, so the file is sound JSON
    // with an impossible table. The replacement depends on the exact spacing of the written text,
    // and the next assertion catches the case where nothing was replaced.
    const QByteArray damaged = RecordFileBytes(SomeGames()).replace("\"games\": 3", "\"games\": 7");
    ASSERT_NE(damaged, RecordFileBytes(SomeGames()));
    Put(path, damaged);
    const RecordFileReading first = ReadRecordFile(path);
    EXPECT_EQ(first.outcome, RecordFileReading::Outcome::PutAside);
    EXPECT_TRUE(first.record.Empty());
    // The damaged file must be moved and not copied, so that the record's own name is free for the
    // next write.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(first.asideName.startsWith(QStringLiteral("record.damaged-")));
    EXPECT_EQ(Contents(folder.filePath(first.asideName)), damaged);

    // Another damaged file within the same second gets another name; the first stays.
    Put(path, QByteArrayLiteral("{"));
    const RecordFileReading second = ReadRecordFile(path);
    EXPECT_EQ(second.outcome, RecordFileReading::Outcome::PutAside);
    EXPECT_NE(second.asideName, first.asideName);
    EXPECT_EQ(Contents(folder.filePath(first.asideName)), damaged);
    EXPECT_EQ(Contents(folder.filePath(second.asideName)), QByteArrayLiteral("{"));
    EXPECT_EQ(Aside().size(), 2);
}

TEST_F(RecordFileOnDiskTest, AFolderInThePlaceOfTheFileIsLeftAlone) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("record.json")));
    EXPECT_EQ(ReadRecordFile(path).outcome, RecordFileReading::Outcome::Unusable);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_TRUE(Aside().isEmpty());
    // Writing must refuse the folder too, and with the exact wording for this case, not a general
    // failure.
    const auto reason = WriteRecordFile(path, SomeGames());
    ASSERT_TRUE(reason.has_value());
    EXPECT_EQ(*reason, QStringLiteral("там има папка със същото име"));
}

// Files may grow to a few bytes only while the next record is written, as on a full disk: the
// old record stays whole and no half-written file is left beside it.
TEST_F(RecordFileOnDiskTest, AFailedWriteLeavesTheOldRecordAsItWas) {
    ASSERT_FALSE(WriteRecordFile(path, SomeGames()).has_value());
    const QByteArray before = Contents(path);
    PlayerRecord more = SomeGames();
    more.AddGame(3, ComputerLevel::Strong, 1, {1, 2, 3, 4, 5, 6});

    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Kept so the old limit can be put back. Only the soft limit is lowered, because a process
    // without privileges could not raise its hard limit again.
    const rlimit saved = limit;
    limit.rlim_cur = 64;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error instead, so it has to be ignored before the limit is set.
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const auto reason = WriteRecordFile(path, more);
    // Restored before any check, since a failing assertion would leave the test at once and the
    // low limit would then hold for whatever runs after it.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(reason.has_value());
    EXPECT_EQ(*reason, QStringLiteral("записът не можа да завърши, може би дискът е пълен"));
    EXPECT_EQ(Contents(path), before);
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // be noticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("record.json")});
    EXPECT_EQ(ReadRecordFile(path).record, SomeGames());
}

TEST_F(RecordFileOnDiskTest, ADamagedFileThatCannotBeMovedIsLeftInPlace) {
    // Root is not held back by the folder's permissions, so the move would succeed and the test
    // would have nothing to show.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root renames in a read-only folder";
    }
    Put(path, QByteArrayLiteral("not a record"));
    // Renaming needs write permission on the folder, not on the file. With 0500 the file can still
    // be found and read, but not moved.
    ASSERT_EQ(chmod(folder.path().toLocal8Bit().constData(), 0500), 0);
    const RecordFileReading reading = ReadRecordFile(path);
    // Given back before the checks, because the temporary folder cannot delete its contents
    // without write permission.
    chmod(folder.path().toLocal8Bit().constData(), 0700);
    EXPECT_EQ(reading.outcome, RecordFileReading::Outcome::Unusable);
    EXPECT_EQ(Contents(path), QByteArrayLiteral("not a record"));
}

} // namespace
} // namespace pulograd::testing

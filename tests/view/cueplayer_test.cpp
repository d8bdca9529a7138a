#include "view/cueplayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pulograd::testing {
namespace {

// Runs each test in a directory of its own, as the game runs beside its sound files.
class CuePlayerTest : public ::testing::Test {
  protected:
    QTemporaryDir directory;
    QString previous = QDir::currentPath();
    CuePlayer player;

    CuePlayerTest() { QDir::setCurrent(directory.path()); }
    ~CuePlayerTest() override { QDir::setCurrent(previous); }

    static void Write(const char* name, const QByteArray& bytes) {
        QFile file(QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

TEST_F(CuePlayerTest, MissingOrDamagedFilesAndNoSoundDeviceAreSilentlyPassedOver) {
    Write("4.wav", QByteArray("RIFF this is not a sound file at all"));
    Write("1.wav", QByteArray(2000, '\x7f'));
    QElapsedTimer clock;
    clock.start();
    for (bool soundsOn : {false, true}) {
        player.soundsOn = soundsOn;
        for (int cue = 0; cue <= 5; ++cue) {
            player.PlayCue(cue, false);
            player.PlayCue(cue, true);
        }
    }
    // Waiting for a damaged cue gives up after the longest wait (5 s, twice here), never hangs;
    // the minute beyond is for a busy machine.
    EXPECT_LT(clock.elapsed(), 2 * 5000 + 60000);
}

TEST_F(CuePlayerTest, CuesComeFromTheWorkingDirectoryFirstThenFromTheDataFolder) {
    QTemporaryDir data;
    player.dataFolder = data.path();
    for (const char* name : {"1.wav", "2.wav"}) {
        QFile file(QDir(data.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Write("2.wav", QByteArray("RIFF"));
    Write("3.wav", QByteArray("RIFF"));
    const QString here = QDir::current().absolutePath();
    const struct {
        int cue;
        QString file;
    } cases[] = {
        {1, QDir(data.path()).filePath("1.wav")},
        {2, QDir(here).filePath("2.wav")},
        {3, QDir(here).filePath("3.wav")},
        {4, QString()},
        {5, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(player.CueFile(c.cue), c.file) << c.cue;
    }
    // A folder under a cue's name is no sound file.
    ASSERT_TRUE(QDir(data.path()).mkdir("4.wav"));
    EXPECT_EQ(player.CueFile(4), QString());
}

} // namespace
} // namespace pulograd::testing

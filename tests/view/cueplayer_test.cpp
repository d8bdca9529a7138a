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
    // Waiting for a damaged cue gives up within the longest wait, never hangs.
    EXPECT_LT(clock.elapsed(), 12000);
}

} // namespace
} // namespace pulograd::testing

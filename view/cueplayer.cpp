/*
 * Finds a cue's WAV file, plays it through a sound effect kept for that cue number and, when
 * asked, holds the caller until it ends. PlayCue gets the path from CueFile, silences the other
 * effects and reuses the cue's own effect as long as the path is unchanged. A waiting call runs a
 * local event loop, which ends when playback stops, when the effect reports an error or when a
 * time limit taken from the file's header runs out.
 */
#include "view/cueplayer.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace pulograd {

namespace {

constexpr int LongestWaitMilliseconds = 5000;
constexpr int WaitMarginMilliseconds = 500;

// How long a PCM WAV file plays, from its header; the longest wait when it cannot be told.
int PlayingTime(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return LongestWaitMilliseconds;
    }
    const QByteArray header = file.read(44);
    if (header.size() < 44 || !header.startsWith("RIFF")) {
        return LongestWaitMilliseconds;
    }
    const auto field = [&header](int offset) {
        quint32 value = 0;
        for (int i = 3; i >= 0; --i) {
            value = (value << 8) | static_cast<quint8>(header[offset + i]);
        }
        return value;
    };
    const quint32 bytesPerSecond = field(28);
    if (bytesPerSecond == 0) {
        return LongestWaitMilliseconds;
    }
    const qint64 dataBytes = file.size() - 44;
    // A file with 29988 data bytes at 88200 bytes per second plays for 340 ms, so the limit is 840
    // ms.
    return static_cast<int>(std::min<qint64>(
        LongestWaitMilliseconds, dataBytes * 1000 / bytesPerSecond + WaitMarginMilliseconds));
}

} // namespace

CuePlayer::CuePlayer(QObject* parent) : QObject(parent) {}

CuePlayer::~CuePlayer() = default;

QString CuePlayer::CueFile(std::int32_t cue) const {
    if (cue < 1 || cue > 4) {
        return {};
    }
    const QString name = QString::number(cue) + QStringLiteral(".wav");
    // The bare name resolves against the working directory, so that file wins.
    for (const QFileInfo& file : {QFileInfo(name), QFileInfo(QDir(dataFolder), name)}) {
        if (file.isFile()) {
            return file.absoluteFilePath();
        }
    }
    return {};
}

void CuePlayer::PlayCue(std::int32_t cue, bool wait) {
    if (!soundsOn) {
        return;
    }
    const QString path = CueFile(cue);
    if (path.isEmpty()) {
        return;
    }
    for (const auto& effect : effects_) {
        if (effect) {
            effect->stop();
        }
    }
    // CueFile has already refused numbers outside 1 to 4, so the index fits and item 0 stays
    // unused.
    auto& effect = effects_[static_cast<std::size_t>(cue)];
    const QUrl source = QUrl::fromLocalFile(path);
    if (!effect || effect->source() != source) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(source);
    }
    effect->play();
    // An effect already in error may send no further signal, and waiting would then last until the
    // time limit.
    if (!wait || effect->status() == QSoundEffect::Error) {
        return;
    }
    QEventLoop loop;
    QObject::connect(effect.get(), &QSoundEffect::playingChanged, &loop, [&loop, &effect] {
        if (!effect->isPlaying()) {
            loop.quit();
        }
    });
    QObject::connect(effect.get(), &QSoundEffect::statusChanged, &loop, [&loop, &effect] {
        if (effect->status() == QSoundEffect::Error) {
            loop.quit();
        }
    });
    QTimer::singleShot(PlayingTime(path), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace pulograd

#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class QSoundEffect;

namespace pulograd {

// Plays the four sound cues, "1.wav" to "4.wav", while sounds are switched on: from the working
// directory, or else from the installed game's data folder. A new cue stops one still playing; a
// missing file, a damaged one or no sound device means silence and nothing more.
class CuePlayer : public QObject {
  public:
    explicit CuePlayer(QObject* parent = nullptr);
    ~CuePlayer() override;

    bool soundsOn = false;
    // Where the installed game keeps its cues; looked in after the working directory.
    QString dataFolder;

    // The file a cue plays from; empty when neither folder has it.
    QString CueFile(std::int32_t cue) const;

    // In the background, or until the cue has played to its end (without handling input).
    void PlayCue(std::int32_t cue, bool wait);

  private:
    std::array<std::unique_ptr<QSoundEffect>, 5> effects_;
};

} // namespace pulograd

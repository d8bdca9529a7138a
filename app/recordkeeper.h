#pragma once

#include "game/game.h"
#include "record/playerrecord.h"

#include <QString>
#include <array>
#include <functional>

namespace pulograd {

// Counts the player's games into the record's file. A game counts when it ends with a place for
// the player, under the number of colours it was played with and the easiest level the computer
// played at during it, with the faces the player's own die showed. A game played at a table or by
// several people at this computer, or one into which a position was loaded or undone, does not
// count; the next new game does again.
// A game the boss key or a close kept is the same game when it is taken up: it counts, with the
// faces thrown from then on.
class RecordKeeper : public GameObserver {
  public:
    RecordKeeper(Game& game, QString path, ComputerLevel level);
    ~RecordKeeper() override;
    RecordKeeper(const RecordKeeper&) = delete;
    RecordKeeper& operator=(const RecordKeeper&) = delete;

    // One line in Bulgarian that the player must read: the file was put aside, could not be read
    // or could not be written.
    std::function<void(const QString& line)> tell;
    // The file has a new record.
    std::function<void()> changed;

    // The record's file, in the user's data folder.
    static QString DefaultPath();
    const QString& Path() const { return path_; }

    // The record as its file holds it now; a damaged file is put aside and the player told.
    PlayerRecord Read();
    // Empties the record; false when the file could not be written, which the player is told.
    bool Clear();

    // The position about to be restored is the game kept by the boss key or a close.
    void KeptGameResuming() { resuming_ = true; }

    // The computer plays at `level` from now on.
    void SetComputerLevel(ComputerLevel level);

    void GameStarted() override;
    void PositionRestored() override;
    void DieSettled(PlayerColour colour, std::int32_t value) override;
    void PlaceGiven(PlayerColour colour, std::int32_t place) override;
    void GameEnded(bool won) override;

  private:
    // Reads the file as Read does; false, with the player told, when it cannot be used, so that
    // what it holds is not written over.
    bool ReadInto(PlayerRecord& record);
    bool Write(const PlayerRecord& record);
    // Reads the record, changes it and writes it back, under the file's lock; false when the
    // change refuses or the file could not be locked, read or written, which the player is told.
    bool Change(const std::function<bool(PlayerRecord&)>& change);
    bool AtTable() const { return game_.ColourToMove == NetworkColour; }

    Game& game_;
    QString path_;
    ComputerLevel level_;
    bool counting_ = false;
    bool resuming_ = false;
    // The game being counted.
    ComputerLevel easiest_ = ComputerLevel::Normal;
    std::int32_t colours_ = 0;
    std::int32_t place_ = 0;
    std::array<std::int64_t, 6> faces_{};
    std::array<std::int64_t, 6> computerFaces_{};
};

} // namespace pulograd

#pragma once

#include "game/game.h"

#include <cstdint>
#include <functional>
#include <string>

namespace pulograd {

// The file commands of the game: save, load and undo from the menu, and the autosave that the
// boss key or a close leaves in the player's state folder and the next start takes up.
class GameFiles {
  public:
    // The autosave lives in `autosaveDirectory`. A game an older version kept in
    // `oldAutosaveDirectory` is taken up once when the player owns it; empty for none.
    GameFiles(Game& game, GameWindow& window, std::string autosaveDirectory,
              std::string oldAutosaveDirectory = {});

    // The file the player picks in the save or open dialog; empty when cancelled.
    std::function<std::string()> chooseSaveFile;
    std::function<std::string()> chooseLoadFile;
    // Tells the player, in a sentence of its own, why a save failed.
    std::function<void(const std::string& message)> reportSaveFailure;
    // The game kept by the boss key or a close is about to be taken up: it goes on as the same
    // game.
    std::function<void()> keptGameResuming;
    // Whether a file of the user `owner` is the player's own.
    std::function<bool(std::uint32_t owner)> ownedByPlayer;

    void miSaveClick();
    void miLoadClick();
    void miUndoClick();
    void WriteAutosave();
    void RestoreAutosave();
    void DeleteAutosave();

    const std::string& AutosavePath() const { return autosavePath_; }
    const std::string& OldAutosavePath() const { return oldAutosavePath_; }

  private:
    // Reads the autosave an older version left, when it is the player's own, and deletes it.
    bool TakeUpOldAutosave(GameSnapshot& record);

    Game& game_;
    GameWindow& window_;
    std::string autosaveDirectory_;
    std::string autosavePath_;
    std::string oldAutosavePath_;
};

} // namespace pulograd

#pragma once

#include "game/game.h"

#include <functional>
#include <string>

namespace pulograd {

// The file commands of the game: save, load and undo from the menu, and the autosave that the
// boss key leaves in the temporary directory and the next start takes up.
class GameFiles {
  public:
    GameFiles(Game& game, GameWindow& window, std::string temporaryDirectory);

    // The file the player picks in the save or open dialog; empty when cancelled.
    std::function<std::string()> chooseSaveFile;
    std::function<std::string()> chooseLoadFile;
    // Tells the player, in a sentence of its own, why a save failed.
    std::function<void(const std::string& message)> reportSaveFailure;

    void miSaveClick();
    void miLoadClick();
    void miUndoClick();
    void WriteAutosave();
    void RestoreAutosave();
    void DeleteAutosave();

    const std::string& AutosavePath() const { return autosavePath_; }

  private:
    Game& game_;
    GameWindow& window_;
    std::string autosavePath_;
};

} // namespace pulograd

#pragma once

#include "game/gameobserver.h"

#include <QLabel>

namespace pulograd {

class Game;

// A small line at the foot of the board about the game's die: its fingerprint from before the
// first throw, and once the secret is shown, whether every throw followed from it.
class DiceLine : public QLabel, public GameObserver {
  public:
    DiceLine(Game& game, QWidget* board);
    ~DiceLine() override;

    void GameStarted() override;
    void DiceCommitted(const std::string& fingerprint) override;
    void DiceRevealed(const std::string& seed) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Show(const QString& text);
    void PlaceAtFoot();

    Game& game_;
};

} // namespace pulograd

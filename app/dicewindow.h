#pragma once

#include "game/gameobserver.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace pulograd {

class Game;

// "Заровете": the game's fingerprint and its throws so far, colour and face in order; once the
// secret is shown, the secret and whether every throw follows from it. The player may ask to see
// the secret early, which gives up the proof of the game's throws to come, and may save what the
// window shows for pulograd-dice to check. It follows the game while open and holds nothing up.
class DiceWindow : public QDialog, public GameObserver {
  public:
    DiceWindow(Game& game, QWidget* parent = nullptr);
    ~DiceWindow() override;

    void Refresh();
    // What the window shows, as the lines pulograd-dice reads.
    std::string Record() const;

    void DieSettled(PlayerColour colour, std::int32_t value) override;
    void DiceCommitted(const std::string& fingerprint) override;
    void DiceRevealed(const std::string& seed) override;

    // The file the player picks to save to; empty when cancelled.
    std::function<QString()> chooseFile;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void AskAndReveal();
    void Save();

    Game& game_;
    QLabel* fingerprint_;
    QPlainTextEdit* throws_;
    QLabel* seed_;
    QLabel* verdict_;
    QPushButton* reveal_;
    QPushButton* save_;
};

} // namespace pulograd

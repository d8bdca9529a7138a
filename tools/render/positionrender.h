#pragma once

#include "dice/qtdiekeys.h"
#include "game/game.h"
#include "tools/headless/headlesswindow.h"
#include "view/picturelists.h"
#include "view/spriteboardview.h"
#include "view/spriteview.h"

#include <QImage>

namespace pulograd {

// A saved position laid out on the board view as loading it shows it: the board turned for the
// human's colour, every pawn at rest in its place, the die at its owner's spot when it has one.
// Nothing is played on from it.
class PositionRender {
  public:
    // The pictures redrawn at another resolution carry the colours' shapes as told.
    explicit PositionRender(const PictureLists& pictures, bool colourMarks = true);

    // The record must have passed validation.
    void Apply(const GameSnapshot& record);
    // For a record saved while the human had to move: the marks of that move, with pawn
    // `select` (1-4) selected when it can move, else the one the game selects first.
    void ShowMoveMarks(const GameSnapshot& record, std::int32_t select);
    // What the board view shows, magnified by the scale.
    QImage Render(double scale);

    SpriteBoardView& Board() { return board_; }
    SpriteView& View() { return view_; }
    Game& game() { return game_; }

  private:
    SpriteView view_;
    HeadlessWindow window_;
    QtDieKeys keys_;
    Game game_;
    SpriteBoardView board_;
};

} // namespace pulograd

#pragma once

#include "game/colours.h"
#include "game/people.h"
#include "game/tools.h"

#include <QDialog>
#include <QString>
#include <vector>

class QPushButton;

namespace pulograd {

// One colour of a finished game: the place it finished in, 0 when it had not finished.
struct FinishingPlace {
    PlayerColour colour = NoColour;
    std::int32_t place = 0;
    bool human = false;
    // In a game of several people, the name of the person who played the colour.
    QString name{};

    bool operator==(const FinishingPlace&) const = default;
};

// The colours of a finished game in the order they finished, the colours of `human` and of
// `people` marked as people's. A person who had not finished when the game was decided comes
// last, in the last place; other colours without a place follow without one.
std::vector<FinishingPlace> FinishingOrder(const Tools& tools, PlayerColour human,
                                           PeopleColours people = 0);

// Shown after the game-over picture: every colour's place, the player's own marked, and the way
// on to the next game ("Нова игра", the default) or back to the board ("Затвори").
class PlacesWindow : public QDialog {
  public:
    PlacesWindow(const std::vector<FinishingPlace>& places, QWidget* parent);

    // Whether the player asked for a new game.
    bool NewGameChosen() const { return newGame_; }

  private:
    bool newGame_ = false;
};

} // namespace pulograd

#pragma once

#include "dice/qtdiekeys.h"
#include "game/game.h"
#include "players/pawnchooser.h"
#include "tests/support/recordingview.h"
#include "tools/headless/headlesswindow.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace pulograd::testing {

// Marks the first moment a move has settled: the table as it stood then, and where the view's
// log had got to.
class SettleProbe : public GameObserver {
  public:
    SettleProbe(const Game& game, const RecordingView& view, const HeadlessWindow& window)
        : game_(game), view_(view), window_(window) {}

    std::optional<Tools> settled;
    std::size_t logLength = 0;
    std::int64_t settledAt = 0;
    std::int32_t dieValueAtSettle = 0;
    std::vector<std::string> events;

    void DieSettled(PlayerColour colour, std::int32_t value) override {
        events.push_back("throw " + std::to_string(colour) + " " + std::to_string(value));
    }
    void MoveStarted(PlayerColour colour, std::int32_t number) override {
        events.push_back("move " + std::to_string(colour) + " " + std::to_string(number));
    }
    void MoveSettled() override {
        if (!settled) {
            settled = game_.tools;
            logLength = view_.log.size();
            settledAt = window_.clock;
            dieValueAtSettle = game_.DieValue;
        }
    }
    void PlaceGiven(PlayerColour colour, std::int32_t place) override {
        events.push_back("place " + std::to_string(colour) + " " + std::to_string(place));
    }
    void GameEnded(bool won) override { events.push_back(won ? "end won" : "end lost"); }

  private:
    const Game& game_;
    const RecordingView& view_;
    const HeadlessWindow& window_;
};

// Keys whose every new secret is the one set, so that a test picks the faces to come.
class RiggedDieKeys : public QtDieKeys {
  public:
    DieSeed seed{};
    DieSeed NewSeed() override { return seed; }
};

// A secret whose first throws settle on these values.
inline DieSeed SeedForThrows(const std::vector<std::int32_t>& values) {
    const QtDieKeys keys;
    for (std::uint64_t number = 0;; ++number) {
        const DieSeed seed = keys.DerivedSeed(0, number);
        bool matches = true;
        for (std::size_t index = 0; matches && index < values.size(); ++index) {
            matches = FaceOf(keys, seed, index + 1) == values[index];
        }
        if (matches) {
            return seed;
        }
    }
}

// A game with a recording view and a window whose clock only moves when the game sleeps.
class GameFixture : public ::testing::Test {
  protected:
    RecordingView view;
    HeadlessWindow window;
    RiggedDieKeys keys;
    Game game{view, window, MakeComputerPlayer};
    SettleProbe probe{game, view, window};

    GameFixture() {
        game.SetDieKeys(keys);
        game.SetObserver(&probe);
        game.FormShow(12345);
    }

    // Picks the human's colour by a press in its corner, as the player would, with the given
    // player count checked in the menu.
    void PickColour(PlayerColour colour, std::int32_t players = 4) {
        window.checkedPlayers = players;
        static constexpr std::int32_t corner[5][2] = {
            {0, 0}, {400, 100}, {100, 100}, {100, 400}, {400, 400}};
        game.ImageMouseDown(false, corner[colour][0], corner[colour][1]);
    }

    // Sets a pawn's place directly, for positions that would take long to play to.
    void Put(PlayerColour colour, std::int32_t number, PawnState state, std::int32_t square) {
        game.PutPawn(colour, number, state, square);
    }

    // Puts every pawn of the colour into its home slots: 1, 2, 3 and 4.
    void PutAllHome(PlayerColour colour) {
        for (std::int32_t number = 1; number <= 4; ++number) {
            Put(colour, number, Home, number);
        }
    }

    // Makes it the colour's turn to move a pawn with the die showing `die`; the view's log starts
    // afresh.
    void SetMove(PlayerColour colour, std::int32_t die) {
        view.log.clear();
        game.PutMoveDue(colour, die, die);
    }

    // Gives the game a secret on which the next throws settle on these values, also when the
    // game starts afresh before them.
    void RigThrows(const std::vector<std::int32_t>& values) {
        keys.seed = SeedForThrows(values);
        game.Dice.StartGame(keys.seed);
    }

    // The view's log up to the moment the first move settled.
    std::vector<std::string> LogUntilSettled(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < probe.logLength; ++i) {
            if (view.log[i].rfind(prefix, 0) == 0) {
                lines.push_back(view.log[i]);
            }
        }
        return lines;
    }
};

} // namespace pulograd::testing

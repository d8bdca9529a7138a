#pragma once

#include "game/gameobserver.h"

#include <algorithm>
#include <vector>

namespace pulograd {

// Passes every hook on to the tool's observer, which a tool or test sets and replaces at will,
// and to the observers that stay with the game whoever else watches, in the order they came.
class GameObservers final : public GameObserver {
  public:
    void SetTool(GameObserver* observer) { tool_ = observer; }
    void Add(GameObserver& observer) { lasting_.push_back(&observer); }
    void Remove(GameObserver& observer) { std::erase(lasting_, &observer); }

    void GameStarted() override {
        Each([](GameObserver& each) { each.GameStarted(); });
    }
    void PositionRestored() override {
        Each([](GameObserver& each) { each.PositionRestored(); });
    }
    void DieSettled(PlayerColour colour, std::int32_t value) override {
        Each([&](GameObserver& each) { each.DieSettled(colour, value); });
    }
    void MoveStarted(PlayerColour colour, std::int32_t number) override {
        Each([&](GameObserver& each) { each.MoveStarted(colour, number); });
    }
    void MoveSettled() override {
        Each([](GameObserver& each) { each.MoveSettled(); });
    }
    void PlaceGiven(PlayerColour colour, std::int32_t place) override {
        Each([&](GameObserver& each) { each.PlaceGiven(colour, place); });
    }
    void GameEnded(bool won) override {
        Each([&](GameObserver& each) { each.GameEnded(won); });
    }
    void DiceCommitted(const std::string& fingerprint) override {
        Each([&](GameObserver& each) { each.DiceCommitted(fingerprint); });
    }
    void DiceRevealed(const std::string& seed) override {
        Each([&](GameObserver& each) { each.DiceRevealed(seed); });
    }

  private:
    template <typename Hook>
    void Each(const Hook& hook) {
        if (tool_) {
            hook(*tool_);
        }
        for (GameObserver* observer : lasting_) {
            hook(*observer);
        }
    }

    GameObserver* tool_ = nullptr;
    std::vector<GameObserver*> lasting_;
};

} // namespace pulograd

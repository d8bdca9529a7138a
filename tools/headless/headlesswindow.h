/*
 * Implements GameWindow in memory, so the game can be driven and watched by plain code. Setters
 * store what they are given in public fields, which the owner can preset or read back, and
 * requests such as the boss key are only counted. Time is the `clock` field that Now returns, and
 * within the class only the three waiting methods advance it. Events enter through ProcessEvents,
 * which WaitForEvents and ProcessEventsFor run after moving the clock, while Sleep runs none.
 */
#pragma once

#include "game/gamewindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pulograd {

// A window without a screen whose clock only moves when the game waits, so whole games run
// without waiting. Its labels and menu state are plain fields; `onEvents`, when set, stands for
// the window events that arrive while the game processes events, and `onWait` hears of every wait
// the game asks for.
class HeadlessWindow : public GameWindow {
  public:
    std::string status;
    bool statusVisible = true;
    std::string colourLabel;
    std::uint32_t colourLabelRgb = 0xFFFFFF;
    bool colourLabelVisible = true;
    std::int32_t checkedPlayers = 4;
    bool playersMenuEnabled = true;
    bool pauseChecked = false;
    bool reminderRunning = false;
    std::int64_t clock = 0;
    // Stays as set: the waits move `clock` but not this value.
    double dateTime = 46371.5;
    std::int32_t bossKeys = 0;
    std::int32_t clientAreaResets = 0;
    std::int32_t autosaveDeletes = 0;
    std::vector<std::string> messages;
    std::function<void()> onEvents;
    std::function<void(std::int32_t milliseconds, bool handlesEvents)> onWait;
    std::function<void()> onDeleteAutosave;

    std::string StatusText() const override { return status; }
    void SetStatusText(std::string_view text) override { status = text; }
    void SetStatusVisible(bool visible) override { statusVisible = visible; }
    void SetColourLabel(std::string_view text, std::uint32_t rgb) override {
        colourLabel = text;
        colourLabelRgb = rgb;
    }
    void SetColourLabelVisible(bool visible) override { colourLabelVisible = visible; }
    // Puts back the colour label's three starting values; the status text and its visibility are
    // kept.
    void ResetLabels() override {
        colourLabel.clear();
        colourLabelRgb = 0xFFFFFF;
        colourLabelVisible = true;
    }
    std::int32_t CheckedPlayerCount() const override { return checkedPlayers; }
    void CheckPlayerCount(std::int32_t count) override { checkedPlayers = count; }
    void SetPlayersMenuEnabled(bool enabled) override { playersMenuEnabled = enabled; }
    void SetPauseChecked(bool checked) override { pauseChecked = checked; }
    void StartReminderTimer() override { reminderRunning = true; }
    void StopReminderTimer() override { reminderRunning = false; }
    void ProcessEvents() override {
        if (onEvents) {
            onEvents();
        }
    }
    // Steps the clock by one without blocking, so a loop that waits for events until Now reaches
    // some time does get there.
    void WaitForEvents() override {
        ++clock;
        ProcessEvents();
    }
    // The hook hears of the wait before the clock moves and the events arrive after it. With
    // `clock` at 100 and a wait of 40, onWait sees 100 and onEvents sees 140.
    void ProcessEventsFor(std::int32_t milliseconds) override {
        if (onWait) {
            onWait(milliseconds, true);
        }
        clock += milliseconds;
        ProcessEvents();
    }
    // Passing false tells the hook that no events are handled, so onEvents cannot call back into
    // the game here.
    void Sleep(std::int32_t milliseconds) override {
        if (onWait) {
            onWait(milliseconds, false);
        }
        clock += milliseconds;
    }
    std::int64_t Now() const override { return clock; }
    double LocalDateTime() const override { return dateTime; }
    void SetClientArea550() override { ++clientAreaResets; }
    void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
    void BossKey() override { ++bossKeys; }
    void DeleteAutosave() override {
        ++autosaveDeletes;
        if (onDeleteAutosave) {
            onDeleteAutosave();
        }
    }
};

} // namespace pulograd

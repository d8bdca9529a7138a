#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pulograd {

// What the game asks of its window: the status labels, the menu state it reads and sets, the
// reminder timer, the event loop, time, and the few window commands the rules start.
class GameWindow {
  public:
    virtual ~GameWindow() = default;

    // The status line over the board.
    virtual std::string StatusText() const = 0;
    virtual void SetStatusText(std::string_view text) = 0;
    virtual void SetStatusVisible(bool visible) = 0;
    // The colour-name label shown while the human picks a colour; rgb as 0xRRGGBB.
    virtual void SetColourLabel(std::string_view text, std::uint32_t rgb) = 0;
    virtual void SetColourLabelVisible(bool visible) = 0;
    // Both labels white, the colour-name label visible and empty.
    virtual void ResetLabels() = 0;

    // The checked item of the player-count menu: 2, 3 or 4.
    virtual std::int32_t CheckedPlayerCount() const = 0;
    virtual void CheckPlayerCount(std::int32_t count) = 0;
    virtual void SetPlayersMenuEnabled(bool enabled) = 0;
    virtual void SetPauseChecked(bool checked) = 0;

    // The 100 ms reminder timer.
    virtual void StartReminderTimer() = 0;
    virtual void StopReminderTimer() = 0;

    // Handles the window events that are pending, then returns.
    virtual void ProcessEvents() = 0;
    // Waits for at least one window event and handles it; used while the game is paused.
    virtual void WaitForEvents() = 0;
    // Handles window events as they arrive for a while; returns early once the window is
    // closing. The game's pauses and the frames that stay on screen a moment wait with it.
    virtual void ProcessEventsFor(std::int32_t milliseconds) = 0;
    // Blocks without handling events.
    virtual void Sleep(std::int32_t milliseconds) = 0;
    // A steady clock in milliseconds.
    virtual std::int64_t Now() const = 0;
    // The local date and time as days since 30 December 1899, the time of day as the fraction.
    virtual double LocalDateTime() const = 0;

    // Fits the board to the window again after a reset; the window keeps the size it was given.
    virtual void SetClientArea550() = 0;
    // A modal message box with an OK button.
    virtual void ShowMessage(std::string_view text) = 0;
    // Writes the autosave and closes the window.
    virtual void BossKey() = 0;
    // Deletes the autosave file if there is one.
    virtual void DeleteAutosave() = 0;
};

} // namespace pulograd

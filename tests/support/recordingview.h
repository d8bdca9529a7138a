/*
 * Turns a board view into a text record, so that a test can compare what a game asked to be shown,
 * and in which order, without anything being drawn. The overrides append their line to one shared
 * log and return at once. Two of them do more: creating a pawn sprite hands out a new id, and
 * showing move marks also keeps the marks themselves. Tests read the log directly or pick lines
 * out of it by how they begin.
 */
#pragma once

#include "game/boardview.h"

#include <string>
#include <vector>

namespace pulograd::testing {

// A board view that writes every call into a log, one line each, in the order they came:
// "DrawPawn 3/1 1:5 moving", "DrawDie 4 -12 3", "PlayCue 2 bg", and so on.
class RecordingView : public BoardView {
  public:
    // Public so that a test can clear it before the step it looks at; resetting the board view
    // adds a line and leaves the earlier ones standing.
    std::vector<std::string> log;

    void InitBoardView() override { log.emplace_back("InitBoardView"); }
    void AnimateBoardTurn(std::int32_t rotation) override {
        log.push_back("AnimateBoardTurn " + std::to_string(rotation));
    }
    void TurnBoardAtOnce(std::int32_t rotation) override {
        log.push_back("TurnBoardAtOnce " + std::to_string(rotation));
    }
    SpriteId CreatePawnSprite(PlayerColour colour, std::int32_t number, bool hidden,
                              bool pressable) override {
        log.push_back("CreatePawnSprite " + Pawn(colour, number) + (hidden ? " hidden" : "") +
                      (pressable ? " pressable" : ""));
        // Counting up before returning makes the first id differ from NoSprite. Ids are not
        // reused, not even after ResetBoardView, so a sprite number in the log names one sprite
        // for the view's whole life.
        return ++lastSprite_;
    }
    void PlaceSprite(SpriteId sprite, BoardPoint point) override {
        log.push_back("PlaceSprite " + std::to_string(sprite) + " " + std::to_string(point.x) +
                      "," + std::to_string(point.y));
    }
    void NewDieSprite() override { log.emplace_back("NewDieSprite"); }
    void DrawDie(std::int32_t face, std::int32_t tilt, PlayerColour colour) override {
        log.push_back("DrawDie " + std::to_string(face) + " " + std::to_string(tilt) + " " +
                      std::to_string(colour));
    }
    void DrawPawn(const PawnRecord& pawn, bool moving) override {
        log.push_back("DrawPawn " + Pawn(pawn.colour, pawn.number) + " " +
                      std::to_string(pawn.state) + ":" + std::to_string(pawn.square) +
                      (moving ? " moving" : " rest"));
    }
    void AnimateCapture(const PawnRecord& pawn) override {
        log.push_back("AnimateCapture " + Pawn(pawn.colour, pawn.number));
    }
    void ShowPlaceNumber(PlayerColour colour, std::int32_t place) override {
        log.push_back("ShowPlaceNumber " + std::to_string(colour) + " " + std::to_string(place));
    }
    void ShowGameOver(bool win) override {
        log.push_back(std::string("ShowGameOver ") + (win ? "won" : "lost"));
    }
    void PlayCue(std::int32_t cue, bool wait) override {
        // The wait flag is only written down: a cue that should be waited for returns as quickly
        // as one in the background.
        log.push_back("PlayCue " + std::to_string(cue) + (wait ? " wait" : " bg"));
    }
    void ResetBoardView() override { log.emplace_back("ResetBoardView"); }
    void ApplyPause(bool paused) override {
        log.push_back(std::string("ApplyPause ") + (paused ? "on" : "off"));
    }
    void ShowHint(const PawnRecord& pawn) override {
        log.push_back("ShowHint " + Pawn(pawn.colour, pawn.number));
    }
    void HideHint() override { log.emplace_back("HideHint"); }
    void ShowTurn(PlayerColour colour) override {
        log.push_back("ShowTurn " + std::to_string(colour));
    }
    // Logged as "ShowMoveMarks 3 movable 1,3 selected 3 landing 1:17 capture", or
    // "ShowMoveMarks none"; the last marks shown are kept.
    void ShowMoveMarks(const MoveMarks& shown) override {
        // Kept before the early return below, so that a call that takes the marks away also
        // replaces the ones kept here.
        marks = shown;
        if (!IsColour(shown.colour)) {
            log.emplace_back("ShowMoveMarks none");
            return;
        }
        std::string line = "ShowMoveMarks " + std::to_string(shown.colour) + " movable ";
        // Empty until the first number is written: with pawns 1 and 3 movable the loop adds "1",
        // then ",3". With none movable the list stays empty.
        std::string separator;
        for (std::int32_t number = 1; number <= 4; ++number) {
            if (shown.movable[static_cast<std::size_t>(number)]) {
                line += separator + std::to_string(number);
                separator = ",";
            }
        }
        line += " selected " + std::to_string(shown.selected);
        // The landing is optional and left out when unset, while the capture word below depends on
        // its own flag alone.
        if (shown.landing) {
            line += " landing " + std::to_string(shown.landing->state) + ":" +
                    std::to_string(shown.landing->square);
        }
        log.push_back(line + (shown.landingCaptures ? " capture" : ""));
    }
    void ShowRefusedPress(const PawnRecord& pawn) override {
        log.push_back("ShowRefusedPress " + Pawn(pawn.colour, pawn.number));
    }

    MoveMarks marks;

    // The lines that begin with `prefix`, in order.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const std::string& line : log) {
            // Searching backwards from position 0 can match only at the start of the line. The
            // prefix need not end at a word: "PlayCue 1" also finds "PlayCue 12 bg", so end it
            // with a space where that matters. An empty prefix gives every line.
            if (line.rfind(prefix, 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

  private:
    static std::string Pawn(PlayerColour colour, std::int32_t number) {
        return std::to_string(colour) + "/" + std::to_string(number);
    }
    SpriteId lastSprite_ = NoSprite;
};

} // namespace pulograd::testing

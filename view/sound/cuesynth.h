#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pulograd::sound {

// The game's four sound cues, numbered as their files are named:
// 1 a pawn is hit, 2 a pawn starts to walk, 3 a throw starts, 4 a reminder to a waiting human.
constexpr int CueHit = 1;
constexpr int CueStep = 2;
constexpr int CueThrow = 3;
constexpr int CueReminder = 4;
constexpr int CueCount = 4;

constexpr int CueSampleRate = 44100;

// The name the game looks for in its working directory: "1.wav" to "4.wav".
std::string CueFileName(int cue);

// The cue as mono 16-bit samples at CueSampleRate, the same every time: each starts and ends in
// silence and never clips. Empty for a number that is not a cue.
std::vector<std::int16_t> SynthesiseCue(int cue);

// Writes the four cue files into the directory, creating it when missing. False when a file could
// not be written completely; nothing is thrown.
bool WriteCueFiles(const std::string& directory);

} // namespace pulograd::sound

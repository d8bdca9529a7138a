#pragma once

#include <cstdint>

namespace pulograd {

// How long a frame of each animation stays on screen at least, in milliseconds. A frame is
// painted first and then waited on, so the pace is the same on a fast machine and a slow one
// and the processor rests while a frame shows.
inline constexpr std::int32_t DieFrameTime = 40;
inline constexpr std::int32_t BoardTurnFrameTime = 40;
inline constexpr std::int32_t CaptureFrameTime = 16;
inline constexpr std::int32_t WalkStepTime = 20;

// The pauses that let a throw or a finishing place be seen; the window handles events meanwhile.
inline constexpr std::int32_t SettleWait = 1000;
inline constexpr std::int32_t PlaceNumberWait = 1000;

// A die tumble takes a hundred draws of the generator, of which only the last counts.
inline constexpr std::int32_t DrawsPerTumble = 100;

} // namespace pulograd

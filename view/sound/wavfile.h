#pragma once

#include <cstdint>
#include <vector>

namespace pulograd::sound {

// A complete RIFF/WAVE file holding the samples as mono 16-bit PCM at the given rate: the 44-byte
// header (RIFF, WAVE, fmt and data chunks) followed by the samples, little-endian.
std::vector<std::uint8_t> WavFile(const std::vector<std::int16_t>& samples, int sampleRate);

} // namespace pulograd::sound

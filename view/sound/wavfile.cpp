/*
 * Builds a whole WAV file in memory as a byte vector. WavFile works out the sizes, appends the
 * header fields in the order the format demands and then the samples. Numbers pass through PutU16,
 * which fixes the byte order whatever the machine.
 */
#include "view/sound/wavfile.h"

#include <string_view>

namespace pulograd::sound {
namespace {

constexpr std::uint16_t PcmFormat = 1;
constexpr std::uint16_t Channels = 1;
constexpr std::uint16_t BitsPerSample = 16;
constexpr std::uint32_t HeaderSize = 44;

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low half first: 44100 is 0xAC44 and comes out as 44 AC 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    PutU16(out, static_cast<std::uint16_t>(value >> 16));
}

} // namespace

std::vector<std::uint8_t> WavFile(const std::vector<std::int16_t>& samples, int sampleRate) {
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const std::uint16_t blockAlign = Channels * BitsPerSample / 8;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * blockAlign);

    std::vector<std::uint8_t> out;
    out.reserve(HeaderSize + dataSize);
    PutTag(out, "RIFF");
    // The size leaves out the tag and the size field itself, so a file without samples says 36.
    PutU32(out, HeaderSize - 8 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, PcmFormat);
    PutU16(out, Channels);
    PutU32(out, rate);
    PutU32(out, rate * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, BitsPerSample);
    PutTag(out, "data");
    PutU32(out, dataSize);
    for (const std::int16_t sample : samples) {
        // The cast keeps the bits of a negative sample: -2 becomes 0xFFFE, written FE FF.
        PutU16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

} // namespace pulograd::sound

/*
 * Reads a WAVE file held in memory for the sound tests. ParseWav checks the outer RIFF header,
 * then steps from chunk to chunk, taking the format first and the samples after it, with ReadLe
 * and ReadTag picking out the fields. Neither helper checks bounds, so the caller must.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pulograd::sound::testing {

// A RIFF/WAVE file read back the way a player reads it: by walking its chunks rather than by
// trusting fixed offsets.
struct ParsedWav {
    std::uint32_t riffSize = 0;
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    // The byte rate and block size are kept as found; ParseWav does not compare them with the
    // other fields.
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};

inline std::uint32_t ReadLe(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        // Goes from the highest byte down: 34 12 gives 0x12, then 0x1234. At most four bytes fit.
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

inline std::string ReadTag(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// Nothing when the file is not a complete 16-bit PCM WAVE file whose sizes agree.
inline std::optional<ParsedWav> ParseWav(const std::vector<std::uint8_t>& bytes) {
    // The length is tested first, so that both tags can be read.
    if (bytes.size() < 12 || ReadTag(bytes, 0) != "RIFF" || ReadTag(bytes, 8) != "WAVE") {
        return std::nullopt;
    }
    ParsedWav wav;
    wav.riffSize = ReadLe(bytes, 4, 4);
    if (wav.riffSize + 8 != bytes.size()) {
        return std::nullopt;
    }
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string tag = ReadTag(bytes, at);
        const std::size_t size = ReadLe(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) {
            return std::nullopt;
        }
        // A longer format chunk is accepted and its extra bytes are skipped.
        if (tag == "fmt " && size >= 16) {
            wav.format = static_cast<std::uint16_t>(ReadLe(bytes, body, 2));
            wav.channels = static_cast<std::uint16_t>(ReadLe(bytes, body + 2, 2));
            wav.sampleRate = ReadLe(bytes, body + 4, 4);
            wav.byteRate = ReadLe(bytes, body + 8, 4);
            wav.blockAlign = static_cast<std::uint16_t>(ReadLe(bytes, body + 12, 2));
            wav.bitsPerSample = static_cast<std::uint16_t>(ReadLe(bytes, body + 14, 2));
            haveFormat = true;
        } else if (tag == "data" && haveFormat) {
            if (wav.format != 1 || wav.bitsPerSample != 16 || size % 2 != 0) {
                return std::nullopt;
            }
            for (std::size_t i = 0; i < size; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(ReadLe(bytes, body + i, 2)));
            }
            haveData = true;
        }
        // Chunks are padded to an even length: a body of 3 bytes at 20 puts the next chunk at 24.
        at = body + size + size % 2;
    }
    // An empty data chunk still counts as data. Leftover bytes too few for a chunk header, or a
    // missing pad byte, make the position differ from the file's size.
    if (!haveData || at != bytes.size()) {
        return std::nullopt;
    }
    return wav;
}

} // namespace pulograd::sound::testing

/*
 * Checks the bytes WavFile produces for mono 16-bit sound. The header is compared field by field
 * at fixed offsets and then read again by ParseWav, which walks the chunks and must return the
 * same samples. A separate test spells out the stored bytes of the extreme values.
 */
#include "tests/sound/wavreader.h"
#include "view/sound/wavfile.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace pulograd::sound::testing {
namespace {

struct HeaderCase {
    std::size_t sampleCount;
    int sampleRate;
};

void PrintTo(const HeaderCase& param, std::ostream* out) {
    *out << param.sampleCount << " samples at " << param.sampleRate << " Hz";
}

std::string HeaderName(const ::testing::TestParamInfo<HeaderCase>& info) {
    // Built without spaces, unlike the text of PrintTo, because GoogleTest allows only letters,
    // digits and underscores in a test name.
    return std::to_string(info.param.sampleCount) + "SamplesAt" +
           std::to_string(info.param.sampleRate);
}

class WavHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(WavHeaderTest, TheCanonicalHeaderDescribesMono16BitPcmOfTheGivenLength) {
    const HeaderCase param = GetParam();
    std::vector<std::int16_t> samples(param.sampleCount);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Spreads the values over the 16-bit range, starting at -32768 and -24849. As 7919 is odd,
        // none repeats within 65536 samples, so a lost or swapped sample shows.
        samples[i] = static_cast<std::int16_t>(i * 7919 % 65536 - 32768);
    }
    const std::vector<std::uint8_t> bytes = WavFile(samples, param.sampleRate);
    const auto dataSize = static_cast<std::uint32_t>(param.sampleCount * 2);
    ASSERT_EQ(bytes.size(), 44 + dataSize);
    EXPECT_EQ(ReadTag(bytes, 0), "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 44100 samples make 88200 bytes
    // of data, a file of 88244 and a RIFF size of 88236.
    EXPECT_EQ(ReadLe(bytes, 4, 4), 36 + dataSize);
    EXPECT_EQ(ReadTag(bytes, 8), "WAVE");
    EXPECT_EQ(ReadTag(bytes, 12), "fmt ");
    EXPECT_EQ(ReadLe(bytes, 16, 4), 16u);
    EXPECT_EQ(ReadLe(bytes, 20, 2), 1u);
    EXPECT_EQ(ReadLe(bytes, 22, 2), 1u);
    EXPECT_EQ(ReadLe(bytes, 24, 4), static_cast<std::uint32_t>(param.sampleRate));
    // Bytes per second: one channel of two bytes per sample, so 44100 Hz gives 88200.
    EXPECT_EQ(ReadLe(bytes, 28, 4), static_cast<std::uint32_t>(param.sampleRate) * 2);
    EXPECT_EQ(ReadLe(bytes, 32, 2), 2u);
    EXPECT_EQ(ReadLe(bytes, 34, 2), 16u);
    EXPECT_EQ(ReadTag(bytes, 36), "data");
    EXPECT_EQ(ReadLe(bytes, 40, 4), dataSize);

    const std::optional<ParsedWav> parsed = ParseWav(bytes);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->samples, samples);
}

INSTANTIATE_TEST_SUITE_P(Lengths, WavHeaderTest,
                         ::testing::Values(HeaderCase{0, 44100}, HeaderCase{1, 44100},
                                           HeaderCase{44100, 44100}, HeaderCase{12345, 48000}),
                         HeaderName);

// For example, -0x1234 is 0xEDCC in two's complement and is stored as CC ED.
TEST(WavFileTest, SamplesAreStoredLittleEndianTwosComplementAcrossTheWholeRange) {
    const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 0x1234, -0x1234};
    const std::vector<std::uint8_t> bytes = WavFile(samples, 44100);
    const std::vector<std::uint8_t> data(bytes.begin() + 44, bytes.end());
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x00,
                                               0x80, 0x34, 0x12, 0xCC, 0xED}));
}

} // namespace
} // namespace pulograd::sound::testing

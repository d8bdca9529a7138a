/*
 * Judges the synthesised cues by measuring their samples: length, loudness, quiet ends and the
 * number of separate strikes, each cue against its own row of limits. PeakBetween underlies the
 * loudness checks and also CountOnsets, which looks for sudden rises between short frames. The
 * file tests write the cues to a temporary folder, read them back through ParseWav and compare
 * them with a fresh synthesis, so they depend on SynthesiseCue giving the same samples each time.
 */
#include "tests/sound/wavreader.h"
#include "view/sound/cuesynth.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <numeric>
#include <ostream>

namespace pulograd::sound::testing {
namespace {

// The loudest sample magnitude from `first` up to `last`.
int PeakBetween(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t last) {
    // Widened to int because the magnitude of -32768 does not fit in 16 bits. The end is clamped
    // to the sample count, so a short last frame is fine, and an empty range gives 0.
    int peak = 0;
    for (std::size_t i = first; i < last && i < samples.size(); ++i) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
}

int FromDecibels(double decibels) {
    // Relative to full scale: -12 dB gives 8230 and -40 dB gives 327, with the fraction cut off.
    return static_cast<int>(32767.0 * std::pow(10.0, decibels / 20.0));
}

std::size_t Milliseconds(double ms) {
    return static_cast<std::size_t>(ms * CueSampleRate / 1000.0);
}

// The moments a new sound begins: 5 ms frames whose peak is more than twice that of the frame
// 10 ms before and within 30 dB of the loudest point, counting a rise over several frames once.
int CountOnsets(const std::vector<std::int16_t>& samples) {
    const std::size_t frame = Milliseconds(5);
    std::vector<int> peaks;
    for (std::size_t at = 0; at < samples.size(); at += frame) {
        peaks.push_back(PeakBetween(samples, at, at + frame));
    }
    // A factor of 32 is about 30 dB. The samples must not be empty, since the largest peak is read
    // here.
    const int floor = *std::max_element(peaks.begin(), peaks.end()) / 32;
    int onsets = 0;
    bool rising = false;
    for (std::size_t f = 0; f < peaks.size(); ++f) {
        // Frames 0 and 1 have nothing 10 ms before them and are compared with silence, so a cue
        // that starts at once still counts.
        const int before = f >= 2 ? peaks[f - 2] : 0;
        const bool rises = peaks[f] > floor && peaks[f] > 2 * before;
        if (rises && !rising) {
            ++onsets;
        }
        // Peaks of 0, 100, 400, 400, 400 rise at frames 1, 2 and 3 but count once; only after a
        // frame that does not rise, here the last, can a new onset be counted.
        rising = rises;
    }
    return onsets;
}

// One row of limits for a cue; both ends of each range are allowed. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct CueCase {
    int cue;
    const char* name;
    double shortestSeconds;
    double longestSeconds;
    int fewestOnsets;
    int mostOnsets;
};

void PrintTo(const CueCase& param, std::ostream* out) {
    *out << param.name;
}

std::string CueName(const ::testing::TestParamInfo<CueCase>& info) {
    return info.param.name;
}

class CueTest : public ::testing::TestWithParam<CueCase> {
  protected:
    // GoogleTest builds a new fixture for each test, so every check gets its own synthesis of the
    // cue.
    std::vector<std::int16_t> samples = SynthesiseCue(GetParam().cue);
};

TEST_P(CueTest, LastsAsLongAsItsEventAllows) {
    const double seconds = static_cast<double>(samples.size()) / CueSampleRate;
    EXPECT_GE(seconds, GetParam().shortestSeconds);
    EXPECT_LE(seconds, GetParam().longestSeconds);
}

TEST_P(CueTest, IsClearlyAudibleButNeverClips) {
    const int peak = PeakBetween(samples, 0, samples.size());
    EXPECT_LT(peak, 32767);
    EXPECT_GT(peak, FromDecibels(-12.0));
}

TEST_P(CueTest, StartsAndEndsInSilenceWithNoOffset) {
    // Stops the test here when there is no sound, because front() and back() need at least one
    // sample.
    ASSERT_FALSE(samples.empty());
    EXPECT_LE(std::abs(samples.front()), 16);
    EXPECT_LE(std::abs(samples.back()), 16);
    EXPECT_LT(PeakBetween(samples, 0, Milliseconds(0.5)), FromDecibels(-40.0));
    EXPECT_LT(PeakBetween(samples, samples.size() - Milliseconds(10), samples.size()),
              FromDecibels(-40.0));
    // The 0.0 makes the sum a double, so it cannot overflow as an integer might. A mean far from
    // zero would be a constant offset.
    const double sum = std::accumulate(samples.begin(), samples.end(), 0.0);
    EXPECT_LT(std::abs(sum / static_cast<double>(samples.size())), 16.0);
}

TEST_P(CueTest, HasTheStrikesOrNotesOfItsEvent) {
    const int onsets = CountOnsets(samples);
    EXPECT_GE(onsets, GetParam().fewestOnsets);
    EXPECT_LE(onsets, GetParam().mostOnsets);
}

TEST_P(CueTest, IsTheSameEveryTime) {
    // Any noise in a cue has to be repeatable, or the comparisons with written files would fail.
    EXPECT_EQ(SynthesiseCue(GetParam().cue), samples);
}

INSTANTIATE_TEST_SUITE_P(Cues, CueTest,
                         ::testing::Values(CueCase{CueHit, "Hit", 0.25, 0.4, 1, 2},
                                           CueCase{CueStep, "Step", 0.15, 0.3, 1, 1},
                                           CueCase{CueThrow, "Throw", 0.4, 0.7, 5, 14},
                                           CueCase{CueReminder, "Reminder", 0.6, 1.2, 2, 3}),
                         CueName);

TEST(CueSetTest, EveryCueSoundsDifferent) {
    for (int a = 1; a <= CueCount; ++a) {
        for (int b = a + 1; b <= CueCount; ++b) {
            EXPECT_NE(SynthesiseCue(a), SynthesiseCue(b)) << a << " and " << b;
        }
    }
}

TEST(CueSetTest, NumbersThatAreNotCuesGiveNoSound) {
    for (const int cue : {-1, 0, 5, 100}) {
        EXPECT_TRUE(SynthesiseCue(cue).empty()) << cue;
    }
}

class CueFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::path(::testing::TempDir()) /
               (std::string("pulograd-cues-") + info->name());
        // Clears what an interrupted run may have left. The folder is not created again, so
        // WriteCueFiles has to make both root and app in the first test.
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::filesystem::path root;
};

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_F(CueFilesTest, WritesTheFourNumberedFilesThatReadBackAsTheCues) {
    const std::filesystem::path folder = root / "app";
    ASSERT_TRUE(WriteCueFiles(folder.string()));
    for (int cue = 1; cue <= CueCount; ++cue) {
        const std::filesystem::path path = folder / (std::to_string(cue) + ".wav");
        ASSERT_TRUE(std::filesystem::is_regular_file(path)) << path;
        const std::optional<ParsedWav> wav = ParseWav(ReadBytes(path));
        ASSERT_TRUE(wav.has_value()) << path;
        EXPECT_EQ(wav->channels, 1);
        EXPECT_EQ(wav->sampleRate, static_cast<std::uint32_t>(CueSampleRate));
        EXPECT_EQ(wav->samples, SynthesiseCue(cue)) << path;
    }
    // Counts the folder's entries, so a stray extra file fails the test too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              CueCount);
}

TEST_F(CueFilesTest, RewritingReplacesOldFilesWhole) {
    const std::filesystem::path folder = root / "app";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the old file is complete before
    // the rewrite. Any of its bytes left behind the new sound would make ParseWav refuse the file.
    std::ofstream(folder / "3.wav") << std::string(200000, 'x');
    ASSERT_TRUE(WriteCueFiles(folder.string()));
    const std::optional<ParsedWav> wav = ParseWav(ReadBytes(folder / "3.wav"));
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->samples, SynthesiseCue(CueThrow));
}

TEST_F(CueFilesTest, ReportsAFolderThatCannotBeMadeWithoutThrowing) {
    std::filesystem::create_directories(root);
    // A plain file stands where a folder is needed, first as the parent of the target and then as
    // the target itself.
    const std::filesystem::path blocker = root / "not-a-folder";
    std::ofstream(blocker) << "file";
    bool written = true;
    EXPECT_NO_THROW(written = WriteCueFiles((blocker / "app").string()));
    EXPECT_FALSE(written);
    EXPECT_NO_THROW(written = WriteCueFiles(blocker.string()));
    EXPECT_FALSE(written);
}

} // namespace
} // namespace pulograd::sound::testing

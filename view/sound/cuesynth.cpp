#include "view/sound/cuesynth.h"

#include "view/sound/wavfile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <span>
#include <system_error>
#include <utility>

namespace pulograd::sound {
namespace {

constexpr double Rate = CueSampleRate;
constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr double FullScale = 32767.0;

// A fixed-seed generator for the noise that strikes the bodies, so a cue is the same on every
// build and every machine (splitmix64).
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}

    // Uniform in [-1, 1).
    double Next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1.0p-52 - 1.0;
    }

    double Between(double low, double high) { return low + (high - low) * (Next() + 1.0) / 2.0; }

  private:
    std::uint64_t state_;
};

std::size_t SampleAt(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * Rate));
}

// A sine whose pitch glides exponentially from `from` to `to`, rising over `attack` seconds and
// dying away over `decay` seconds (time constants).
struct Tone {
    double from;
    double to;
    double glide;
    double attack;
    double decay;
    double gain;
};

void AddTone(std::vector<double>& mix, double start, const Tone& tone) {
    const std::size_t first = SampleAt(start);
    double phase = 0.0;
    for (std::size_t i = first; i < mix.size(); ++i) {
        const double t = static_cast<double>(i - first) / Rate;
        const double frequency = tone.to + (tone.from - tone.to) * std::exp(-t / tone.glide);
        const double envelope = (1.0 - std::exp(-t / tone.attack)) * std::exp(-t / tone.decay);
        mix[i] += tone.gain * envelope * std::sin(phase);
        phase += TwoPi * frequency / Rate;
    }
}

// One resonance of a struck body: its pitch, how long it rings (time constant) and its share.
struct Mode {
    double frequency;
    double decay;
    double gain;
};

// A short burst of noise under a Hann window strikes the body; each mode rings as a two-pole
// resonator and joins the mix at its share of `gain`.
void AddStrike(std::vector<double>& mix, double start, double burst, std::span<const Mode> modes,
               double gain, Noise& noise) {
    const std::size_t first = SampleAt(start);
    if (first >= mix.size()) {
        return;
    }
    const std::size_t burstLength = std::max<std::size_t>(2, SampleAt(burst));
    std::vector<double> excitation(burstLength);
    for (std::size_t i = 0; i < burstLength; ++i) {
        const double window =
            0.5 - 0.5 * std::cos(TwoPi * (static_cast<double>(i) + 0.5) / burstLength);
        excitation[i] = noise.Next() * window;
    }
    std::vector<double> ring(mix.size() - first);
    for (const Mode& mode : modes) {
        const double radius = std::exp(-1.0 / (mode.decay * Rate));
        const double a1 = 2.0 * radius * std::cos(TwoPi * mode.frequency / Rate);
        const double a2 = -radius * radius;
        double y1 = 0.0;
        double y2 = 0.0;
        double peak = 0.0;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const double x = i < burstLength ? excitation[i] : 0.0;
            const double y = x + a1 * y1 + a2 * y2;
            ring[i] = y;
            peak = std::max(peak, std::abs(y));
            y2 = y1;
            y1 = y;
        }
        if (peak == 0.0) {
            continue;
        }
        const double scale = gain * mode.gain / peak;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            mix[first + i] += ring[i] * scale;
        }
    }
}

// A soft bell: a warm fundamental with a slowly beating twin and a few quieter harmonics that
// fade sooner.
void AddBell(std::vector<double>& mix, double start, double pitch, double gain) {
    struct Partial {
        double ratio;
        double gain;
        double decay;
    };
    constexpr std::array partials{Partial{1.0, 1.0, 0.42}, Partial{1.004, 0.3, 0.38},
                                  Partial{2.0, 0.2, 0.2}, Partial{3.0, 0.06, 0.11},
                                  Partial{4.2, 0.025, 0.05}};
    for (const Partial& partial : partials) {
        const double frequency = pitch * partial.ratio;
        AddTone(mix, start,
                Tone{frequency, frequency, 1.0, 0.006, partial.decay, gain * partial.gain});
    }
}

// Turns the mix into samples: removes any drift below hearing, scales the loudest point to
// `peak` of full scale, fades in over a millisecond and out over `fadeOut` seconds on a raised
// cosine so neither end clicks, and rounds to 16 bits.
std::vector<std::int16_t> Finish(std::vector<double> mix, double peak, double fadeOut) {
    constexpr double DcPole = 0.998;
    double previousIn = 0.0;
    double previousOut = 0.0;
    for (double& value : mix) {
        const double out = value - previousIn + DcPole * previousOut;
        previousIn = value;
        previousOut = out;
        value = out;
    }
    double loudest = 0.0;
    for (const double value : mix) {
        loudest = std::max(loudest, std::abs(value));
    }
    const double scale = loudest > 0.0 ? peak * FullScale / loudest : 0.0;
    const std::size_t fadeInLength = std::min(mix.size(), SampleAt(0.001));
    const std::size_t fadeOutLength = std::min(mix.size(), SampleAt(fadeOut));
    auto rise = [](std::size_t step, std::size_t length) {
        return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(step) /
                                    static_cast<double>(length));
    };
    std::vector<std::int16_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        double gain = scale;
        if (i < fadeInLength) {
            gain *= rise(i, fadeInLength);
        }
        const std::size_t fromEnd = mix.size() - 1 - i;
        if (fromEnd < fadeOutLength) {
            gain *= rise(fromEnd, fadeOutLength);
        }
        const double value = std::clamp(std::round(mix[i] * gain), -FullScale, FullScale);
        samples[i] = static_cast<std::int16_t>(value);
    }
    return samples;
}

// A pawn knocked off its square: a firm wooden knock with a low thump that drops in pitch, and
// the pawn landing lightly a moment later.
std::vector<std::int16_t> Hit() {
    std::vector<double> mix(SampleAt(0.34));
    Noise noise(0x5EED0001);
    constexpr std::array knock{Mode{235.0, 0.08, 1.0}, Mode{590.0, 0.045, 0.55},
                               Mode{1270.0, 0.022, 0.3}, Mode{2950.0, 0.009, 0.16}};
    AddStrike(mix, 0.002, 0.003, knock, 1.0, noise);
    AddTone(mix, 0.002, Tone{175.0, 92.0, 0.05, 0.002, 0.085, 0.9});
    constexpr std::array landing{Mode{410.0, 0.03, 1.0}, Mode{1050.0, 0.015, 0.4},
                                 Mode{2400.0, 0.006, 0.15}};
    AddStrike(mix, 0.125, 0.0015, landing, 0.28, noise);
    return Finish(std::move(mix), 0.8, 0.04);
}

// A pawn setting off: one light wooden tap.
std::vector<std::int16_t> Step() {
    std::vector<double> mix(SampleAt(0.2));
    Noise noise(0x5EED0002);
    constexpr std::array tap{Mode{540.0, 0.032, 1.0}, Mode{1420.0, 0.016, 0.45},
                             Mode{3150.0, 0.007, 0.18}};
    AddStrike(mix, 0.002, 0.0015, tap, 1.0, noise);
    AddTone(mix, 0.002, Tone{320.0, 250.0, 0.03, 0.0015, 0.03, 0.35});
    return Finish(std::move(mix), 0.56, 0.03);
}

// The die thrown onto the board: clacks that come ever closer and softer as it settles, each
// with the bright ring of the die and a little of the board under it.
std::vector<std::int16_t> Throw() {
    std::vector<double> mix(SampleAt(0.6));
    Noise noise(0x5EED0003);
    double time = 0.01;
    double interval = 0.08;
    double gain = 1.0;
    while (time < 0.47 && gain > 0.08) {
        const double pitch = noise.Between(0.92, 1.08);
        const double board = noise.Between(0.25, 0.8);
        const std::array clack{Mode{2250.0 * pitch, 0.016, 1.0}, Mode{3650.0 * pitch, 0.011, 0.6},
                               Mode{5500.0 * pitch, 0.006, 0.3}, Mode{430.0, 0.03, board}};
        AddStrike(mix, time, 0.0008, clack, gain, noise);
        time += interval * noise.Between(0.7, 1.3);
        interval *= 0.86;
        gain *= noise.Between(0.72, 0.92);
    }
    return Finish(std::move(mix), 0.7, 0.03);
}

// A soft two-note chime, falling a major third, that lets the second note ring out.
std::vector<std::int16_t> Reminder() {
    std::vector<double> mix(SampleAt(1.0));
    AddBell(mix, 0.004, 659.25, 0.8);
    AddBell(mix, 0.3, 523.25, 1.0);
    return Finish(std::move(mix), 0.5, 0.18);
}

} // namespace

std::string CueFileName(int cue) {
    return std::to_string(cue) + ".wav";
}

std::vector<std::int16_t> SynthesiseCue(int cue) {
    switch (cue) {
    case CueHit:
        return Hit();
    case CueStep:
        return Step();
    case CueThrow:
        return Throw();
    case CueReminder:
        return Reminder();
    default:
        return {};
    }
}

bool WriteCueFiles(const std::string& directory) {
    std::error_code error;
    const std::filesystem::path folder(directory);
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            return false;
        }
    }
    for (int cue = 1; cue <= CueCount; ++cue) {
        const std::filesystem::path path = folder / CueFileName(cue);
        const std::vector<std::uint8_t> bytes = WavFile(SynthesiseCue(cue), CueSampleRate);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::filesystem::remove(path, error);
            return false;
        }
    }
    return true;
}

} // namespace pulograd::sound

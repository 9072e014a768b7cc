#include "platform/audio/synth/Loudness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace owie {
namespace {

constexpr int kRate = 44100;

std::vector<float> Tone(double hz, double amplitude, double seconds, double phase = 0) {
    std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(
            amplitude *
            std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / kRate + phase));
    return s;
}

std::vector<float> Then(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A full-scale 1 kHz tone in one channel reads -3.01 LUFS on a meter; quiet stretches and
// silence are gated out rather than averaged in (only the blocks across the change count
// part of them).
TEST(Loudness, ReadsAsAMeterDoes) {
    struct Case {
        const char* what;
        std::vector<float> signal;
        double lufs;
    };
    const Case cases[] = {
        {"full scale", Tone(1000, 1.0, 3), -3.01},
        {"20 dB down", Tone(1000, 0.1, 3), -23.01},
        {"half silence", Then(Tone(1000, 0.1, 3), std::vector<float>(3 * kRate)), -23.2},
        {"a far quieter half", Then(Tone(1000, 0.1, 3), Tone(1000, 0.005, 3)), -23.2},
        {"shorter than a block", Tone(1000, 0.1, 0.1), -23.01},
        {"silence", std::vector<float>(kRate), kSilentLufs},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(IntegratedLoudness(c.signal, kRate), c.lufs, 0.1) << c.what;
    // The K-weighting hears a deep hum as much quieter than a tone in the voice's range.
    EXPECT_LT(IntegratedLoudness(Tone(30, 0.1, 3), kRate), -23.01 - 6);
}

// A tone a quarter of the sample rate, sampled 45 degrees off its crest, shows 0.707 in its
// samples while its wave swings to 1.0 between them.
TEST(Loudness, TruePeakFindsThePeakBetweenSamples) {
    const auto s = Tone(kRate / 4.0, 1.0, 0.5, std::numbers::pi / 4);
    double samplePeak = 0;
    for (float x : s) samplePeak = std::max(samplePeak, static_cast<double>(std::abs(x)));
    EXPECT_NEAR(samplePeak, 0.707, 0.01);
    EXPECT_NEAR(TruePeak(s, kRate), 1.0, 0.03);
    EXPECT_NEAR(TruePeak(Tone(500, 0.5, 0.5), kRate), 0.5, 0.01);
}

}  // namespace
}  // namespace owie

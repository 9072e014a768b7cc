#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/SoftLimiter.h"

namespace owie {
namespace {

constexpr int kRate = 44100;
constexpr double kCeiling = 0.84;

std::vector<float> Tone(double amplitude, double seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(amplitude * std::sin(0.07 * static_cast<double>(i)));
    return s;
}

// What stays under the ceiling comes out as it went in, only later.
TEST(SoftLimiter, LeavesWhatStaysUnderTheCeilingUntouched) {
    SoftLimiter limiter(kRate, kCeiling);
    const std::vector<float> in = Tone(0.8, 0.5);
    std::vector<float> out;
    for (float x : in) out.push_back(limiter.Process(x));
    const auto lag = static_cast<size_t>(limiter.Latency());
    EXPECT_GT(lag, 40u);
    EXPECT_LT(lag, 100u) << "a few milliseconds";
    for (size_t i = lag; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], in[i - lag]) << i;
}

// Two loud sounds together: the sum never passes the ceiling, the level glides down in time
// for the first peak instead of jumping, holds while they last, and comes back after.
TEST(SoftLimiter, HoldsASumUnderTheCeilingAndGlidesBackAfter) {
    SoftLimiter limiter(kRate, kCeiling);
    std::vector<float> in = Tone(0.3, 0.3);
    const std::vector<float> loud = Tone(1.6, 0.5);
    in.insert(in.end(), loud.begin(), loud.end());
    const std::vector<float> after = Tone(0.3, 1.0);
    in.insert(in.end(), after.begin(), after.end());
    double highest = 0, largestStep = 0, previous = 1, lowest = 1;
    std::vector<double> gains;
    for (float x : in) {
        highest = std::max(highest, static_cast<double>(std::abs(limiter.Process(x))));
        gains.push_back(limiter.Gain());
        largestStep = std::max(largestStep, std::abs(limiter.Gain() - previous));
        previous = limiter.Gain();
        lowest = std::min(lowest, limiter.Gain());
    }
    EXPECT_LE(highest, kCeiling + 1e-6);
    EXPECT_GT(highest, kCeiling - 0.02) << "the loud part is held at the ceiling, not far under";
    EXPECT_NEAR(lowest, kCeiling / 1.6, 0.02);
    EXPECT_LT(largestStep, 0.02) << "no sudden jump in level";
    EXPECT_GT(gains[static_cast<size_t>(1.2 * kRate)], 0.95) << "back to full within half a second";
}

}  // namespace
}  // namespace owie

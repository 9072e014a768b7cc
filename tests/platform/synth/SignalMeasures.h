#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "platform/audio/synth/Loudness.h"

namespace owie::test {

inline std::span<const float> Window(const std::vector<float>& s, int rate, double from,
                                     double to) {
    const auto a = std::min(s.size(), static_cast<std::size_t>(from * rate));
    const auto b = std::min(s.size(), static_cast<std::size_t>(to * rate));
    return std::span<const float>(s).subspan(a, b > a ? b - a : 0);
}

inline double Peak(std::span<const float> s) {
    double p = 0;
    for (const float x : s) p = std::max(p, static_cast<double>(std::abs(x)));
    return p;
}

inline double Rms(std::span<const float> s) {
    if (s.empty()) return 0;
    double sum = 0;
    for (const float x : s) sum += static_cast<double>(x) * x;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

inline double Mean(std::span<const float> s) {
    double sum = 0;
    for (const float x : s) sum += x;
    return s.empty() ? 0 : sum / static_cast<double>(s.size());
}

inline double Db(double amplitude) {
    return 20.0 * std::log10(amplitude);
}

// RMS of the sample-to-sample change over RMS: about 2*sin(pi*f/rate) for a tone of f, so
// it grows with how much high-frequency energy a sound has.
inline double Brightness(std::span<const float> s) {
    if (s.size() < 2) return 0;
    double diff = 0;
    for (std::size_t i = 1; i < s.size(); ++i) diff += std::pow(double{s[i]} - s[i - 1], 2);
    return std::sqrt(diff / static_cast<double>(s.size() - 1)) / Rms(s);
}

// Frequency of a steady tone from its sign changes between the first and the last one.
inline double ZeroCrossingHz(std::span<const float> s, int rate) {
    long first = -1, last = -1, count = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if ((s[i - 1] < 0) != (s[i] < 0)) {
            if (first < 0) first = static_cast<long>(i);
            last = static_cast<long>(i);
            ++count;
        }
    }
    if (count < 3) return 0;
    return static_cast<double>(count - 1) / 2.0 * rate / static_cast<double>(last - first);
}

// A loop's wrap from its last sample to its first, against the same motion just either side of
// it (10 ms each way): the step across the seam and the change of slope there.
struct Seam {
    double jump, localJump;
    double bend, localBend;
};

inline Seam MeasureSeam(const std::vector<float>& s, int rate) {
    const std::size_t w = std::min(s.size() / 2, static_cast<std::size_t>(rate / 100));
    std::vector<double> around(s.end() - static_cast<std::ptrdiff_t>(w), s.end());
    around.insert(around.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(w));
    Seam seam{std::abs(around[w] - around[w - 1]), 0,
              std::abs(around[w] - 2 * around[w - 1] + around[w - 2]), 0};
    for (std::size_t i = 2; i < around.size(); ++i) {
        if (i != w) seam.localJump = std::max(seam.localJump, std::abs(around[i] - around[i - 1]));
        if (i != w && i != w + 1) {
            seam.localBend =
                std::max(seam.localBend, std::abs(around[i] - 2 * around[i - 1] + around[i - 2]));
        }
    }
    return seam;
}

}  // namespace owie::test

namespace owie::test {

// The signal through a fourth-order Butterworth low- or high-pass at `hz` (two biquads).
inline std::vector<double> Pass(std::span<const float> s, int rate, bool high, double hz) {
    return ButterworthPass(std::vector<double>(s.begin(), s.end()), rate, high, hz);
}

inline double Energy(const std::vector<double>& s) {
    double e = 0;
    for (const double v : s) e += v * v;
    return e;
}

// The share of the signal's energy between `low` and `high` Hz, and under `under` Hz.
struct Bands {
    double inside, under;
};

inline Bands EnergyIn(std::span<const float> s, int rate, double low, double high, double under) {
    const std::vector<double> all(s.begin(), s.end());
    const double total = Energy(all);
    const std::vector<double> lowPassed = Pass(s, rate, false, high);
    const std::vector<float> below(lowPassed.begin(), lowPassed.end());
    const double inside = Energy(Pass(below, rate, true, low));
    const double deep = Energy(Pass(s, rate, false, under));
    return {total > 0 ? inside / total : 0, total > 0 ? deep / total : 0};
}

}  // namespace owie::test

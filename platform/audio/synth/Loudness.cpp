#include "platform/audio/synth/Loudness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace owie {
namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double s1 = 0, s2 = 0;
    double Process(double x) {
        const double y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }
};

// The two stages of the K-weighting: a shelf that lifts what the head makes louder, and a
// high-pass that drops what is barely heard. Coefficients for any sample rate, as in
// BS.1770's reference.
std::array<Biquad, 2> KWeighting(double rate) {
    const double shelfK = std::tan(std::numbers::pi * 1681.974450955533 / rate);
    const double shelfQ = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + shelfK / shelfQ + shelfK * shelfK;
    Biquad shelf{
        (vh + vb * shelfK / shelfQ + shelfK * shelfK) / a0, 2.0 * (shelfK * shelfK - vh) / a0,
        (vh - vb * shelfK / shelfQ + shelfK * shelfK) / a0, 2.0 * (shelfK * shelfK - 1.0) / a0,
        (1.0 - shelfK / shelfQ + shelfK * shelfK) / a0};
    const double passK = std::tan(std::numbers::pi * 38.13547087602444 / rate);
    const double passQ = 0.5003270373238773;
    const double p0 = 1.0 + passK / passQ + passK * passK;
    Biquad pass{1.0, -2.0, 1.0, 2.0 * (passK * passK - 1.0) / p0,
                (1.0 - passK / passQ + passK * passK) / p0};
    return {shelf, pass};
}

double ToLufs(double meanSquare) {
    return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -1e9;
}

}  // namespace

double IntegratedLoudness(std::span<const float> samples, int sampleRate) {
    if (samples.empty() || sampleRate <= 0) return kSilentLufs;
    auto k = KWeighting(sampleRate);
    // Blocks are four steps long, so the squares are summed a step at a time and each block
    // is four of those sums; a signal shorter than a block is one block.
    const auto step = std::max<std::size_t>(1, static_cast<std::size_t>(0.1 * sampleRate));
    const bool short_ = samples.size() < 4 * step;
    const std::size_t chunk = short_ ? samples.size() : step;
    std::vector<double> steps;
    double acc = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double y = k[1].Process(k[0].Process(samples[i]));
        acc += y * y;
        if ((i + 1) % chunk == 0) {
            steps.push_back(acc);
            acc = 0;
        }
    }
    std::vector<double> blocks;
    if (short_) {
        blocks.push_back(steps.front() / static_cast<double>(chunk));
    } else {
        for (std::size_t b = 0; b + 4 <= steps.size(); ++b)
            blocks.push_back((steps[b] + steps[b + 1] + steps[b + 2] + steps[b + 3]) /
                             static_cast<double>(4 * step));
    }
    const auto gatedMean = [&](double threshold) {
        double total = 0;
        std::size_t n = 0;
        for (const double z : blocks) {
            if (ToLufs(z) > threshold) {
                total += z;
                ++n;
            }
        }
        return n ? total / static_cast<double>(n) : 0.0;
    };
    const double absolute = gatedMean(kSilentLufs);
    if (absolute <= 0) return kSilentLufs;
    const double loudness = ToLufs(gatedMean(ToLufs(absolute) - 10.0));
    return std::max(loudness, kSilentLufs);
}

double TruePeak(std::span<const float> samples, int sampleRate) {
    (void)sampleRate;  // the filter is made relative to the rate
    // A windowed-sinc low-pass at the original Nyquist, taken apart into the four phases
    // that fill in between the samples.
    constexpr int kFactor = 4;
    constexpr int kTapsPerPhase = 12;
    constexpr int kTaps = kFactor * kTapsPerPhase;
    std::array<double, kTaps> h{};
    for (int n = 0; n < kTaps; ++n) {
        const double x = (n - (kTaps - 1) / 2.0) / kFactor;
        const double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (n + 0.5) / kTaps);
        h[static_cast<std::size_t>(n)] = sinc * window;
    }
    // Tap t of a phase's filter.
    const auto tap = [](int phase, int t) {
        return static_cast<std::size_t>(phase) +
               static_cast<std::size_t>(kFactor) * static_cast<std::size_t>(t);
    };
    // Each phase passes a steady level unchanged.
    for (int phase = 0; phase < kFactor; ++phase) {
        double gain = 0;
        for (int t = 0; t < kTapsPerPhase; ++t) gain += h[tap(phase, t)];
        for (int t = 0; t < kTapsPerPhase; ++t) h[tap(phase, t)] /= gain;
    }
    double peak = 0;
    for (const float s : samples) peak = std::max(peak, static_cast<double>(std::abs(s)));
    const auto count = static_cast<long>(samples.size());
    for (long i = 0; i < count + kTapsPerPhase; ++i) {
        for (int phase = 0; phase < kFactor; ++phase) {
            double y = 0;
            for (int t = 0; t < kTapsPerPhase; ++t) {
                const long at = i - t;
                if (at < 0 || at >= count) continue;
                y += h[tap(phase, t)] * samples[static_cast<std::size_t>(at)];
            }
            peak = std::max(peak, std::abs(y));
        }
    }
    return peak;
}

std::vector<double> ButterworthPass(std::vector<double> signal, int sampleRate, bool high,
                                    double hz) {
    const double w = 2 * std::numbers::pi * hz / sampleRate;
    // A quality of 1/sqrt(2) for each of the two biquads.
    const double alpha = std::sin(w) / std::numbers::sqrt2, c = std::cos(w);
    const double a0 = 1 + alpha;
    const double b0 = (high ? (1 + c) : (1 - c)) / 2 / a0;
    const double b1 = (high ? -(1 + c) : (1 - c)) / a0;
    const double a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
    for (int stage = 0; stage < 2; ++stage) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : signal) {
            const double y = b0 * v + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = v, y2 = y1, y1 = y;
            v = y;
        }
    }
    return signal;
}

}  // namespace owie

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace owie {

// Keeps a mix under its ceiling without clipping: it looks a little ahead (2 ms), turns the
// level down smoothly in time for a peak, and lets it come back over about a tenth of a
// second. What stays under the ceiling passes untouched. Samples come out `Latency()` later
// than they go in.
class SoftLimiter {
public:
    // `ceiling` is linear (1 is full scale).
    SoftLimiter(int sampleRate, double ceiling);

    float Process(float in);
    int Latency() const { return static_cast<int>(window_ - 1); }
    double Ceiling() const { return ceiling_; }
    // The gain given to the sample that came out last (1: untouched).
    double Gain() const { return gain_; }

private:
    struct Need {
        uint64_t time;
        double gain;
    };

    double ceiling_;
    std::size_t window_;
    double release_;
    uint64_t now_ = 0;
    // The last window_ samples in, to come out once their peaks ahead are known.
    std::vector<float> delay_;
    // The gains the samples of the window need, smallest first, each smaller than those
    // after it: the window's smallest is at the head.
    std::vector<Need> minima_;
    std::size_t minHead_ = 0, minCount_ = 0;
    // The gain held down after a peak and let up slowly, and its average over the window,
    // which reaches a peak's gain by the time the peak comes out.
    double held_ = 1;
    std::vector<double> heldPast_;
    double heldSum_;
    double gain_ = 1;
};

}  // namespace owie

#include "platform/audio/SoftLimiter.h"

#include <algorithm>
#include <cmath>

namespace owie {

SoftLimiter::SoftLimiter(int sampleRate, double ceiling)
    : ceiling_(ceiling),
      window_(std::max<std::size_t>(1, static_cast<std::size_t>(0.002 * sampleRate))),
      release_(1.0 - std::exp(-1.0 / (0.1 * std::max(sampleRate, 1)))),
      delay_(window_, 0.0f),
      minima_(window_),
      heldPast_(window_, 1.0),
      heldSum_(static_cast<double>(window_)) {}

float SoftLimiter::Process(float in) {
    const std::size_t slot = static_cast<std::size_t>(now_ % window_);
    const double level = std::abs(static_cast<double>(in));
    const double need = level > ceiling_ ? ceiling_ / level : 1.0;
    // The smallest need of the last window_ samples: drop what left the window and what
    // this one undercuts, then add it.
    if (minCount_ > 0 && minima_[minHead_].time + window_ <= now_) {
        minHead_ = (minHead_ + 1) % window_;
        --minCount_;
    }
    while (minCount_ > 0 && minima_[(minHead_ + minCount_ - 1) % window_].gain >= need) --minCount_;
    minima_[(minHead_ + minCount_) % window_] = {now_, need};
    ++minCount_;
    const double smallest = minima_[minHead_].gain;
    held_ = smallest < held_ ? smallest : held_ + (smallest - held_) * release_;
    heldSum_ += held_ - heldPast_[slot];
    heldPast_[slot] = held_;
    // Every held gain of the window is at most the need of the sample coming out, so their
    // average is too: the ceiling holds, and the level glides rather than jumps.
    gain_ = std::min(1.0, heldSum_ / static_cast<double>(window_));
    const float out = delay_[(slot + 1) % window_];
    delay_[slot] = in;
    ++now_;
    return static_cast<float>(out * gain_);
}

}  // namespace owie

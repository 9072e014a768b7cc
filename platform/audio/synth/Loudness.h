#pragma once

#include <span>
#include <vector>

namespace owie {

// Loudness of a mono signal as broadcast meters read it (ITU-R BS.1770): K-weighted, in
// 400 ms blocks every 100 ms, gated at -70 LUFS and then 10 LU under the blocks' mean. A
// signal shorter than one block is measured as one block. kSilentLufs for silence.
double IntegratedLoudness(std::span<const float> samples, int sampleRate);
constexpr double kSilentLufs = -70.0;

// The highest level the signal reaches between its samples too, found by 4x oversampling;
// linear (1.0 is full scale).
double TruePeak(std::span<const float> samples, int sampleRate);

// The signal through a fourth-order Butterworth low- or high-pass at `hz` (two biquads): for
// measuring how much of a sound lies in a band.
std::vector<double> ButterworthPass(std::vector<double> signal, int sampleRate, bool high,
                                    double hz);

}  // namespace owie

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace owie {

// A 16-bit PCM WAV clip held in memory as floats in [-1, 1), channels interleaved.
// The audio layer reads clips with it to learn their lengths; the sound tool writes them.
class WavFile {
public:
    WavFile() = default;
    WavFile(int sampleRate, int channels, std::vector<float> samples);

    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    std::size_t FrameCount() const;
    double DurationSeconds() const;
    const std::vector<float>& Samples() const { return samples_; }
    float Sample(std::size_t frame, int channel) const;

    // Never throws: a file that is not a well-formed 16-bit PCM WAV gives nullopt and, when
    // error is given, a one-line reason.
    static std::optional<WavFile> Parse(std::span<const std::uint8_t> bytes,
                                        std::string* error = nullptr);
    static std::optional<WavFile> Load(const std::string& path, std::string* error = nullptr);

    // Samples outside [-1, 1] are clipped.
    std::vector<std::uint8_t> Encode() const;
    // Creates missing parent folders.
    bool Save(const std::string& path, std::string* error = nullptr) const;

private:
    int sampleRate_ = 44100;
    int channels_ = 1;
    std::vector<float> samples_;
};

}  // namespace owie

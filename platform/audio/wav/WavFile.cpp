/*
 * Reads 16-bit PCM WAV data with one or two channels into interleaved float samples, and writes
 * such samples back. Load reads a whole file and hands the bytes to Parse, which walks the RIFF
 * chunks and returns at the first data chunk, so whatever follows it is not examined. Save checks
 * the clip's shape, then writes the bytes that Encode builds in memory. Failures come back as an
 * empty result or false, with a reason when the caller passes somewhere to put it.
 */
#include "platform/audio/wav/WavFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

namespace owie {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 2;
// Anything beyond this is garbage rather than a real recording.
constexpr std::uint32_t kMaxSampleRate = 768000;

// Low byte first: the bytes 0x44 0xAC give 0xAC44, which is 44100. The caller must have checked
// that the bytes exist; neither reader tests the range.
std::uint16_t ReadU16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
    // Each byte is widened to unsigned before its shift, since a byte of 128 or more shifted by 24
    // does not fit a signed int.
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

bool TagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

std::string TagText(std::span<const std::uint8_t> b, std::size_t at) {
    std::string text;
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = static_cast<char>(b[at + i]);
        // Tags come from the file, so unprintable bytes turn into '?' to keep the error message
        // readable.
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text;
}

// Writes little-endian fields into a buffer sized up front.
class ByteWriter {
public:
    // The size must cover everything written later, because the writes neither grow the buffer nor
    // check its end.
    explicit ByteWriter(std::size_t size) : bytes_(size) {}
    void U16(std::uint16_t v) {
        bytes_[at_++] = static_cast<std::uint8_t>(v & 0xFF);
        bytes_[at_++] = static_cast<std::uint8_t>(v >> 8);
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v & 0xFFFF));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void Tag(const char* tag) {
        for (int i = 0; i < 4; ++i) bytes_[at_++] = static_cast<std::uint8_t>(tag[i]);
    }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

std::optional<WavFile> Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

struct Format {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
};

// Checks a fmt chunk body; returns an empty string when it is a format we read.
std::string CheckFormat(std::span<const std::uint8_t> body, Format& format) {
    // The fixed fields read below end at byte 15, so a body of 16 bytes is the least that can be
    // read.
    if (body.size() < 16) return "fmt chunk is too short";
    std::uint16_t tag = ReadU16(body, 0);
    format.channels = ReadU16(body, 2);
    format.sampleRate = ReadU32(body, 4);
    format.blockAlign = ReadU16(body, 12);
    const std::uint16_t bits = ReadU16(body, 14);
    if (tag == kFormatExtensible) {
        // The real format hides in the first two bytes of the sub-format GUID.
        if (body.size() < 40) return "extensible fmt chunk is too short";
        // The GUID starts at 24: after the 16 basic bytes come 2 for the extension size, 2 for the
        // valid bits and 4 for the speaker mask.
        tag = ReadU16(body, 24);
    }
    if (tag != kFormatPcm) return "not PCM (format tag " + std::to_string(tag) + ")";
    if (bits != 16) return "only 16-bit samples are read, this has " + std::to_string(bits);
    if (format.channels < 1 || format.channels > kMaxChannels) {
        return "unsupported channel count " + std::to_string(format.channels);
    }
    if (format.sampleRate == 0 || format.sampleRate > kMaxSampleRate) {
        return "implausible sample rate " + std::to_string(format.sampleRate);
    }
    // Stereo must give 4 and mono 2. As the channel count is at least 1 here, this also keeps
    // Parse from dividing by a zero block align.
    if (format.blockAlign != format.channels * 2) {
        return "block align " + std::to_string(format.blockAlign) + " does not match " +
               std::to_string(format.channels) + " channel(s) of 16 bits";
    }
    return {};
}

}  // namespace

WavFile::WavFile(int sampleRate, int channels, std::vector<float> samples)
    : sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

std::size_t WavFile::FrameCount() const {
    // A frame is one sample per channel, so 88200 stereo samples make 44100 frames. Zero channels
    // count as no frames.
    return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0;
}

double WavFile::DurationSeconds() const {
    return sampleRate_ > 0 ? static_cast<double>(FrameCount()) / sampleRate_ : 0.0;
}

float WavFile::Sample(std::size_t frame, int channel) const {
    // In stereo, frame 3 of channel 1 is at index 3 * 2 + 1 = 7. Nothing is range checked, so the
    // caller must keep to FrameCount and the channel count.
    return samples_[frame * static_cast<std::size_t>(channels_) +
                    static_cast<std::size_t>(channel)];
}

std::optional<WavFile> WavFile::Parse(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.size() < 12) return Fail(error, "too short to be a WAV file");
    if (!TagIs(bytes, 0, "RIFF")) return Fail(error, "no RIFF header");
    if (!TagIs(bytes, 8, "WAVE")) return Fail(error, "RIFF file is not WAVE");
    // The stored size leaves out the tag and the size field itself, hence the 8. The sum is made
    // in 64 bits so that a size near the 32-bit limit cannot wrap and pass the check below.
    const std::uint64_t riffEnd = 8 + static_cast<std::uint64_t>(ReadU32(bytes, 4));
    if (riffEnd > bytes.size()) return Fail(error, "truncated: RIFF size exceeds the file");
    // Bytes after the RIFF chunk are not ours to read.
    const std::span<const std::uint8_t> riff = bytes.first(static_cast<std::size_t>(riffEnd));

    std::optional<Format> format;
    std::size_t at = 12;
    // A chunk header takes 8 bytes. With fewer left, the walk ends and the missing chunk is
    // reported after the loop.
    while (at + 8 <= riff.size()) {
        const std::size_t bodyAt = at + 8;
        const std::uint32_t size = ReadU32(riff, at + 4);
        // The loop condition guarantees that bodyAt is within the data, so the subtraction cannot
        // wrap, whereas bodyAt + size could where size_t has 32 bits.
        if (size > riff.size() - bodyAt) {
            return Fail(error, "truncated: chunk '" + TagText(riff, at) + "' runs past the end");
        }
        const std::span<const std::uint8_t> body = riff.subspan(bodyAt, size);
        if (TagIs(riff, at, "fmt ")) {
            if (format) return Fail(error, "more than one fmt chunk");
            Format parsed;
            const std::string problem = CheckFormat(body, parsed);
            if (!problem.empty()) return Fail(error, problem);
            format = parsed;
        } else if (TagIs(riff, at, "data")) {
            // The frame size from the fmt chunk is needed to check the data, so the order of the
            // two matters.
            if (!format) return Fail(error, "data chunk before fmt chunk");
            if (size % format->blockAlign != 0) {
                return Fail(error, "truncated: data is not a whole number of frames");
            }
            std::vector<float> samples;
            try {
                samples.resize(size / 2);
            } catch (const std::bad_alloc&) {
                return Fail(error, "out of memory reading samples");
            }
            for (std::size_t i = 0; i < samples.size(); ++i) {
                // The cast brings back the sign: 0x8000 becomes -32768 and so -1.0, while the
                // largest value, 32767, ends just below 1.0.
                const auto raw = static_cast<std::int16_t>(ReadU16(body, 2 * i));
                samples[i] = static_cast<float>(raw) / 32768.0f;
            }
            return WavFile(static_cast<int>(format->sampleRate), format->channels,
                           std::move(samples));
        }
        // Chunks are word aligned: odd sizes carry one pad byte.
        at = bodyAt + size + (size & 1u);
    }
    return Fail(error, format ? "no data chunk" : "no fmt chunk");
}

std::optional<WavFile> WavFile::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, path + ": cannot open");
    std::vector<std::uint8_t> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {
        return Fail(error, path + ": cannot read: " + e.what());
    }
    if (in.bad()) return Fail(error, path + ": read error");
    std::string reason;
    // Parse knows nothing of the file, so its reason is caught here and the path put in front.
    auto wav = Parse(bytes, &reason);
    if (!wav) return Fail(error, path + ": " + reason);
    return wav;
}

std::vector<std::uint8_t> WavFile::Encode() const {
    const auto dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
    const auto channels = static_cast<std::uint16_t>(channels_);
    const auto rate = static_cast<std::uint32_t>(sampleRate_);
    ByteWriter out(44 + std::size_t{dataBytes});
    out.Tag("RIFF");
    // The 36 counts the header bytes after this field: 4 for the WAVE tag, 24 for the fmt chunk
    // and 8 for the data chunk's header.
    out.U32(36 + dataBytes);
    out.Tag("WAVE");
    out.Tag("fmt ");
    out.U32(16);
    out.U16(kFormatPcm);
    out.U16(channels);
    out.U32(rate);
    // Bytes per second: 44100 in stereo gives 176400.
    out.U32(rate * channels * 2);
    out.U16(static_cast<std::uint16_t>(channels * 2));
    out.U16(16);
    out.Tag("data");
    out.U32(dataBytes);
    for (const float s : samples_) {
        // Same scale as reading, so a file read and written again is bit-identical.
        const double x = std::isnan(s) ? 0.0 : static_cast<double>(s);
        // 1.0 scales to 32768, one more than 16 bits can hold, so the clamp below makes it 32767;
        // -1.0 fits exactly.
        const long v = std::lround(x * 32768.0);
        out.U16(
            static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(v, -32768L, 32767L))));
    }
    return out.Take();
}

bool WavFile::Save(const std::string& path, std::string* error) const {
    // The channel test comes first so that the remainder is never taken by zero. A clip without
    // samples passes and is written as a bare 44-byte header.
    if (channels_ < 1 || channels_ > kMaxChannels || sampleRate_ <= 0 ||
        samples_.size() % static_cast<std::size_t>(channels_) != 0) {
        if (error) *error = path + ": invalid clip (channels, sample rate or sample count)";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error code keeps this from throwing and is not looked at; if the directory is missing,
    // opening the file fails below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const std::vector<std::uint8_t> bytes = Encode();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    // True for a failed open as well as a failed write, so both give the same message.
    if (!out) {
        if (error) *error = path + ": cannot write";
        return false;
    }
    return true;
}

}  // namespace owie

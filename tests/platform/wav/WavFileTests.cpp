/*
 * Checks WavFile from two sides: clips it encodes must parse back to the same samples, and byte
 * strings built here by hand must be accepted or refused with a fitting reason. The hand-built
 * files are nested from small pieces, with sample or format bytes wrapped in chunks and the chunks
 * wrapped in a RIFF, so one field can be made wrong while the rest stays consistent. Building them
 * without the encoder keeps a mistake shared by encoder and parser from going unnoticed. The last
 * test goes through the disk and cleans up its own folder.
 */
#include "platform/audio/wav/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace owie {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as RIFF requires: 0xFFFE is stored as FE FF.
void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(Bytes& b, std::uint32_t v) {
    // The low half goes first to keep the whole number little-endian: 44100 (0xAC44) becomes 44 AC
    // 00 00.
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// The tag must have at least four characters, since exactly four are copied.
Bytes Chunk(const char* tag, const Bytes& body) {
    Bytes b(tag, tag + 4);
    Put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    // Chunks start on even offsets, but the pad byte is not counted in the size field: a 5-byte
    // body takes 8 + 5 + 1 = 14 bytes and still says 5.
    if (body.size() % 2) b.push_back(0);
    return b;
}

// The block align is passed in rather than worked out from channels and bits, so that a test can
// make them disagree.
Bytes Fmt(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits, unsigned blockAlign) {
    Bytes b;
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * blockAlign);
    Put16(b, blockAlign);
    Put16(b, bits);
    return b;
}

Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b{'R', 'I', 'F', 'F'};
    // The size covers "WAVE" and the chunks but not the 8 bytes before them, so a file with no
    // chunks says 4.
    Put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes PcmData(const std::vector<std::int16_t>& samples) {
    Bytes b;
    // The cast keeps the two's complement bits: -200 becomes 0xFF38, stored as 38 FF.
    for (const std::int16_t s : samples) Put16(b, static_cast<std::uint16_t>(s));
    return b;
}

// Samples that are exactly representable, so a round trip must be bit-exact.
std::vector<float> GridSamples(std::size_t count) {
    std::vector<float> s(count);
    for (std::size_t i = 0; i < count; ++i) {
        // 7919 is odd, so 65536 successive indices reach every 16-bit value once, in scattered
        // order. Index 0 gives -32768 / 32768 = -1 and index 1 gives -24849 / 32768; dividing by a
        // power of two loses nothing in a float.
        s[i] = static_cast<float>(static_cast<int>((i * 7919) % 65536) - 32768) / 32768.0f;
    }
    return s;
}

struct RoundTripCase {
    int sampleRate;
    int channels;
    std::size_t frames;
};

// GoogleTest finds this by argument type to describe a failing case, so it must stay in the
// namespace of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) {
    *os << c.sampleRate << " Hz, " << c.channels << " ch, " << c.frames << " frames";
}

class WavRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(WavRoundTrip, EncodeThenParseGivesTheSameClip) {
    const RoundTripCase c = GetParam();
    // Samples are interleaved, so the clip needs frames times channels of them.
    const WavFile original(c.sampleRate, c.channels, GridSamples(c.frames * static_cast<std::size_t>(c.channels)));
    std::string error;
    const auto parsed = WavFile::Parse(original.Encode(), &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->SampleRate(), c.sampleRate);
    EXPECT_EQ(parsed->Channels(), c.channels);
    EXPECT_EQ(parsed->FrameCount(), c.frames);
    EXPECT_DOUBLE_EQ(parsed->DurationSeconds(), static_cast<double>(c.frames) / c.sampleRate);
    EXPECT_EQ(parsed->Samples(), original.Samples());
    if (c.channels == 2 && c.frames > 1) {
        // Frame 1, channel 1 of a stereo clip is at 1 * 2 + 1 = 3.
        EXPECT_EQ(parsed->Sample(1, 1), original.Samples()[3]);
    }
}

// The cases include a clip with no frames, which must round-trip as a valid file, and 65536 stereo
// frames, which carry each 16-bit value twice.
INSTANTIATE_TEST_SUITE_P(Formats, WavRoundTrip,
                         ::testing::Values(RoundTripCase{44100, 1, 1000},
                                           RoundTripCase{22050, 2, 333}, RoundTripCase{8000, 1, 0},
                                           RoundTripCase{96000, 2, 65536}));

TEST(WavFile, EncodingRoundsToNearestStepAndClips) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In steps of 1/32768, 0.4 rounds to 0 and 0.6 to 1, where cutting off the fraction would give
    // 0 for both. 1.0 would be step 32768, one more than 16 bits hold, so it becomes 32767, while
    // -1.5 stops at -32768. NaN becomes silence.
    const std::vector<float> in = {0.4f / 32768, 0.6f / 32768, -0.6f / 32768, 1.5f, -1.5f,
                                   1.0f,         nan};
    const auto out = WavFile::Parse(WavFile(44100, 1, in).Encode());
    ASSERT_TRUE(out);
    const std::vector<float> expected = {0.0f,  1.0f / 32768,     -1.0f / 32768, 32767.0f / 32768,
                                         -1.0f, 32767.0f / 32768, 0.0f};
    EXPECT_EQ(out->Samples(), expected);
}

TEST(WavFile, SkipsUnknownChunksAndIgnoresBytesAfterTheRiff) {
    const std::vector<std::int16_t> pcm = {100, -200, 300};
    // The 5-byte and 3-byte bodies are odd, so a reader that skips them without their pad byte
    // would look for the next tag one byte early.
    Bytes file = Riff({Chunk("LIST", Bytes(5, 'x')), Chunk("fmt ", Fmt(1, 1, 16000, 16, 2)),
                       Chunk("cue ", Bytes(3, 0)), Chunk("data", PcmData(pcm))});
    file.insert(file.end(), {'j', 'u', 'n', 'k'});
    std::string error;
    const auto wav = WavFile::Parse(file, &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->SampleRate(), 16000);
    ASSERT_EQ(wav->FrameCount(), 3u);
    EXPECT_FLOAT_EQ(wav->Samples()[1], -200.0f / 32768);
}

TEST(WavFile, ReadsExtensiblePcm) {
    Bytes fmt = Fmt(0xFFFE, 2, 48000, 16, 4);
    Put16(fmt, 22);     // extension size
    Put16(fmt, 16);     // valid bits
    Put32(fmt, 3);      // channel mask
    Put16(fmt, 1);      // sub-format: PCM ...
    // The extension's 22 bytes are 2 + 4 + 16 for the GUID; with the 16 basic bytes and the 2-byte
    // size field that makes 40.
    fmt.resize(40, 0);  // ... rest of the GUID
    const auto wav = WavFile::Parse(Riff({Chunk("fmt ", fmt), Chunk("data", PcmData({1, 2}))}));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->Channels(), 2);
    EXPECT_EQ(wav->FrameCount(), 1u);
}

struct BadCase {
    const char* name;
    Bytes bytes;
    // A piece of text that the error must contain, so a file refused for the wrong reason still
    // fails.
    const char* reason;
};

std::vector<BadCase> BadFiles() {
    const Bytes fmt = Chunk("fmt ", Fmt(1, 1, 44100, 16, 2));
    const Bytes data = Chunk("data", PcmData({1, 2, 3, 4}));
    Bytes longRiff = Riff({fmt, data});
    // The size field's low byte goes from 44 to 54 without a carry, promising 10 bytes that are
    // not there.
    longRiff[4] += 10;
    Bytes longData = Riff({fmt, data});
    // The file ends with a 4-byte size and 8 bytes of samples, so 12 from the end is the size's
    // low byte. It goes from 8 to 10 while the RIFF size stays right, so only the data chunk
    // overruns.
    longData[longData.size() - 12] += 2;  // data size field
    return {
        {"Empty", {}, "too short"},
        {"NotRiff", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "RIFF"},
        {"NotWave", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not WAVE"},
        {"NoChunks", Riff({}), "no fmt"},
        {"DataBeforeFmt", Riff({data, fmt}), "before fmt"},
        {"NoData", Riff({fmt}), "no data"},
        {"FloatSamples", Riff({Chunk("fmt ", Fmt(3, 1, 44100, 32, 4)), data}), "not PCM"},
        {"EightBit", Riff({Chunk("fmt ", Fmt(1, 1, 44100, 8, 1)), data}), "16-bit"},
        {"ThreeChannels", Riff({Chunk("fmt ", Fmt(1, 3, 44100, 16, 6)), data}), "channel"},
        {"ZeroRate", Riff({Chunk("fmt ", Fmt(1, 1, 0, 16, 2)), data}), "sample rate"},
        {"WrongBlockAlign", Riff({Chunk("fmt ", Fmt(1, 2, 44100, 16, 2)), data}), "block align"},
        {"ShortFmt", Riff({Chunk("fmt ", Bytes(10, 1)), data}), "too short"},
        {"TwoFmt", Riff({fmt, fmt, data}), "more than one"},
        {"SplitFrame",
         Riff({Chunk("fmt ", Fmt(1, 2, 44100, 16, 4)), Chunk("data", PcmData({1, 2, 3}))}),
         "whole number of frames"},
        {"RiffLongerThanFile", longRiff, "truncated"},
        {"DataLongerThanFile", longData, "truncated"},
    };
}

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class WavRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(WavRejects, WithAReason) {
    std::string error;
    EXPECT_FALSE(WavFile::Parse(GetParam().bytes, &error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << "got: " << error;
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(BadFiles, WavRejects, ::testing::ValuesIn(BadFiles()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(WavFile, EveryTruncationIsRejected) {
    const Bytes whole = WavFile(44100, 2, GridSamples(40)).Encode();
    // Stops one byte short of the whole file, so even a cut that loses only half of the last
    // sample must be refused.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        std::string error;
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(WavFile::Parse(cut, &error)) << size;
        EXPECT_FALSE(error.empty()) << size;
    }
}

TEST(WavFile, GarbageIsRejectedWithoutCrashing) {
    // The fixed seed makes each run try the same 200 inputs, so a failing round can be repeated.
    std::mt19937 rng(1234);
    for (int round = 0; round < 200; ++round) {
        Bytes junk(rng() % 300);
        for (auto& b : junk) b = static_cast<std::uint8_t>(rng());
        // Half the time behind a real header, so the chunk walker sees the garbage.
        if (round % 2 && junk.size() >= 12) {
            const Bytes head = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
            std::copy(head.begin(), head.end(), junk.begin());
            // Matching the RIFF size to the real length (92 for 100 bytes) gets the input past the
            // length check and on to the chunks.
            const auto size = static_cast<std::uint32_t>(junk.size() - 8);
            for (std::size_t i = 0; i < 4; ++i) junk[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        }
        std::string error;
        EXPECT_FALSE(WavFile::Parse(junk, &error)) << round;
        EXPECT_FALSE(error.empty()) << round;
    }
}

TEST(WavFile, SavesAndLoadsFiles) {
    const auto dir = std::filesystem::temp_directory_path() / "owie_wav_test" / "nested";
    // Clears what an interrupted run may have left, so Save has to create both missing folders
    // itself.
    std::filesystem::remove_all(dir.parent_path());
    const std::string path = (dir / "clip.wav").string();
    const WavFile clip(11025, 1, GridSamples(500));
    std::string error;
    ASSERT_TRUE(clip.Save(path, &error)) << error;
    const auto loaded = WavFile::Load(path, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->Samples(), clip.Samples());
    // The header is 12 bytes of RIFF, 24 of fmt chunk and 8 of data chunk header; 500 mono samples
    // add 1000, giving 1044.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 2 * 500);

    EXPECT_FALSE(WavFile::Load((dir / "missing.wav").string(), &error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos) << error;
    std::filesystem::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace owie

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/audio/AudioClip.h"
#include "platform/audio/wav/WavFile.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace owie {
namespace {

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseDummyDrivers();
        std::string error;
        device = SdlAudioDevice::Open(&error);
        if (!device) GTEST_SKIP() << "no sound device even with the dummy driver: " << error;
        std::vector<float> samples(22050);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
        ASSERT_TRUE(WavFile(44100, 1, samples).Save(dir / "Beep.wav", &error)) << error;
        // Flat clips, whose mix is easy to tell: 100 samples each.
        for (auto [name, level] : {std::pair{"Half", 0.5f}, std::pair{"Loud", 0.75f}}) {
            ASSERT_TRUE(WavFile(44100, 1, std::vector<float>(100, level))
                            .Save(dir / (std::string(name) + ".wav"), &error))
                << error;
        }
        AudioClip::SetDirectory(dir.Path());
        AudioDevice::Set(device.get());
    }
    void TearDown() override {
        AudioDevice::Set(nullptr);
        AudioClip::SetDirectory("");
    }

    AudioSource* Source(bool loop = false, const std::string& clip = "Beep") {
        auto* s = world.CreateObject("Source")->AddComponent<AudioSource>();
        s->clip = {AudioClip::Find(clip), clip};
        s->loop = loop;
        return s;
    }
    // The next samples of the mix, with the device's own thread held off, from the first one
    // that went in now (the limiter holds a few back to see peaks coming).
    std::vector<int16_t> Mixed(int count) {
        std::vector<int16_t> out(static_cast<size_t>(count + device->Latency()));
        device->Mix(out.data(), static_cast<int>(out.size()));
        out.erase(out.begin(), out.begin() + device->Latency());
        return out;
    }

    test::ScratchDir dir;
    World world;
    std::unique_ptr<SdlAudioDevice> device;
};

TEST_F(SdlAudioDeviceTest, VolumeAndMuteSetTheSourcesChannel) {
    struct Case {
        float volume;
        bool mute;
        int mixerVolume;
    };
    // The mixer counts volume from 0 to 128: 0.5 gives 64, and mute gives 0 whatever the volume.
    for (Case c :
         {Case{1, false, 128}, Case{0.5f, false, 64}, Case{0.3f, true, 0}, Case{0, false, 0}}) {
        AudioSource* s = Source(true);
        s->volume = c.volume;
        s->mute = c.mute;
        s->Play();
        int channel = device->ChannelOf(*s);
        ASSERT_GE(channel, 0);
        EXPECT_TRUE(device->Playing(channel));
        EXPECT_EQ(device->Volume(channel), c.mixerVolume) << c.volume << (c.mute ? " muted" : "");
        s->Stop();
    }

    // The same changes made while playing must reach the channel: 0.25 * 128 is 32, and unmuting
    // brings back that volume.
    AudioSource* s = Source(true);
    s->Play();
    int channel = device->ChannelOf(*s);
    s->SetVolume(0.25f);
    EXPECT_EQ(device->Volume(channel), 32);
    s->SetMute(true);
    EXPECT_EQ(device->Volume(channel), 0);
    EXPECT_TRUE(device->Playing(channel)) << "muting silences without stopping";
    s->SetMute(false);
    EXPECT_EQ(device->Volume(channel), 32);
}

TEST_F(SdlAudioDeviceTest, EachPlayingSourceHasItsOwnChannelAndStopFreesIt) {
    std::vector<AudioSource*> sources;
    // A set drops duplicates, so 20 entries for 20 sources mean no channel is shared; a source
    // without a channel would show up as -1.
    std::set<int> channels;
    for (int i = 0; i < 20; ++i) {
        sources.push_back(Source(true));
        sources.back()->Play();
        channels.insert(device->ChannelOf(*sources.back()));
    }
    EXPECT_EQ(channels.size(), sources.size());
    EXPECT_FALSE(channels.contains(-1));
    EXPECT_GE(device->Channels(), 20);
    for (int c : channels) EXPECT_TRUE(device->Playing(c)) << c;

    int channel = device->ChannelOf(*sources[3]);
    sources[3]->Stop();
    EXPECT_FALSE(device->Playing(channel));
    EXPECT_EQ(device->ChannelOf(*sources[3]), -1);
    // Playing again restarts on a free channel without growing the mixer.
    int before = device->Channels();
    sources[3]->Play();
    EXPECT_GE(device->ChannelOf(*sources[3]), 0);
    EXPECT_TRUE(device->Playing(device->ChannelOf(*sources[3])));
    EXPECT_EQ(device->Channels(), before);

    // A source destroyed while it plays stops its channel.
    int gone = device->ChannelOf(*sources[5]);
    world.DestroyImmediate(&sources[5]->Object());
    EXPECT_FALSE(device->Playing(gone));
}

// Clips are mono at 44.1 kHz; the mixer holds each at that size, not widened to stereo or
// resampled, so two tunes and the effects stay at their file size.
TEST_F(SdlAudioDeviceTest, AClipIsHeldAtItsOwnSize) {
    AudioSource* s = Source();
    s->Play();
    int channel = device->ChannelOf(*s);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(device->ClipSamples(channel), 22050u) << "half a second, one sample at a time";
}

// Sounds that add up past full scale are held at the limiter's ceiling, not clipped.
TEST_F(SdlAudioDeviceTest, TheMixSumsPlayingChannelsAtTheirVolumesAndLimitsTheSum) {
    device->SetPaused(true);
    ASSERT_EQ(Mixed(1)[0], 0) << "silence before anything plays";
    struct Case {
        std::vector<std::pair<std::string, float>> playing;  // clip, volume
        int expected;
    };
    const int ceiling = static_cast<int>(SdlAudioDevice::kCeiling * 32768);
    for (const Case& c : {Case{{{"Half", 1.0f}}, 16384}, Case{{{"Half", 0.5f}}, 8192},
                          Case{{{"Half", 0.0f}}, 0}, Case{{{"Half", 1.0f}, {"Half", 0.5f}}, 24576},
                          Case{{{"Loud", 1.0f}, {"Loud", 1.0f}}, ceiling}}) {
        std::vector<AudioSource*> sources;
        for (const auto& [clip, volume] : c.playing) {
            sources.push_back(Source(false, clip));
            sources.back()->volume = volume;
            sources.back()->Play();
        }
        // Ten samples from the middle of the clips, once the limiter has settled on them.
        std::vector<int16_t> out = Mixed(60);
        for (size_t i = 50; i < 60; ++i)
            EXPECT_NEAR(out[i], c.expected, 2) << c.playing.size() << " playing";
        for (AudioSource* s : sources) s->Stop();
        Mixed(200);
    }
}

// A play pitched up runs through its clip faster and is heard at its play's gain.
TEST_F(SdlAudioDeviceTest, APlaysPitchAndGainAreHeard) {
    device->SetPaused(true);
    AudioSource* s = Source(false, "Half");
    s->SetPlayVariation(2.0f, 0.5f);
    s->Play();
    EXPECT_EQ(device->Volume(device->ChannelOf(*s)), 64);
    std::vector<int16_t> out = Mixed(60);
    EXPECT_NEAR(out[40], 8192, 2);
    EXPECT_EQ(out[55], 0) << "100 samples played at twice the pace last 50";
}

TEST_F(SdlAudioDeviceTest, AClipThatEndsFreesItsChannelAndALoopGoesRound) {
    device->SetPaused(true);
    AudioSource* once = Source(false, "Half");
    once->Play();
    int channel = device->ChannelOf(*once);
    // 50 samples more than the clip has, so the end falls inside this one mix.
    std::vector<int16_t> out = Mixed(150);
    EXPECT_NEAR(out[99], 16384, 2) << "the clip's last sample";
    EXPECT_EQ(out[100], 0) << "and then silence";
    EXPECT_FALSE(device->Playing(channel));

    AudioSource* looped = Source(true, "Half");
    looped->Play();
    // Two and a half rounds of the 100-sample clip; a gap at either seam would show as a sample
    // below 16000.
    out = Mixed(250);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v > 16000; }))
        << "a loop starts again where it ends";
    EXPECT_TRUE(device->Playing(device->ChannelOf(*looped)));
}

}  // namespace
}  // namespace owie

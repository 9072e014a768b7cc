#include <gtest/gtest.h>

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
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(0.05f * i);
        ASSERT_TRUE(WavFile(44100, 1, samples).Save(dir / "Beep.wav", &error)) << error;
        AudioClip::SetDirectory(dir.Path());
        AudioDevice::Set(device.get());
    }
    void TearDown() override {
        AudioDevice::Set(nullptr);
        AudioClip::SetDirectory("");
    }

    AudioSource* Source(bool loop = false) {
        auto* s = world.CreateObject("Source")->AddComponent<AudioSource>();
        s->clip = {AudioClip::Find("Beep"), "Beep"};
        s->loop = loop;
        return s;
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
    for (Case c :
         {Case{1, false, 128}, Case{0.5f, false, 64}, Case{0.3f, true, 0}, Case{0, false, 0}}) {
        AudioSource* s = Source(true);
        s->volume = c.volume;
        s->mute = c.mute;
        s->Play();
        int channel = device->ChannelOf(*s);
        ASSERT_GE(channel, 0);
        EXPECT_TRUE(Mix_Playing(channel));
        EXPECT_EQ(Mix_Volume(channel, -1), c.mixerVolume) << c.volume << (c.mute ? " muted" : "");
        s->Stop();
    }

    AudioSource* s = Source(true);
    s->Play();
    int channel = device->ChannelOf(*s);
    s->SetVolume(0.25f);
    EXPECT_EQ(Mix_Volume(channel, -1), 32);
    s->SetMute(true);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    EXPECT_TRUE(Mix_Playing(channel)) << "muting silences without stopping";
    s->SetMute(false);
    EXPECT_EQ(Mix_Volume(channel, -1), 32);
}

TEST_F(SdlAudioDeviceTest, EachPlayingSourceHasItsOwnChannelAndStopFreesIt) {
    std::vector<AudioSource*> sources;
    std::set<int> channels;
    for (int i = 0; i < 20; ++i) {
        sources.push_back(Source(true));
        sources.back()->Play();
        channels.insert(device->ChannelOf(*sources.back()));
    }
    EXPECT_EQ(channels.size(), sources.size());
    EXPECT_FALSE(channels.contains(-1));
    EXPECT_GE(device->Channels(), 20);
    for (int c : channels) EXPECT_TRUE(Mix_Playing(c)) << c;

    int channel = device->ChannelOf(*sources[3]);
    sources[3]->Stop();
    EXPECT_FALSE(Mix_Playing(channel));
    EXPECT_EQ(device->ChannelOf(*sources[3]), -1);
    // Playing again restarts on a free channel without growing the mixer.
    int before = device->Channels();
    sources[3]->Play();
    EXPECT_GE(device->ChannelOf(*sources[3]), 0);
    EXPECT_TRUE(Mix_Playing(device->ChannelOf(*sources[3])));
    EXPECT_EQ(device->Channels(), before);

    // A source destroyed while it plays stops its channel.
    int gone = device->ChannelOf(*sources[5]);
    world.DestroyImmediate(&sources[5]->Object());
    EXPECT_FALSE(Mix_Playing(gone));
}

// Clips are mono at 44.1 kHz; the mixer holds each at that size, not widened to stereo or
// resampled, so two tunes and the effects stay at their file size.
TEST_F(SdlAudioDeviceTest, AClipIsHeldAtItsOwnSize) {
    AudioSource* s = Source();
    s->Play();
    int channel = device->ChannelOf(*s);
    ASSERT_GE(channel, 0);
    Mix_Chunk* chunk = Mix_GetChunk(channel);
    ASSERT_NE(chunk, nullptr);
    EXPECT_EQ(chunk->alen, 22050u * 2) << "half a second, one channel, 16 bits";
}

}  // namespace
}  // namespace owie

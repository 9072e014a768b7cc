#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace owie {

// Clips made elsewhere, as the page makes them beside its frames and hands them over.
class MadeClips : public ::testing::Test {
protected:
    void SetUp() override {
        AudioClip::SetDirectory("/nonexistent");
        AudioClip::ExpectMade({"Beep", "Tune", "Broken"});
    }
    void TearDown() override { AudioClip::ExpectMade({}); }
};

TEST_F(MadeClips, OnlyKnownNamesAreFoundAndEachIsSilentUntilMade) {
    EXPECT_EQ(AudioClip::Find("Other"), nullptr);
    auto beep = AudioClip::Find("Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_FALSE(beep->Ready());
    EXPECT_EQ(beep->Duration(), 0);
    AudioClip::Made("Beep", 0.5);
    EXPECT_TRUE(beep->Ready());
    EXPECT_DOUBLE_EQ(beep->Duration(), 0.5);
    // The sound stays where it was made.
    EXPECT_EQ(beep->Samples(), nullptr);
}

TEST_F(MadeClips, AClipThatCannotBeMadeIsSilentAndSaysSoOnce) {
    LogCapture log;
    auto broken = AudioClip::Find("Broken");
    ASSERT_NE(broken, nullptr);
    AudioClip::Made("Broken", -1);
    EXPECT_TRUE(broken->Ready());
    EXPECT_EQ(broken->Duration(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Broken"));
}

// A tune asked for before it is made starts when it is: its time runs from then.
TEST_F(MadeClips, ASourcePlayingAClipNotYetMadeStartsWhenItIsMade) {
    World world;
    SceneObject* o = world.CreateObject("Music");
    auto* music = o->AddComponent<AudioSource>();
    music->clip = {AudioClip::Find("Tune"), "Tune"};
    music->Play();
    for (int i = 0; i < 3; ++i) AudioSource::AdvanceAll(1.0);
    EXPECT_TRUE(music->IsPlaying()) << "still waiting for its sound";
    AudioClip::Made("Tune", 2.0);
    AudioSource::AdvanceAll(1.5);
    EXPECT_TRUE(music->IsPlaying());
    AudioSource::AdvanceAll(1.0);
    EXPECT_FALSE(music->IsPlaying()) << "2 s long, started 2.5 s ago";
}

TEST_F(MadeClips, WithoutNamesClipsComeFromFilesAgain) {
    AudioClip::ExpectMade({});
    EXPECT_EQ(AudioClip::Find("Beep"), nullptr);
}

}  // namespace owie

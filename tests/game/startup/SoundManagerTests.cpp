/*
 * Checks how SoundManager plays, stops, fades and varies sounds, and how it keeps the sound and
 * music switches in the preferences. Each test gets a fresh world with one manager and four
 * sources under it, then calls the manager's static functions by sound name and reads the sources
 * directly. Nothing moves until Frames steps the world and then the audio, so a test can store
 * preferences before the manager's first frame reads them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "game/GameTypes.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/runtime/Runtime.h"
#include "platform/store/PreferenceStore.h"

namespace game {
namespace {

using owie::AudioSource;

// A manager with a few real clips on its direct children, and one source deeper down.
class SoundManagerTest : public ::testing::Test {
protected:
    // Leaves the manager before its first frame, so each test chooses when the switches are read.
    // Types, clip directory and preferences are set up before the manager and its sources are
    // made.
    void SetUp() override {
        ResetGameState();
        owie::Runtime::RegisterTypes(RegisterGameTypes);
        owie::AudioClip::SetDirectory(OWIE_GENERATED_DIR "/sounds");
        owie::Prefs().Open("", nullptr);
        manager = world.CreateObject("SoundManager")->AddComponent<SoundManager>();
        click = Source("ButtonClick");
        manager->buttonClick = click;
        music = Source("Music");
        music->loop = true;
        manager->menuMusic = music;
        spray = Source("SpraySound");
        manager->spraySound = spray;
        camera = Source("CameraSound");
        manager->cameraSound = camera;
    }

    // Names the object after its clip and hangs it under the manager. A clip that cannot be found
    // fails the test but still returns the source.
    AudioSource* Source(const std::string& clip) {
        auto* s = world.CreateObject(clip, &manager->Object())->AddComponent<AudioSource>();
        s->clip = {owie::AudioClip::Find(clip), clip};
        EXPECT_TRUE(s->clip.clip) << "missing generated clip " << clip;
        return s;
    }
    // Both clocks advance by the same sixtieth of a second, the world first. Without the second
    // call the clips would not move on, and none would reach its end.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(1.0 / 60);
            AudioSource::AdvanceAll(1.0 / 60);
        }
    }

    // The world owns the manager and the sources; the pointers below only refer to them.
    owie::World world;
    SoundManager* manager = nullptr;
    AudioSource *click = nullptr, *music = nullptr, *spray = nullptr, *camera = nullptr;
};

TEST_F(SoundManagerTest, FirstStartStoresTheSwitchOnAndKeepsTheScreenAwake) {
    Frames(1);
    EXPECT_EQ(owie::Prefs().GetInt("SoundOn"), 1);
    EXPECT_EQ(owie::Prefs().GetInt("MusicOn"), 1);
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_EQ(owie::Screen::SleepTimeout(), owie::Screen::kNeverSleep);
    EXPECT_TRUE(world.IsPersistent(&manager->Object()));
    EXPECT_EQ(SoundManager::Instance(), manager);
}

// A key lost from a damaged file comes back switched on; the other keeps what it held.
TEST_F(SoundManagerTest, EachSwitchStandsAlone) {
    // An empty optional means the key is not stored at all, which is different from a stored 0:
    // the first comes back as 1, the second stays 0.
    const struct {
        std::optional<int32_t> soundOn, musicOn;
        int32_t wantSound, wantMusic;
    } cases[] = {{std::nullopt, 0, 1, 0}, {0, std::nullopt, 0, 1}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.soundOn.value_or(-1) << " " << c.musicOn.value_or(-1));
        // Drops the keys of the row before, which would otherwise stand in for the missing one.
        owie::Prefs().Open("", nullptr);
        if (c.soundOn) owie::Prefs().SetInt("SoundOn", *c.soundOn);
        if (c.musicOn) owie::Prefs().SetInt("MusicOn", *c.musicOn);
        // Called by hand so that the same manager reads the preferences again for each row.
        manager->OnFirstFrame();
        // The default of -1 tells a key that was never written from one that holds 0.
        EXPECT_EQ(owie::Prefs().GetInt("SoundOn", -1), c.wantSound);
        EXPECT_EQ(owie::Prefs().GetInt("MusicOn", -1), c.wantMusic);
        EXPECT_EQ(SoundManager::soundOn, c.wantSound);
        EXPECT_EQ(SoundManager::musicOn, c.wantMusic);
    }
}

TEST_F(SoundManagerTest, StoredSoundOffSilencesEverything) {
    // Must come before the first frame, when the manager reads the switch.
    owie::Prefs().SetInt("SoundOn", 0);
    Frames(1);
    SoundManager::PlaySound("ButtonClick");
    SoundManager::PlaySound("Music");
    EXPECT_FALSE(click->IsPlaying());
    EXPECT_FALSE(SoundManager::IsSoundPlaying("ButtonClick"));
    // These are the positions that start the music when sound is on, so silence here is due to the
    // switch.
    for (int n : {1, 2, 3}) manager->OnSceneLoaded({"Any", n});
    EXPECT_FALSE(music->IsPlaying());
}

TEST_F(SoundManagerTest, NamesAreExactAndTheTableDecidesWhatEachOperationDoes) {
    Frames(1);
    SoundManager::PlaySound("buttonclick");
    EXPECT_FALSE(click->IsPlaying());
    SoundManager::PlaySound("ButtonClick");
    EXPECT_TRUE(SoundManager::IsSoundPlaying("ButtonClick"));
    SoundManager::StopSound("ButtonClick");  // no stop for clicks: it plays to its end
    Frames(1);
    EXPECT_TRUE(click->IsPlaying());
    Frames(120);
    EXPECT_FALSE(click->IsPlaying());
    SoundManager::PlaySound("CameraSound");
    EXPECT_TRUE(camera->IsPlaying());
    // The camera sound can be played by name but is not reported as playing, even while its source
    // is.
    EXPECT_FALSE(SoundManager::IsSoundPlaying("CameraSound"));
    SoundManager::PlaySound("Music");
    SoundManager::StopSound("Music");
    Frames(60);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(SoundManager::IsSoundPlaying("NoSuchSound"));
}

// Each pass takes 0.03 off the volume. Pass 1 runs inside StopSound and gives 0.97; pass 34, on
// frame 33, reaches 0 with the source still playing; the pass on frame 34 stops it and sets the
// volume back to 1.
TEST_F(SoundManagerTest, FadeOutStopsAfter34FramesAndRestoresFullVolume) {
    Frames(1);
    // Looping keeps the clip from ending by itself, so only the fade can stop it.
    spray->loop = true;
    spray->SetVolume(0.5f);
    SoundManager::PlaySound("SpraySound");
    spray->SetVolume(1.0f);
    SoundManager::StopSound("SpraySound");
    EXPECT_FLOAT_EQ(spray->Volume(), 0.97f);  // the first pass runs at once
    Frames(33);
    EXPECT_TRUE(spray->IsPlaying());
    EXPECT_EQ(spray->Volume(), 0.0f);
    Frames(1);
    EXPECT_FALSE(spray->IsPlaying());
    EXPECT_EQ(spray->Volume(), 1.0f);
}

TEST_F(SoundManagerTest, PlayingDuringAFadeRestartsAtTheLoweredVolumeAndTheFadeStillStops) {
    Frames(1);
    spray->loop = true;
    SoundManager::PlaySound("SpraySound");
    SoundManager::StopSound("SpraySound");
    Frames(10);
    float lowered = spray->Volume();
    SoundManager::PlaySound("SpraySound");
    EXPECT_EQ(spray->Volume(), lowered);
    EXPECT_EQ(spray->PlaybackTime(), 0);
    // Eleven passes have run by now, leaving about 0.67. The fade needs 24 more frames, so 40 are
    // enough for it to stop the restarted sound.
    Frames(40);
    EXPECT_FALSE(spray->IsPlaying());
    EXPECT_EQ(spray->Volume(), 1.0f);
}

TEST_F(SoundManagerTest, MusicRuleStartsMusicOnlyAtPositionsOneToThree) {
    Frames(1);
    for (int n : {0, 4, 5}) {
        manager->OnSceneLoaded({"Any", n});
        EXPECT_FALSE(music->IsPlaying()) << n;
    }
    manager->OnSceneLoaded({"MainScene", 1});
    EXPECT_TRUE(music->IsPlaying());
    Frames(30);
    double at = music->PlaybackTime();
    manager->OnSceneLoaded({"CharacterSelect", 2});
    // Equal times alone could hide a restart at 0, so the half second played before and the play
    // count of 1 settle it.
    EXPECT_EQ(music->PlaybackTime(), at);  // playing already: not restarted
    EXPECT_EQ(music->PlayCount(), 1);
}

// Every play of an effect is a little higher or lower, softer or louder, within small bounds, and
// the log says each one as it starts; the music is always the same.
TEST_F(SoundManagerTest, EachPlayOfAnEffectVariesALittleAndIsLogged) {
    Frames(1);
    owie::LogCapture log;
    std::set<float> pitches;
    for (int i = 0; i < 20; ++i) {
        SoundManager::PlaySound("ButtonClick");
        // Turns the pitch ratio into semitones, where a ratio of 2 is 12; the gain below becomes
        // decibels in the same way, where 0.5 is about -6. The small margin allows for float
        // rounding.
        const double semitones = 12 * std::log2(click->Pitch());
        EXPECT_LE(std::abs(semitones), SoundManager::kPitchVariation + 1e-4);
        const double db = 20 * std::log10(click->PlayGain());
        EXPECT_LE(std::abs(db), SoundManager::kGainVariation + 1e-4);
        pitches.insert(click->Pitch());
    }
    // Leaves room for a few equal pitches among the 20 plays.
    EXPECT_GT(pitches.size(), 15u);
    EXPECT_TRUE(log.Contains("sound: ButtonClick at ")) << log.Dump();
    SoundManager::PlaySound("Music");
    EXPECT_EQ(music->Pitch(), 1.0f);
    EXPECT_EQ(music->PlayGain(), 1.0f);
    EXPECT_LT(SoundManager::SinceLastStart("Music"), 1e-9);
    // A sound that has not been started reports a very long time, not 0, so it cannot be taken for
    // one that has just begun.
    EXPECT_GT(SoundManager::SinceLastStart("SpraySound"), 1e6) << "never played";
}

TEST_F(SoundManagerTest, MutedSourceStillPlaysUntilItsClipEnds) {
    Frames(1);
    SoundManager::PlaySound("ButtonClick");
    click->SetMute(true);
    // Playing means the clip is still running, not that it can be heard.
    EXPECT_TRUE(SoundManager::IsSoundPlaying("ButtonClick"));
    Frames(120);
    EXPECT_FALSE(click->IsPlaying());  // muting does not stop the clip from ending
}

}  // namespace
}  // namespace game

#include <gtest/gtest.h>

#include <string>

#include "game/Scripts/Level/LevelManager.h"
#include "game/Scripts/Menu/Bedtime.h"
#include "game/Scripts/Menu/CornerTexts.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiGroup.h"
#include "tests/e2e/ads/RealGame.h"

namespace game {
namespace {

class BedtimeTest : public test::RealGameTest {
protected:
    bool PictureUp() { return Find("Bedtime") != nullptr; }
    // The reminder set in the corner, as a grown-up sets it.
    void SetReminder(int minutes) {
        CornerTexts::SetLanguage(CornerTexts::Language::English);
        Tap("Canvas/PrivacyButton");
        AnswerGate(true);
        Frames(2);
        Tap("GrownUpsCorner/Page/Reminder/Choices/Minutes" + std::to_string(minutes));
        Tap("GrownUpsCorner/Page/CloseButton");
    }
    void WaitForScene(const std::string& scene) {
        for (int i = 0; i < 600 && Scene() != scene; ++i) Frames(1);
        ASSERT_EQ(Scene(), scene);
    }
};

// Fifteen minutes of play: nothing breaks into the menu; the next scene change brings the
// bedtime picture with the lullaby, and it stays (taps, the back key) until a grown-up has
// passed the gate. The music then comes back and the count starts again.
TEST_F(BedtimeTest, AtFifteenMinutesTheNextSceneChangeBringsTheBedtimePicture) {
    StartGame();
    SetReminder(15);
    owie::LogCapture log;
    Frames(15 * 60 * 60 - 200);
    EXPECT_FALSE(log.Contains("Play time is up: bedtime at the next scene change"));
    Frames(400);
    EXPECT_TRUE(log.Contains("Play time is up: bedtime at the next scene change"));
    EXPECT_FALSE(PictureUp()) << "never in the middle of things: it waits for a scene change";
    Tap("Canvas/PlayButton");
    WaitForScene("CharacterSelect");
    Frames(2);
    ASSERT_TRUE(PictureUp());
    SoundManager* sound = SoundManager::Instance();
    EXPECT_TRUE(sound->lullaby->IsPlaying());
    EXPECT_FALSE(sound->menuMusic->IsPlaying());
    Frames(180);
    EXPECT_NEAR(Find("Bedtime")->GetComponent<owie::UiGroup>()->alpha, 1.0f, 1e-3) << "faded in";
    for (const char* beneath : {"Canvas/Patients/Content/Character0", "Canvas/ForwardButton"})
        Tap(beneath);
    Back();
    Frames(60);
    EXPECT_TRUE(PictureUp());
    EXPECT_EQ(Scene(), "CharacterSelect") << "nothing beneath took a tap or the back key";
    Tap("Bedtime/GrownUpButton");
    ASSERT_TRUE(owie::ParentalGate::IsOpen());
    AnswerGate(false);
    Frames(2);
    EXPECT_TRUE(PictureUp()) << "a wrong answer keeps bedtime";
    owie::ParentalGate::Reset();
    Tap("Bedtime/GrownUpButton");
    AnswerGate(true);
    Frames(2);
    EXPECT_FALSE(PictureUp());
    EXPECT_FALSE(sound->lullaby->IsPlaying());
    EXPECT_TRUE(sound->menuMusic->IsPlaying());
    EXPECT_LT(Bedtime::PlayedSeconds(), 1) << "the count starts again";
}

// With the time up in the treatment, the patient yawns; the picture waits for the way out.
TEST_F(BedtimeTest, ThePatientYawnsWhenThePlayTimeIsUp) {
    StartGame();
    SetReminder(15);
    Tap("Canvas/PlayButton");
    WaitForScene("CharacterSelect");
    Frames(70);
    Tap("Canvas/Patients/Content/Character0");
    WaitForScene("Level");
    Frames(15 * 60 * 60);
    LevelManager* level = LevelManager::levelManager.Get();
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->characterAnimator->IsInState("Yawn"));
    EXPECT_FALSE(PictureUp());
    Tap("Canvas/Buttons/HomeButton");
    WaitForScene("MainScene");
    Frames(2);
    EXPECT_TRUE(PictureUp());
}

TEST_F(BedtimeTest, OffByDefaultAndOffMeansNever) {
    StartGame();
    Frames(50 * 60 * 60);
    Tap("Canvas/PlayButton");
    WaitForScene("CharacterSelect");
    Frames(2);
    EXPECT_FALSE(PictureUp());
    EXPECT_FALSE(owie::Prefs().HasKey(Bedtime::kMinutesKey));
}

}  // namespace
}  // namespace game

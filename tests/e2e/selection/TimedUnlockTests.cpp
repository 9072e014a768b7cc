#include <gtest/gtest.h>

#include <string>

#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/ScrollRect/CharacterLock.h"
#include "game/Scripts/ScrollRect/ScrollRectSnapController.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "game/Scripts/Timer/RacunanjeVremena.h"
#include "game/Scripts/Timer/TimeReward.h"
#include "platform/animation/Animator.h"
#include "platform/clock/Culture.h"
#include "platform/clock/DateFormat.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "tests/e2e/selection/SelectionSession.h"

namespace game {
namespace {

using T = RacunanjeVremena;

// Left on the last exit: countdown 1 at 5000 s and countdown 2 at 80000 s, at 09:00 on
// Sunday 15 March 2026, written in `quit` form.
std::string AfterAnExitAtNine(const std::string& quit) {
    // The text goes into the JSON as it stands, so it must hold no quote or backslash.
    return R"({"VremeQuit": {"type": "string", "value": ")" + quit + R"("},
               "VremeBrojaca": {"type": "float", "value": 5000},
               "VremeBrojaca2": {"type": "float", "value": 80000},
               "ProveriVreme": {"type": "int", "value": 1}})";
}

// A card's number is both the number in its object path and its index in the carousel.
class TimedUnlockTest : public test::SelectionSession {
protected:
    std::string LockText(int card) {
        return Find("Canvas/Patients/Content/Character" + std::to_string(card) + "/TimeLock/Text")
            ->GetComponent<owie::Text>()
            ->text;
    }
    ScrollRectSnapController* Carousel() {
        return Find("Canvas/Patients/Content")->GetComponent<ScrollRectSnapController>();
    }
    // From the main menu to the patients, then the forward arrow until `card` is in the middle.
    void StepTo(int card) {
        ASSERT_TRUE(RunUntilScene("MainScene"));
        Seconds(0.5);
        Tap("Canvas/PlayButton");
        ASSERT_EQ(Scene(), "CharacterSelect");
        Seconds(0.5);
        // The carousel starts at card 0, so the number of taps equals the card. Each tap runs 0.6
        // s, which also comes off the countdowns.
        for (int i = 0; i < card; ++i) Tap("Canvas/ForwardButton", 0.5);
        Seconds(1);
        ASSERT_EQ(Carousel()->currentCharacter, card);
    }
};

TEST_F(TimedUnlockTest, AFirstStartHasBothWaitsFullAndQuitStoresThem) {
    owie::LogCapture log;
    Start("2026-03-15T10:00:00");
    EXPECT_DOUBLE_EQ(T::VremeBrojaca, 7200);
    EXPECT_DOUBLE_EQ(T::VremeBrojaca2, 86400);
    EXPECT_FALSE(log.Contains("Duration"));
    StepTo(6);
    EXPECT_EQ(Find("Canvas/Patients/Content/Character6")->GetComponent<CharacterLock>()->lockType,
              1);
    EXPECT_EQ(LockText(6).substr(0, 19), "Time to unlock \n01:");
    Quit();
    owie::Prefs().Open(prefs.string(), nullptr);
    EXPECT_EQ(owie::Prefs().GetInt("ProveriVreme"), 1);
    EXPECT_LT(owie::Prefs().GetFloat("VremeBrojaca"), 7200);
    EXPECT_GT(owie::Prefs().GetFloat("VremeBrojaca"), 7180);
    EXPECT_TRUE(owie::Parse(owie::Prefs().GetString("VremeQuit"), owie::Culture::Invariant()));
    EXPECT_EQ(log.Count(owie::LogLevel::Warning), 0) << log.Dump();
}

TEST_F(TimedUnlockTest, AnHourAwayIsTakenOffInEveryFormAndCultureTheQuitTimeWasWrittenIn) {
    auto nine = *owie::DateTime::FromFields(2026, 3, 15, 9, 0, 0);
    for (const owie::Culture& written : owie::Culture::All()) {
        for (bool full : {true, false}) {
            std::string quit =
                full ? owie::ToFullString(nine, written) : owie::ToGeneralString(nine, written);
            Stored(AfterAnExitAtNine(quit));
            Start("2026-03-15T10:00:00", "en-US");
            EXPECT_DOUBLE_EQ(T::VremeBrojaca, 1400) << quit;
            EXPECT_DOUBLE_EQ(T::VremeBrojaca2, 76400) << quit;
            EXPECT_EQ(T::UkupnoSekundi, 3600) << quit;
        }
    }
}

TEST_F(TimedUnlockTest, TwoHoursLaterThePatientIsFreeAndTheChildCanTreatHer) {
    Stored(AfterAnExitAtNine("Sunday, 15 March 2026 09:00:00"));
    Start("2026-03-15T11:00:00");
    EXPECT_DOUBLE_EQ(T::VremeBrojaca, 0);
    EXPECT_DOUBLE_EQ(T::VremeBrojaca2, 80000 - 7200);
    // The lock opened at the start, off screen: the child sees and hears it open as the card
    // comes in.
    StepTo(5);
    auto* anim = Find("Canvas/Patients/Content/Character6")->GetComponent<owie::Animator>();
    EXPECT_FALSE(anim->IsInState("CharacterUnlocked"));
    Tap("Canvas/ForwardButton", 0.3);
    EXPECT_TRUE(anim->IsInState("CharacterUnlocked"));
    EXPECT_TRUE(SoundManager::IsSoundPlaying("unlock"));
    Seconds(1);
    ASSERT_EQ(Carousel()->currentCharacter, 6);
    EXPECT_EQ(LockText(6), "Unlocked");
    EXPECT_EQ(GlobalVariables::characterPrefs[0], "tavun");
    EXPECT_EQ(owie::Prefs().GetString("Deca"), "tavun,prvak,uci,skolu");
    EXPECT_EQ(Find("Canvas/Patients/Content/Character6")->GetComponent<CharacterLock>()->lockType,
              0);
    // The seventh still waits.
    EXPECT_EQ(Find("Canvas/Patients/Content/Character7")->GetComponent<CharacterLock>()->lockType,
              1);
    Tap("Canvas/Patients/Content/Character6");
    // Collected on the tap: countdown 1 starts again, and the patient stays free.
    EXPECT_FALSE(TimeReward::PokupiTimeNagradu);
    EXPECT_EQ(owie::Prefs().GetInt("ProveriVreme"), 0);
    ASSERT_TRUE(RunUntilScene("Level", 5));
    EXPECT_EQ(GlobalVariables::selectedCharacterIndex, 6);
    Quit();
    // On the next start the patient shows open from the first frame.
    Start("2026-03-15T11:30:00");
    StepTo(6);
    EXPECT_EQ(Find("Canvas/Patients/Content/Character6")->GetComponent<CharacterLock>()->lockType,
              0);
}

// The lock reads 00:00:01 while a second or more is left and opens once less is: not a second
// before, not a second after.
TEST_F(TimedUnlockTest, TheLockOpensOnTheSecondItsWaitRunsOut) {
    Stored(R"({"VremeQuit": {"type": "string", "value": "Sunday, 15 March 2026 09:00:00"},
               "VremeBrojaca": {"type": "float", "value": 30},
               "VremeBrojaca2": {"type": "float", "value": 80000},
               "ProveriVreme": {"type": "int", "value": 1}})");
    Start("2026-03-15T09:00:00");
    StepTo(6);
    auto* lock = Find("Canvas/Patients/Content/Character6")->GetComponent<CharacterLock>();
    while (T::VremeBrojaca > 1.05) Frames(1);
    Frames(1);
    EXPECT_EQ(LockText(6), "Time to unlock \n00:00:01");
    EXPECT_EQ(lock->lockType, 1);
    while (T::VremeBrojaca > 0.95) Frames(1);
    Frames(1);
    EXPECT_EQ(LockText(6), "Unlocked");
    Seconds(1.1);
    EXPECT_EQ(lock->lockType, 0);
}

TEST_F(TimedUnlockTest, ATapOnTheLockStillWaitingCollectsNothingWhenTheOtherOpened) {
    Stored(AfterAnExitAtNine("Sunday, 15 March 2026 09:00:00"));
    Start("2026-03-15T11:00:00");
    StepTo(7);
    // Countdown 1 ran out and set this flag, which both locks share, while countdown 2 has over
    // twenty hours left. The flag alone must not let card 7 collect.
    ASSERT_TRUE(TimeReward::PokupiTimeNagradu);
    Tap("Canvas/Patients/Content/Character7", 0.6);
    auto* card = Find("Canvas/Patients/Content/Character7");
    EXPECT_EQ(card->GetComponent<CharacterLock>()->lockType, 1);
    EXPECT_FALSE(card->GetComponent<owie::Animator>()->IsInState("TimeRewardIdle"));
    EXPECT_EQ(LockText(7).substr(0, 16), "Time to unlock \n");
    EXPECT_TRUE(TimeReward::PokupiTimeNagradu);
    EXPECT_EQ(owie::Prefs().GetInt("ProveriVreme"), 1);
    EXPECT_EQ(Scene(), "CharacterSelect");
}

TEST_F(TimedUnlockTest, AnHourPausedCountsOnceWhileTheLockShowsIt) {
    Stored(AfterAnExitAtNine("Sunday, 15 March 2026 09:00:00"));
    Start("2026-03-15T09:00:00");
    StepTo(7);
    double before = T::VremeBrojaca2;
    double pausedFor = 2;
    Event("pause", 3600);
    Seconds(pausedFor);
    Event("resume");
    Frames(1);
    // The hour away and the two seconds the pause itself lasted, once; no frame ran meanwhile
    // and the lock did not take it off again.
    EXPECT_EQ(T::UkupnoSekundi, 3602);
    EXPECT_NEAR(before - T::VremeBrojaca2, 3602 + 1.0 / 60, 0.02);
    Frames(1);
    EXPECT_NEAR(Find("Canvas/Patients/Content/Character7/TimeLock")
                    ->GetComponent<TimeReward>()
                    ->VremeBrojaca,
                T::VremeBrojaca2, 0.001);
}

// A quit time after the start (the clock was set back) is no time away: each wait stays at
// what was left when the game was left, neither opening a lock nor growing.
TEST_F(TimedUnlockTest, AClockSetBackLeavesEachWaitAtWhatWasLeft) {
    const struct {
        const char* now;
        float left1, left2;
    } cases[] = {
        {"2026-03-14T04:00:00", 5000, 80000},  // a day and five hours back
        {"2026-03-15T03:30:00", 5000, 80000},  // five and a half hours back
        {"2026-03-15T07:06:00", 100, 50},      // a little under two hours back
        {"2026-03-15T09:00:00", 100, 50},      // no time at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        Stored(R"({"VremeQuit": {"type": "string", "value": "Sunday, 15 March 2026 09:00:00"},
                   "VremeBrojaca": {"type": "float", "value": )" + std::to_string(c.left1) + R"(},
                   "VremeBrojaca2": {"type": "float", "value": )" + std::to_string(c.left2) + R"(},
                   "ProveriVreme": {"type": "int", "value": 1}})");
        Start(c.now);
        EXPECT_EQ(T::UkupnoSekundi, 0);
        EXPECT_DOUBLE_EQ(T::VremeBrojaca, c.left1);
        EXPECT_DOUBLE_EQ(T::VremeBrojaca2, c.left2);
    }
}

TEST_F(TimedUnlockTest, AQuitTimeThatCannotBeReadCountsNoTimeAwayAndKeepsTheKeys) {
    owie::LogCapture log;
    Stored(AfterAnExitAtNine("le 15 du mois, vers neuf heures"));
    Start("2026-03-16T10:00:00");
    EXPECT_DOUBLE_EQ(T::VremeBrojaca, 5000);
    EXPECT_DOUBLE_EQ(T::VremeBrojaca2, 80000);
    ASSERT_TRUE(RunUntilScene("MainScene"));
    Frames(5);
    // One line from the countdowns, one from the daily reward, which shows nothing.
    EXPECT_EQ(log.Count(owie::LogLevel::Warning), 2) << log.Dump();
    EXPECT_FALSE(Find("Canvas/DailyRewardHolder/DailyReward/AnimationHolder"));
    EXPECT_EQ(owie::Prefs().GetString("VremeQuit"), "le 15 du mois, vers neuf heures");
    EXPECT_TRUE(owie::Prefs().HasKey("VremeBrojaca2"));
}

}  // namespace
}  // namespace game

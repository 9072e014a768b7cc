/*
 * Follows one of the timer's two countdowns for a lock: each frame copies it, draws the ring and
 * the text, and at zero runs UnlockSequence, which saves the slot in "Deca" and starts
 * ReleaseLock. The opening animation is only marked as due there, and CelebrateWhenSeen plays it
 * once the card is in view. VremeBrojaca and PokupiTimeNagradu are static and shared between
 * locks, so TakeCountdown must run before the value is used. PokupiNagradu collects an opened
 * lock's reward, restarts countdown 1 and stores both countdowns with a new quit time.
 */
#include "game/Scripts/Timer/TimeReward.h"

#include <algorithm>
#include <cstdio>

#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/ScrollRect/CharacterLock.h"
#include "game/Scripts/TemplateScripts/SoundManager.h"
#include "game/Scripts/Timer/QuitTime.h"
#include "game/Scripts/Timer/RacunanjeVremena.h"
#include "platform/clock/DateFormat.h"
#include "platform/clock/LocalClock.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/PreferenceStore.h"

namespace game {

using owie::Prefs;

// 7325 seconds give 2 hours, 122 - 120 = 2 minutes and 5 seconds, shown as "02:02:05". The hours
// do not wrap at a day, so a full long wait reads "24:00:00".
std::string TimeReward::CountdownText(int32_t t) {
    int32_t hours = t / 3600;
    int32_t minutes = t / 60 - hours * 60;
    int32_t seconds = t % 60;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%02d:%02d:%02d", hours, minutes, seconds);
    return std::string("Time to unlock \n") + digits;
}

void TimeReward::OnFirstFrame() {
    const std::string name = timerCharacter ? timerCharacter->Name() : std::string();
    if (name == "Character6" && GlobalVariables::SlotUnlocked(0)) {
        characterUnlocked = true;
        characterIndex = 0;
    } else if (name == "Character7" && GlobalVariables::SlotUnlocked(1)) {
        characterUnlocked = true;
        characterIndex = 1;
    } else {
        characterUnlocked = false;
        if (name == "Character6") characterIndex = 0;
        if (name == "Character7") characterIndex = 1;
    }
    // A slot already unlocked in the saved data skips the countdown, and with it the opening
    // animation and sound.
    if (characterUnlocked || !RacunanjeVremena::counting) return;
    TakeCountdown();
    ShowClock();
    if (VremeBrojaca < 1) UnlockSequence(false);
}

// An index other than 0 or 1 copies nothing and leaves whatever value another lock put in the
// shared field.
void TimeReward::TakeCountdown() {
    if (characterIndex == 0) VremeBrojaca = RacunanjeVremena::VremeBrojaca;
    if (characterIndex == 1) VremeBrojaca = RacunanjeVremena::VremeBrojaca2;
}

void TimeReward::ShowClock() const {
    if (!clockFill) return;
    int32_t full = characterIndex == 1 ? RacunanjeVremena::waitTimeInSeconds2
                                       : RacunanjeVremena::waitTimeInSeconds;
    // With 1800 of 7200 seconds left the ratio is 0.25 and the ring is filled to 0.75. The lower
    // bound of 1 on the length prevents a division by zero, and the clamp keeps a countdown below
    // zero at a full ring.
    double left = std::clamp(VremeBrojaca / std::max(full, 1), 0.0, 1.0);
    clockFill->SetFillAmount(static_cast<float>(1 - left));
}

void TimeReward::OnFrame() {
    // Called before the early return, because the lock is already marked unlocked while its
    // opening may still be waiting for the card to come into view.
    CelebrateWhenSeen();
    if (characterUnlocked || !RacunanjeVremena::counting) return;
    TakeCountdown();
    ShowClock();
    // Converting a double outside the int32_t range is undefined, hence the clamp. The cast drops
    // the fraction, so 0.9 seconds left becomes 0 and unlocks.
    auto t = static_cast<int32_t>(std::clamp(VremeBrojaca, -1e9, 1e9));
    Sekunde = t % 60;
    Sati = t / 3600;
    Minuti = t / 60 - Sati * 60;
    if (t <= 0) {
        if (characterIndex == 0) owie::Log::Info("TimeReward: the two-hour patient is free");
        UnlockSequence(true);
        return;
    }
    if (rewardTextHolder) rewardTextHolder->text = CountdownText(t);
}

void TimeReward::OnPause(bool paused) {
    if (paused || characterUnlocked || !RacunanjeVremena::counting) return;
    // The timer has already taken the time away off the countdown in this same resume.
    VremeZaOduzimanje = static_cast<float>(RacunanjeVremena::UkupnoSekundi);
    TakeCountdown();
    ShowClock();
    if ((characterIndex == 0 || characterIndex == 1) && VremeBrojaca <= 0) {
        if (characterIndex == 0) owie::Log::Info("TimeReward: the two-hour patient is free");
        UnlockSequence(false);
    }
}

// With onlyIfNotShown set, an animator already in the open state is not started again. Setting
// characterUnlocked makes this a single run, since the callers return early once it is true.
void TimeReward::UnlockSequence(bool onlyIfNotShown) {
    PokupiTimeNagradu = true;
    if (rewardTextHolder) {
        rewardTextHolder->fontSize = kUnlockedFontSize;
        rewardTextHolder->text = "Unlocked";
    }
    if (rewardObjectAnim && !(onlyIfNotShown && rewardObjectAnim->IsInState("CharacterUnlocked"))) {
        celebrationDue_ = true;
        CelebrateWhenSeen();
    }
    StartRoutine(ReleaseLock());
    characterUnlocked = true;
    if (characterIndex == 0 || characterIndex == 1) {
        auto& slots = GlobalVariables::characterPrefs;
        // A list that is too short is rebuilt from the defaults first, so the index below stays in
        // bounds and "Deca" is written with its other slots filled.
        if (slots.size() < GlobalVariables::kSlotCount)
            slots = GlobalVariables::SlotsFromDeca(GlobalVariables::kDefaultDeca);
        slots[static_cast<size_t>(characterIndex)] =
            GlobalVariables::kUnlockedTokens[static_cast<size_t>(characterIndex)];
    }
    std::string deca;
    for (const auto& token : GlobalVariables::characterPrefs)
        deca += (deca.empty() ? "" : ",") + token;
    Prefs().SetString("Deca", deca);
}

// The due flag stays set while the card is out of view, so later frames try again. It is cleared
// before playing, so one unlock gives one animation and one sound.
void TimeReward::CelebrateWhenSeen() {
    if (!celebrationDue_ || !rewardObjectAnim || !CardOnScreen()) return;
    celebrationDue_ = false;
    rewardObjectAnim->Play("CharacterUnlocked", 0, 0);
    // The padlock springs open with a sound the child hears.
    SoundManager::PlaySound("unlock");
}

// Tests the card's position point, edges included, not its whole area. Without a main camera the
// card counts as visible, so the opening is not held back.
bool TimeReward::CardOnScreen() const {
    owie::Camera* cam = owie::Camera::Main();
    const owie::SceneObject* card = timerCharacter ? timerCharacter.Get() : &Object();
    if (!cam) return true;
    owie::Vec3 s = cam->WorldToScreenPoint(card->Position());
    return s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(owie::Screen::Width()) &&
           s.y <= static_cast<float>(owie::Screen::Height());
}

owie::Routine TimeReward::ReleaseLock() {
    co_await owie::Wait(1.0);
    // Checked after the wait, since the character may be gone a second later.
    if (!timerCharacter) co_return;
    if (auto* lock = timerCharacter->GetComponent<CharacterLock>()) lock->lockType = 0;
}

void TimeReward::PokupiNagradu() {
    // The armed flag is shared by both locks; a lock still counting has nothing to collect, and
    // must not put on the open pose because the other one opened.
    if (!PokupiTimeNagradu || !characterUnlocked) return;
    PokupiTimeNagradu = false;
    // The fresh wait does not shut this lock again: characterUnlocked stays true, so OnFrame no
    // longer reads the countdown.
    RacunanjeVremena::VremeBrojaca = RacunanjeVremena::waitTimeInSeconds;
    if (rewardObjectAnim) rewardObjectAnim->Play("TimeRewardIdle", 0, 0);
    if (rewardTextHolder) rewardTextHolder->fontSize = kCollectedFontSize;
    Prefs().SetFloat("VremeBrojaca", static_cast<float>(RacunanjeVremena::VremeBrojaca));
    // Stored with the new quit time so the pair stays true for countdown 2 as well.
    Prefs().SetFloat("VremeBrojaca2", static_cast<float>(RacunanjeVremena::VremeBrojaca2));
    format = &owie::Culture::Current();
    QuitTime::Store(QuitTime::Form::Full, *format);
    // Tells the timer's resume to skip its catch-up until the timer has stored again.
    Prefs().SetInt("ProveriVreme", 0);
    RacunanjeVremena::UkupnoSekundi = 0;
    Prefs().Save();
}

void TimeReward::ResetShared() {
    VremeBrojaca = 0;
    PokupiTimeNagradu = false;
}

void TimeReward::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<TimeReward>("TimeReward")
        .Field("rewardTextHolder", &TimeReward::rewardTextHolder)
        .Field("rewardObjectAnim", &TimeReward::rewardObjectAnim)
        .Field("timerCharacter", &TimeReward::timerCharacter)
        .Field("clockFill", &TimeReward::clockFill)
        .Field("characterUnlocked", &TimeReward::characterUnlocked)
        .Field("characterIndex", &TimeReward::characterIndex)
        .Operation("PokupiNagradu", &TimeReward::PokupiNagradu);
}

}  // namespace game

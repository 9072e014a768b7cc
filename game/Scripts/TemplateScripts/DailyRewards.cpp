/*
 * Decides at creation whether a daily reward is due, then shows it and pays it out once taken.
 * OnCreate compares today with the stored quit time, saves the new LevelReward and hands it to
 * ShowDay, which lights the tile and places the gift pictures. The take button leads through
 * Collect or TakeSixthReward to GiveReward, then to RecordQuitTime. Both ways share
 * rewardCompleted, which lets a reward be started once per instance. Pausing and quitting record
 * the time as well, and the next start measures from it.
 */
#include "game/Scripts/TemplateScripts/DailyRewards.h"

#include <algorithm>
#include <charconv>

#include "game/Scripts/Menu/CoinJar.h"
#include "game/Scripts/TemplateScripts/GiftPlasters.h"
#include "game/Scripts/Timer/QuitTime.h"
#include "platform/animation/Animator.h"
#include "platform/clock/DateFormat.h"
#include "platform/clock/LocalClock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"

namespace game {

using owie::Prefs;

namespace {

bool LongMonth(int month) {
    return month == 1 || month == 3 || month == 5 || month == 7 || month == 8 || month == 10 ||
           month == 12;
}

// A month that is in neither list is February.
bool ShortMonth(int month) {
    return month == 4 || month == 6 || month == 9 || month == 11;
}

}  // namespace

DailyRewards::Return DailyRewards::Compare(const owie::DateTime& today,
                                           const owie::DateTime& quit) {
    int eD = today.Day(), eM = today.Month(), eY = today.Year();
    int qD = quit.Day(), qM = quit.Month();
    // Across a change of year, the 31st followed by the 1st counts as the next day.
    if (eY - quit.Year() > 0) return qD == 31 && eD == 1 ? Return::NextDay : Return::Restart;
    // Within one month the difference of days decides: the 10th after the 9th gives 1, so NextDay;
    // after the 7th it gives 3, a gap. A clock set back within the month gives a negative number,
    // which counts as SameDay and so brings no reward.
    if (eM == qM) {
        if (eD - qD > 1) return Return::RestartAfterGap;
        if (eD - qD < 1) return Return::SameDay;
        return Return::NextDay;
    }
    if (eD != 1) return Return::Restart;
    // 30 April followed by 1 May is the next day, while 29 April followed by 1 May restarts. For
    // February the 28th already counts as the last day, in leap years too.
    bool lastDay = LongMonth(qM) ? qD == 31 : ShortMonth(qM) ? qD == 30 : qD >= 28;
    return lastDay ? Return::NextDay : Return::Restart;
}

void DailyRewards::OnCreate() {
    sixDayCount = 1;
    // Without the key the count is 1. A stored value up to 3 goes up by one for this start, so 3
    // becomes 4; from 4 on it stays as stored.
    if (Prefs().HasKey("SixDayCount")) {
        sixDayCount = Prefs().GetInt("SixDayCount");
        if (sixDayCount <= 3) sixDayCount += 1;
    }
    owie::SceneObject* label =
        Below("DailyReward/AnimationHolder/Body/CoinsHolder/AnimationHolder/Text");
    moneyText = label ? label->GetComponent<owie::Text>() : nullptr;
    if (moneyText) moneyText->text = std::to_string(0);
    owie::DateTime today = owie::LocalClock::Now();
    enterDay = std::to_string(today.Day());
    enterMonth = std::to_string(today.Month());
    enterYear = std::to_string(today.Year());
    bool due = false, unreadable = false;
    // Decided under the file's lock, with what any other window saved, and marked as given
    // today before the lock goes: two windows on one file never both give it.
    Prefs().Update([&] {
        LevelReward = Prefs().HasKey("LevelReward") ? Prefs().GetInt("LevelReward") : 0;
        // With no quit time stored there is nothing to measure from: the cycle is set to 0 and no
        // popup shows. Pausing or quitting then stores the time that a later start compares with.
        if (!QuitTime::Stored()) {
            LevelReward = 0;
            Prefs().SetInt("LevelReward", 0);
            return;
        }
        lastPlayDate = Prefs().GetString(QuitTime::kTextKey);
        auto quitUtc = QuitTime::StoredUtc();
        if (!quitUtc) {
            unreadable = true;
            return;
        }
        // Calendar days as the zone of this start counts them.
        quitTime = owie::LocalClock::ToLocal(*quitUtc);
        quitDay = std::to_string(quitTime.Day());
        quitMonth = std::to_string(quitTime.Month());
        quitYear = std::to_string(quitTime.Year());
        const std::string todayKey = owie::Format(today, "yyyy-MM-dd", owie::Culture::Invariant());
        // Leaving here or on SameDay keeps LevelReward as loaded and due false, so the popup stays
        // away.
        if (Prefs().GetString(kGivenOnKey) == todayKey) return;
        Return r = Compare(today, quitTime);
        if (r == Return::SameDay) return;
        // Day 2 moves to 3 and day 5 to 6, but day 6 goes back to 1, as does a restart from
        // whichever day.
        LevelReward = r == Return::NextDay && LevelReward <= 5 ? LevelReward + 1 : 1;
        // A stored day outside the cycle (hand-edited) starts it again.
        if (LevelReward < 1 || LevelReward > 6) LevelReward = 1;
        Prefs().SetInt("LevelReward", LevelReward);
        Prefs().SetString(kGivenOnKey, todayKey);
        due = true;
    });
    // The flag carries the failure out of the update, so the warning is logged after it has ended.
    // LevelReward keeps its stored value in this case.
    if (unreadable) {
        owie::Log::Warning("DailyRewards: the stored quit time \"" + lastPlayDate +
                           "\" cannot be read; no reward is shown");
    }
    if (!due) return;
    Play("DailyReward", "DailyRewardArrival");
    ShowDay(LevelReward);
}

void DailyRewards::ShowDay(int32_t day) {
    SetActiveDay(day);
    Play("Day" + std::to_string(day), "DailyRewardDay");
    ShowGifts(day);
}

// Hands the locked plasters out to the gift days not yet past. With two left, day 1 puts the first
// on day 3 and the second on day 6; on day 4, day 3 is skipped and day 6 gets the first. With none
// left, the tiles keep their pictures.
void DailyRewards::ShowGifts(int32_t day) {
    std::vector<int32_t> left = GiftPlasters::StillLocked(giftSlots);
    size_t next = 0;
    for (int32_t giftDay : kGiftDays) {
        if (giftDay < day || next >= left.size()) continue;
        int32_t slot = left[next++];
        if (giftDay == day) giftOfTheDay_ = slot;
        // A slot's index in giftSlots is also its index in giftPictures, so the two lists must
        // keep the same order. A slot that is not found gives the list's size, and the bounds
        // check below guards the read.
        auto at = static_cast<size_t>(std::find(giftSlots.begin(), giftSlots.end(), slot) -
                                      giftSlots.begin());
        owie::SceneObject* tile = Below("Day" + std::to_string(giftDay) + "/Image/Picture");
        auto* picture = tile ? tile->GetComponent<owie::Image>() : nullptr;
        if (picture && at < giftPictures.size()) picture->sprite = giftPictures[at];
    }
    // Today's plaster is the present the popup holds up too.
    owie::SceneObject* gift = Below("DailyReward/AnimationHolder/Body/Gift");
    auto* big = gift ? gift->GetComponent<owie::Image>() : nullptr;
    if (big && giftOfTheDay_) {
        auto at = static_cast<size_t>(
            std::find(giftSlots.begin(), giftSlots.end(), *giftOfTheDay_) - giftSlots.begin());
        if (at < giftPictures.size()) big->sprite = giftPictures[at];
    }
}

void DailyRewards::GiveReward(int32_t coins) {
    owie::SceneObject* from = Below("DailyReward/AnimationHolder/Body/CoinsHolder");
    // Without the coins holder, the coins start from this component's own object.
    CoinJar::Take(coins, from ? from->Position() : Object().Position());
    if (giftOfTheDay_) {
        GiftPlasters::Unlock(*giftOfTheDay_);
        owie::Log::Info("A gift day's plaster is won: slot " + std::to_string(*giftOfTheDay_));
        // Cleared so that another call cannot unlock the same plaster again.
        giftOfTheDay_.reset();
    }
}

owie::SceneObject* DailyRewards::Below(const std::string& path) const {
    // The popup's card is switched off while hidden, so its insides are looked up from the
    // popup down rather than among the active objects.
    owie::SceneObject* popup = Object().GetWorld().Find("DailyReward");
    if (!popup) return nullptr;
    if (path == "DailyReward") return popup;
    // 12 is the length of "DailyReward/", so the rest is a path from the popup.
    if (path.starts_with("DailyReward/")) return popup->Find(path.substr(12));
    // A depth-first search for the path's first name, beginning with the popup itself; the rest of
    // the path is then followed from the first match. "Day3/Image/Picture" finds "Day3", then
    // "Image/Picture" below it.
    std::vector<owie::SceneObject*> open{popup};
    while (!open.empty()) {
        owie::SceneObject* o = open.back();
        open.pop_back();
        if (o->Name() == path.substr(0, path.find('/')))
            return path.find('/') == std::string::npos ? o
                                                       : o->Find(path.substr(path.find('/') + 1));
        // Pushed last to first, so that the stack yields the children in their own order.
        for (int i = o->ChildCount() - 1; i >= 0; --i) open.push_back(o->Child(i));
    }
    return nullptr;
}

void DailyRewards::Play(const std::string& path, const std::string& state) {
    owie::SceneObject* o = Below(path);
    // A missing object or animator means no animation; callers go on regardless.
    if (auto* anim = o ? o->GetComponent<owie::Animator>() : nullptr) anim->Play(state);
}

void DailyRewards::SetActiveDay(int32_t dayNumber) {
    owie::SceneObject* o = Below("Day" + std::to_string(dayNumber) + "/Image");
    // 255 on the 0..1 scale: pure white, saturated.
    if (auto* image = o ? o->GetComponent<owie::Image>() : nullptr)
        image->color = {255, 255, 255, 1};
}

void DailyRewards::TakeReward() {
    if (rewardCompleted) return;
    // Day 6 is left out because its amount is not counted up. The range check keeps the index
    // inside the seven amounts.
    if (LevelReward != 6 && LevelReward >= 0 && LevelReward <= 6)
        StartRoutine(moneyCounter(DailyRewardAmount[static_cast<size_t>(LevelReward)]));
    rewardCompleted = true;
}

void DailyRewards::Collect() {
    // On day 6 this only sets the flag that TakeSixthReward tests, so TakeSixthReward has to run
    // before it for that day's reward to be given.
    if (LevelReward > 5) {
        rewardCompleted = true;
        return;
    }
    TakeReward();
}

// Day 6 has its own end: the big amount shows at once, the visit counts as today's, and the
// popup goes after a moment. The same take button serves every day, so on other days this
// leaves the press to Collect.
void DailyRewards::TakeSixthReward() {
    if (LevelReward != 6 || rewardCompleted) return;
    rewardCompleted = true;
    if (moneyText) moneyText->text = std::to_string(DailyRewardAmount[6]);
    GiveReward(DailyRewardAmount[6]);
    RecordQuitTime();
    StartRoutine(HideSixthLater());
}

owie::Routine DailyRewards::HideSixthLater() {
    // 0.2 + 0.6 = 0.8 seconds, long enough to read the amount before the popup leaves.
    co_await owie::Wait(kDepartAfterSeconds + 0.6);
    HideAfterSixtDay();
}

void DailyRewards::HideAfterSixtDay() {
    Play("DailyReward", "DailyRewardDeparting");
}

// Counts the popup's number up by a tenth of the amount per step. For 300 that is ten steps of 30,
// 0.07 s apart, about 0.7 s in all; the coins and the plaster are given only after the last step.
owie::Routine DailyRewards::moneyCounter(int32_t kolicina) {
    int current = 0;
    if (moneyText) {
        const std::string& t = moneyText->text;
        // Text that does not start with a number leaves current at 0.
        std::from_chars(t.data(), t.data() + t.size(), current);
    }
    int suma = current + kolicina;
    int korak = kolicina / 10;
    // A step of 0 (an amount below 10) would never arrive.
    while (current != suma && korak != 0 && (korak > 0 ? current < suma : current > suma)) {
        current += korak;
        if (moneyText) moneyText->text = std::to_string(current);
        co_await owie::Wait(kCoinStepSeconds);
    }
    GiveReward(kolicina);
    RecordQuitTime();
    co_await owie::Wait(kDepartAfterSeconds);
    Play("DailyReward", "DailyRewardDeparting");
}

void DailyRewards::RecordQuitTime() {
    // Replaces the stored quit time with the present one, so a start later the same day compares
    // as SameDay.
    timeQuitString = QuitTime::Store(QuitTime::Form::General, owie::Culture::Current());
    Prefs().Save();
}

void DailyRewards::OnPause(bool paused) {
    if (paused) RecordQuitTime();
}

void DailyRewards::OnQuit() {
    RecordQuitTime();
}

void DailyRewards::ResetShared() {
    // The same start values as the initializers in the header; change them together.
    LevelReward = 0;
    DailyRewardAmount = {0, 100, 200, 300, 400, 500, 1000};
}

void DailyRewards::RegisterType(owie::TypeRegistry& registry) {
    registry.Add<DailyRewards>("DailyRewards")
        .Field("rewardCompleted", &DailyRewards::rewardCompleted)
        .Field("giftSlots", &DailyRewards::giftSlots)
        .Field("giftPictures", &DailyRewards::giftPictures)
        .Operation("TakeReward", &DailyRewards::TakeReward)
        .Operation("Collect", &DailyRewards::Collect)
        .Operation("TakeSixthReward", &DailyRewards::TakeSixthReward)
        .Operation("HideAfterSixtDay", &DailyRewards::HideAfterSixtDay)
        .Operation("SetActiveDay", &DailyRewards::SetActiveDay);
}

}  // namespace game

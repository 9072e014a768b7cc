#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock/Culture.h"
#include "platform/clock/DateTime.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace owie {
class TypeRegistry;
}

namespace game {

// The six-day reward cycle of the main menu. Coming back on the next calendar day moves the
// reward on a day (after day 6, back to day 1); a longer gap starts again at day 1; the same
// day shows nothing. The popup "DailyReward" shows the day, and its take button counts the
// day's coins up on the popup, sends them flying into the menu's coin jar and sends the popup
// away. The gift days (3 and 6) each also give the next plaster still locked in the plaster
// picker: its picture shows on the gift tile, and taking the reward unlocks it.
class DailyRewards : public owie::Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(owie::TypeRegistry& registry);

    static inline std::array<int32_t, 7> DailyRewardAmount = {0, 100, 200, 300, 400, 500, 1000};
    int32_t OneDayTime = 86400;
    static inline int32_t LevelReward = 0;
    bool rewardCompleted = false;
    std::vector<int32_t> availableSixthReward;
    int32_t sixDayCount = 0;
    int32_t typeOfSixReward = 0;
    owie::Ref<owie::Text> moneyText;
    const owie::Culture* format = &owie::Culture::Invariant();
    owie::DateTime quitTime;
    std::string lastPlayDate;
    std::string timeQuitString;
    std::string enterDay, enterMonth, enterYear;
    std::string quitDay, quitMonth, quitYear;
    // The picker's locked plasters, in the order the gift days give them: their unlockables
    // slots and the pictures their gift tiles show.
    std::vector<int32_t> giftSlots;
    std::vector<owie::Sprite> giftPictures;
    static constexpr std::array<int32_t, 2> kGiftDays = {3, 6};

    void OnCreate() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

    void TakeReward();
    void Collect();
    void TakeSixthReward();
    void HideAfterSixtDay();
    void SetActiveDay(int32_t dayNumber);
    owie::Routine moneyCounter(int32_t kolicina);

    enum class Return { SameDay, NextDay, Restart, RestartAfterGap };
    // What a start today means after a last visit on the quit date: only the day, month and
    // year are compared.
    static Return Compare(const owie::DateTime& today, const owie::DateTime& quit);

    // The slot the day's reward gives, if it is a gift day with a plaster left to win.
    std::optional<int32_t> GiftOfTheDay() const { return giftOfTheDay_; }

    // The local date ("2026-03-15") a reward was last given on, so that a second window on the
    // same file, or a start after a crash, does not give the day's reward again.
    static constexpr const char* kGivenOnKey = "LevelRewardDate";
    static constexpr double kCoinStepSeconds = 0.07;
    static constexpr double kDepartAfterSeconds = 0.2;
    static void ResetShared();

private:
    void RecordQuitTime();
    // The day's tile lit, and the gifts on theirs.
    void ShowDay(int32_t day);
    void Play(const std::string& path, const std::string& state);
    // "DailyReward", a path below it, or a name found in it followed by a path.
    owie::SceneObject* Below(const std::string& path) const;
    owie::Routine HideSixthLater();
    // The plasters still to win go, in order, onto the gift tiles from today on.
    void ShowGifts(int32_t day);
    // What taking the day's reward gives: its coins into the jar and its plaster, if any.
    void GiveReward(int32_t coins);
    std::optional<int32_t> giftOfTheDay_;
};

}  // namespace game

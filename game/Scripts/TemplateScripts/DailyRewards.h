#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock/Culture.h"
#include "platform/clock/DateTime.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace game {

// The six-day reward cycle of the main menu. Coming back on the next calendar day moves the
// reward on a day (after day 6, back to day 1); a longer gap starts again at day 1; the same
// day shows nothing. The popup "DailyReward" shows the day, and its take button counts the
// day's coins up on the popup and sends it away.
class DailyRewards : public owie::Component {
public:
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

    // The local date ("2026-03-15") a reward was last given on, so that a second window on the
    // same file, or a start after a crash, does not give the day's reward again.
    static constexpr const char* kGivenOnKey = "LevelRewardDate";
    static constexpr double kCoinStepSeconds = 0.07;
    static constexpr double kDepartAfterSeconds = 0.2;
    static void ResetShared();

private:
    void RecordQuitTime();
    void Play(const std::string& path, const std::string& state);
    // "DailyReward", a path below it, or a name found in it followed by a path.
    owie::SceneObject* Below(const std::string& path) const;
    owie::Routine HideSixthLater();
};

}  // namespace game

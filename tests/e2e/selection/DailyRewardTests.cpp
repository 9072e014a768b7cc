#include <gtest/gtest.h>

#include <string>

#include "game/Scripts/TemplateScripts/DailyRewards.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/e2e/selection/SelectionSession.h"

namespace game {
namespace {

class DailyRewardTest : public test::SelectionSession {
protected:
    const std::string popup = "Canvas/DailyRewardHolder/DailyReward/AnimationHolder";
    std::string Coins() {
        return Find(popup + "/Body/CoinsHolder/AnimationHolder/Text")
            ->GetComponent<owie::Text>()
            ->text;
    }
    bool Shown() { return Find(popup) != nullptr; }
};

TEST_F(DailyRewardTest, NextDayReturnsStepTheRewardFromDayOneToSixAndRoundAgain) {
    owie::LogCapture log;
    Start("2026-03-27T17:00:00");
    ASSERT_TRUE(RunUntilScene("MainScene"));
    Seconds(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(owie::Prefs().GetInt("LevelReward", -1), 0);
    Quit();
    // Over a month end: 28 March to 4 April.
    const char* days[] = {"2026-03-28", "2026-03-29", "2026-03-30", "2026-03-31",
                          "2026-04-01", "2026-04-02", "2026-04-03"};
    const int expected[] = {1, 2, 3, 4, 5, 6, 1};
    for (int i = 0; i < 7; ++i) {
        int day = expected[i];
        Start(std::string(days[i]) + "T08:00:00");
        ASSERT_TRUE(RunUntilScene("MainScene"));
        Seconds(1);
        ASSERT_TRUE(Shown()) << days[i];
        EXPECT_EQ(DailyRewards::LevelReward, day) << days[i];
        EXPECT_EQ(owie::Prefs().GetInt("LevelReward"), day);
        std::string marker = popup + "/Body/Day" + std::to_string(day) + "/Image";
        EXPECT_FLOAT_EQ(Find(marker)->GetComponent<owie::Image>()->color.r, 255);
        Tap(popup + "/Body/TakeButton", 0.05);
        // The coins count up in ten steps of 0.07 s; day 6 shows its thousand at once.
        Seconds(0.35);
        if (day < 6) {
            EXPECT_NE(Coins(), std::to_string(DailyRewards::DailyRewardAmount[static_cast<size_t>(day)]));
        }
        Seconds(1.5);
        EXPECT_FALSE(Shown()) << days[i];
        Quit();
        owie::Prefs().Open(prefs.string(), nullptr);
    }
    EXPECT_EQ(log.Count(owie::LogLevel::Warning), 0) << log.Dump();
}

TEST_F(DailyRewardTest, DayThreeCountsToThreeHundredInTenStepsThenTodayIsStored) {
    Stored(R"({"VremeQuit": {"type": "string", "value": "03/14/2026 20:00:00"},
               "LevelReward": {"type": "int", "value": 2}})");
    Start("2026-03-15T08:00:00");
    ASSERT_TRUE(RunUntilScene("MainScene"));
    Seconds(1);
    ASSERT_EQ(DailyRewards::LevelReward, 3);
    EXPECT_EQ(Coins(), "0");
    auto* rewards = Find("Canvas/DailyRewardHolder/Rewards")->GetComponent<DailyRewards>();
    rewards->Collect();
    std::vector<std::string> seen{Coins()};
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        if (Coins() != seen.back()) seen.push_back(Coins());
    }
    std::vector<std::string> steps;
    for (int c = 30; c <= 300; c += 30) steps.push_back(std::to_string(c));
    EXPECT_EQ(seen, steps);
    // A second take does nothing, and the visit now counts as today's.
    rewards->TakeReward();
    Seconds(0.5);
    EXPECT_EQ(Coins(), "300");
    EXPECT_EQ(owie::Prefs().GetString("VremeQuit").substr(0, 10), "03/15/2026");
    Quit();
    Start("2026-03-15T18:00:00");
    ASSERT_TRUE(RunUntilScene("MainScene"));
    Seconds(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(owie::Prefs().GetInt("LevelReward"), 3);
}

TEST_F(DailyRewardTest, AfterDaySixTheMenuComingBackTheSameDayShowsNothing) {
    Stored(R"({"VremeQuit": {"type": "string", "value": "03/14/2026 20:00:00"},
               "LevelReward": {"type": "int", "value": 5}})");
    Start("2026-03-15T08:00:00");
    ASSERT_TRUE(RunUntilScene("MainScene"));
    Seconds(1);
    ASSERT_EQ(DailyRewards::LevelReward, 6);
    Tap(popup + "/Body/TakeButton", 0.1);
    EXPECT_EQ(Coins(), "1000");
    Seconds(1.5);
    EXPECT_FALSE(Shown());
    Tap("Canvas/PlayButton");
    ASSERT_EQ(Scene(), "CharacterSelect");
    Seconds(0.5);
    Tap("Canvas/HomeButton");
    ASSERT_TRUE(RunUntilScene("MainScene"));
    Seconds(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(owie::Prefs().GetInt("LevelReward"), 6);
}

}  // namespace
}  // namespace game

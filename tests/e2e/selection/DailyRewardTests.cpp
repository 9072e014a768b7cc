/*
 * Plays the menu's daily reward through whole game sessions and checks the popup, the coins, the
 * gifts and the stored progress. Each test starts the game at a chosen local time, waits for the
 * main scene and gives the popup a second before looking for it by scene path. What links one
 * start to the next is the preference file: a test either seeds it before starting or builds on
 * what the previous Quit left there. The dated steps therefore have to run in order.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/Level/PopupItem.h"
#include "game/Scripts/Menu/CoinJar.h"
#include "game/Scripts/Menu/MenuManager.h"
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
    // Call this only while the popup can be found, since the result of Find is used without a null
    // check.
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
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(owie::Prefs().GetInt("LevelReward", -1), 0);
    Quit();
    // Over a month end: 28 March to 4 April.
    const char* days[] = {"2026-03-28", "2026-03-29", "2026-03-30", "2026-03-31",
                          "2026-04-01", "2026-04-02", "2026-04-03"};
    const int expected[] = {1, 2, 3, 4, 5, 6, 1};
    // Each pass relies on the quit of the pass before, one calendar day earlier. After day 6 the
    // expected level goes back to 1, not to 0 or 7.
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
        // 0.35 s covers about five of the ten steps, so the text should still be short of the full
        // amount. Day 6 is left out because it has no count to catch half way.
        if (day < 6) {
            EXPECT_NE(Coins(), std::to_string(DailyRewards::DailyRewardAmount[static_cast<size_t>(day)]));
        }
        Seconds(1.5);
        EXPECT_FALSE(Shown()) << days[i];
        Quit();
        // Opening the file again makes the next day start from what Quit wrote to disk, not from
        // values still in memory.
        owie::Prefs().Open(prefs.string(), nullptr);
    }
    // The capture began before the first start, so this covers all eight sessions.
    EXPECT_EQ(log.Count(owie::LogLevel::Warning), 0) << log.Dump();
}

TEST_F(DailyRewardTest, DayThreeCountsToThreeHundredInTenStepsThenTodayIsStored) {
    // Only twelve hours pass between this quit and the start, but the date changes, and that is
    // enough to move the level from 2 to 3.
    Stored(R"({"VremeQuit": {"type": "string", "value": "03/14/2026 20:00:00"},
               "LevelReward": {"type": "int", "value": 2}})");
    Start("2026-03-15T08:00:00");
    ASSERT_TRUE(RunUntilScene("MainScene"));
    Seconds(1);
    ASSERT_EQ(DailyRewards::LevelReward, 3);
    EXPECT_EQ(Coins(), "0");
    auto* rewards = Find("Canvas/DailyRewardHolder/Rewards")->GetComponent<DailyRewards>();
    rewards->Collect();
    // The first sample is taken before any frame runs and must already read 30: Collect makes the
    // first step itself.
    std::vector<std::string> seen{Coins()};
    // Steps 0.07 s apart are longer than a frame, so sampling every frame and keeping only changes
    // misses none of them.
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
    // Read before Quit, so the date cannot come from the exit. The first ten characters leave out
    // the time of day.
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
    // Going to the patients and back loads the menu again within one session, so the date stored
    // by the take has to hold the popup back without any restart. The level must also stay at 6
    // and not wrap to 1.
    Tap("Canvas/PlayButton");
    ASSERT_EQ(Scene(), "CharacterSelect");
    Seconds(0.5);
    Tap("Canvas/HomeButton");
    ASSERT_TRUE(RunUntilScene("MainScene"));
    Seconds(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(owie::Prefs().GetInt("LevelReward"), 6);
}

// The gift days give the picker's two locked plasters: day 3 the first, day 6 the second, each
// shown on its gift tile and kept from the take on, through a restart and into the treatment.
// Every day's coins fly into the menu's jar, which keeps the count.
TEST_F(DailyRewardTest, GiftDaysThreeAndSixUnlockThePlastersAndTheCoinsFillTheJar) {
    Stored(R"({"VremeQuit": {"type": "string", "value": "03/14/2026 20:00:00"},
               "LevelReward": {"type": "int", "value": 2}})");
    auto picture = [this](const std::string& path) {
        return Find(popup + "/Body/" + path)->GetComponent<owie::Image>()->sprite.name;
    };
    auto jar = [this] { return Find("Canvas/CoinJar/Label/Count")->GetComponent<owie::Text>()->text; };
    struct Day {
        const char* date;
        int day;
        const char* stored;
        int coins;
    };
    // The coins are running totals: 300, then 400, 500 and 1000 more give 700, 1200 and 2200. In
    // the stored list the fifth entry turns to 1 on day 3 and the sixth on day 6, and both stay
    // set.
    for (Day d : {Day{"2026-03-15", 3, "0,0,0,0,1,0", 300}, Day{"2026-03-16", 4, "0,0,0,0,1,0", 700},
                  Day{"2026-03-17", 5, "0,0,0,0,1,0", 1200}, Day{"2026-03-18", 6, "0,0,0,0,1,1", 2200}}) {
        SCOPED_TRACE(d.date);
        Start(std::string(d.date) + "T08:00:00");
        ASSERT_TRUE(RunUntilScene("MainScene"));
        Seconds(1);
        ASSERT_EQ(DailyRewards::LevelReward, d.day);
        if (d.day == 3) {
            EXPECT_EQ(picture("Day3/Image/Picture"), "GiftPlaster4");
            EXPECT_EQ(picture("Day6/Image/Picture"), "GiftPlaster5") << "the next gift waits on day 6";
            EXPECT_EQ(picture("Gift"), "GiftPlaster4") << "today's present";
        }
        if (d.day == 6) {
            EXPECT_EQ(picture("Day6/Image/Picture"), "GiftPlaster5");
        }
        Tap(popup + "/Body/TakeButton", 0.05);
        // The jar's text trails the reward while coins are in the air, so the wait must outlast
        // the flight before the two counts are compared.
        Seconds(2.5);
        EXPECT_EQ(owie::Prefs().GetString("Unlockables"), d.stored);
        EXPECT_EQ(owie::Prefs().GetInt("Coins"), d.coins);
        EXPECT_EQ(jar(), std::to_string(d.coins)) << "every coin has landed";
        Quit();
    }
    Start("2026-03-18T18:00:00");
    ASSERT_TRUE(RunUntilScene("MainScene"));
    Seconds(1);
    EXPECT_FALSE(Shown());
    // After a restart with no new reward, these values can only come from the stored list.
    EXPECT_EQ(GlobalVariables::unlockables, (std::vector<int32_t>{0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(jar(), "2200");
    Tap("Canvas/PlayButton");
    ASSERT_TRUE(RunUntilScene("CharacterSelect"));
    Seconds(1.2);
    Tap("Canvas/Patients/Content/Character0");
    ASSERT_TRUE(RunUntilScene("Level"));
    // The picker as the plaster tool opens it.
    owie::SceneObject* picker = Find("Canvas/PopUps")->FindChild("PlastersPopup");
    ASSERT_TRUE(picker);
    Find("Canvas")->GetComponent<MenuManager>()->ShowPopUpMenu(picker);
    Frames(2);
    for (const char* plaster : {"Plaster4", "Plaster5"}) {
        owie::SceneObject* choice = Find(plaster);
        ASSERT_TRUE(choice) << plaster;
        // The lock shows in two places, the item's flag and the video overlay drawn on it, and
        // both must be off.
        EXPECT_FALSE(choice->GetComponent<PopupItem>()->locked) << plaster;
        EXPECT_FALSE(choice->FindChild("PlasterBGWatchVideo")->GetComponent<owie::Image>()->Enabled());
    }
}

// Coins of a reward come one after another: the jar shows them landing, not all at once.
TEST_F(DailyRewardTest, TheCoinsFlyIntoTheJarOneAfterAnother) {
    // With no stored level the cycle begins at day 1, whose 100 coins take the jar from 50 to 150.
    Stored(R"({"VremeQuit": {"type": "string", "value": "03/14/2026 20:00:00"},
               "Coins": {"type": "int", "value": 50}})");
    Start("2026-03-15T08:00:00");
    ASSERT_TRUE(RunUntilScene("MainScene"));
    Seconds(1);
    ASSERT_EQ(DailyRewards::LevelReward, 1);
    auto* jar = Find("Canvas/CoinJar")->GetComponent<CoinJar>();
    EXPECT_EQ(jar->Shown(), 50) << "the coins of earlier days";
    Tap(popup + "/Body/TakeButton", 0.05);
    // This sample, taken before the first coin lands, is the extra one in the size check below.
    std::vector<int> seen{jar->Shown()};
    int flying = 0;
    for (int f = 0; f < 150; ++f) {
        Frames(1);
        // Two coins landing in the same frame would leave one entry too few, so the exact size
        // also proves that they land apart.
        if (jar->Shown() != seen.back()) seen.push_back(jar->Shown());
        // The peak is kept because the air is empty again by the end; one child of the holder is
        // not counted as a coin.
        flying = std::max(flying, Find("Canvas/CoinFlight")->ChildCount() - 1);
    }
    EXPECT_EQ(seen.back(), 150);
    EXPECT_EQ(seen.size(), 1u + CoinJar::kFlyingCoins) << "one step per coin";
    EXPECT_GE(flying, 3) << "several coins in the air at once";
    EXPECT_EQ(owie::Prefs().GetInt("Coins"), 150);
}

}  // namespace
}  // namespace game

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Scripts/AdsManager/AdsManager.h"
#include "tests/support/ScriptedAds.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace game {
namespace {

namespace ads = owie::ads;

class AdsManagerTest : public test::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        auto owned = std::make_unique<ads::ScriptedAds>();
        sdk = owned.get();
        ads::AdsSdk::Install(std::move(owned));
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        ads::AdsSdk::Install(nullptr);
    }
    // A scene whose only object holds the manager; the SDK's plan must be set before.
    AdsManager* Start(int showAds = 1) {
        // The manager outlives scene loads; each case starts with a new one.
        if (AdsManager* old = AdsManager::Instance()) world.DestroyImmediate(&old->Object());
        AdsManager::ResetShared();
        Scenes({{"Ads", R"({"objects": [{"name": "Holder", "components": [
                 {"type": "AdsManager", "interstitialAdUnitId": "unit-1", "showAds": )" +
                            std::to_string(showAds) + "}]}]}"}});
        Frames(1);
        return AdsManager::Instance();
    }

    ads::ScriptedAds* sdk = nullptr;
};

TEST_F(AdsManagerTest, SurvivesUnderItsOwnNameAndLoadsOnCreation) {
    AdsManager* m = Start();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Object().Name(), "AdsManager");
    EXPECT_TRUE(world.IsPersistent(&m->Object()));
    EXPECT_EQ(sdk->loadedUnits, std::vector<std::string>{"unit-1"});
    Frames(1);
    EXPECT_TRUE(m->loadedInterstitial);
}

TEST_F(AdsManagerTest, EveryOtherCountedShowShowsAnAd) {
    struct Case {
        int start;
        std::vector<int> counters;
        std::vector<int> shows;
    };
    for (const Case& c :
         {Case{1, {2, 1, 2, 1}, {0, 1, 1, 2}}, Case{5, {1, 2, 1, 2}, {1, 1, 2, 2}}}) {
        SCOPED_TRACE(c.start);
        sdk->shows = 0;
        AdsManager* m = Start(c.start);
        Frames(1);
        for (size_t i = 0; i < c.counters.size(); ++i) {
            m->ShowInterstitialCount();
            EXPECT_EQ(m->showAds, c.counters[i]) << "call " << i + 1;
            EXPECT_EQ(sdk->shows, c.shows[i]) << "call " << i + 1;
            // A shown ad is closed so the next one can show.
            sdk->CloseShowing();
            Frames(2);
        }
    }
}

// What each way an ad ends does to the manager: a close or a click loads a new ad (the old
// one destroyed first), a failure to open keeps the same ad and loads nothing.
TEST_F(AdsManagerTest, CloseAndClickReloadAFailureToOpenKeepsTheAd) {
    struct Case {
        const char* name;
        bool failToOpen;
        bool click;
        const char* line;
        bool reloads;
    };
    for (Case c :
         {Case{"close", false, false, "Interstitial ad full screen content closed.", true},
          Case{"click", false, true, "Interstitial ad was clicked.", true},
          Case{"fail", true, false,
               "Interstitial ad failed to open full screen content with error : busy", false}}) {
        SCOPED_TRACE(c.name);
        sdk->loadedUnits.clear();
        sdk->destroys = 0;
        AdsManager* m = Start();
        Frames(1);
        auto first = m->loadedInterstitial;
        ASSERT_TRUE(first);
        owie::LogCapture log;
        if (c.failToOpen) sdk->failNextShow = "busy";
        m->ShowInterstitial();
        // Events come in the frame, never from inside the call.
        EXPECT_EQ(log.Lines().size(), 0u);
        Frames(1);
        if (c.click)
            sdk->ClickShowing();
        else
            sdk->CloseShowing();
        Frames(1);
        EXPECT_TRUE(log.Contains(c.line)) << log.Dump();
        EXPECT_EQ(sdk->loadedUnits.size(), c.reloads ? 2u : 1u);
        EXPECT_EQ(sdk->destroys, c.reloads ? 1 : 0);
        EXPECT_EQ(first->IsDestroyed(), c.reloads);
        Frames(1);
        ASSERT_TRUE(m->loadedInterstitial);
        EXPECT_EQ(m->loadedInterstitial == first, !c.reloads);
        EXPECT_EQ(log.Count(owie::LogLevel::Error), c.failToOpen ? 1 : 0);
    }
}

TEST_F(AdsManagerTest, OpeningLogsImpressionAndPayment) {
    AdsManager* m = Start();
    Frames(1);
    owie::LogCapture log;
    m->ShowInterstitial();
    Frames(1);
    EXPECT_TRUE(log.Contains("Interstitial ad full screen content opened."));
    EXPECT_TRUE(log.Contains("Interstitial ad recorded an impression."));
    EXPECT_TRUE(log.Contains("Interstitial ad paid 1200 USD."));
}

// A failed load is silent and final; a late load leaves nothing to show until it lands. In
// both cases a show only says so and the game goes on.
TEST_F(AdsManagerTest, NothingToShowWhileNoAdHasLoaded) {
    sdk->nextLoads = {{false, 0, "No fill"}, {true, 2.0, ""}};
    AdsManager* m = Start();
    owie::LogCapture log;
    Seconds(1);
    EXPECT_FALSE(m->loadedInterstitial);
    EXPECT_EQ(log.Lines().size(), 0u) << "a failed load says nothing";
    m->ShowInterstitial();
    EXPECT_TRUE(log.Contains("No interstitial ad is loaded; going on without one"));
    EXPECT_EQ(sdk->shows, 0);
    EXPECT_EQ(sdk->loadedUnits.size(), 1u) << "no retry";

    m->LoadInterstitialAd();
    Seconds(1.5);
    EXPECT_FALSE(m->loadedInterstitial) << "still on its way";
    Seconds(0.6);
    EXPECT_TRUE(m->loadedInterstitial);
}

TEST_F(AdsManagerTest, OneBannerLoadedOnEachCall) {
    AdsManager* m = Start();
    owie::LogCapture log;
    m->ShowBannerAd();
    EXPECT_TRUE(log.Contains("No banner to show: LoadBannerAd makes it"));
    m->LoadBannerAd();
    m->LoadBannerAd();
    EXPECT_EQ(sdk->bannersCreated, 1);
    EXPECT_EQ(sdk->bannerLoads, 2);
    m->ShowBannerAd();
    EXPECT_TRUE(sdk->bannerShown);
    m->HideBannerAd();
    EXPECT_FALSE(sdk->bannerShown);
}

TEST_F(AdsManagerTest, InstanceIsNoneWithoutAManager) {
    Scenes({{"Empty", R"({"objects": [{"name": "Nothing"}]})"}});
    EXPECT_EQ(AdsManager::Instance(), nullptr);
}

}  // namespace
}  // namespace game

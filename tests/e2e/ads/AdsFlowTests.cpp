#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/Scripts/AdsManager/AdsManager.h"
#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "game/Scripts/ScrollRect/ScrollRectSnapController.h"
#include "platform/ads/HouseAds.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/ui/ParentalGate.h"
#include "platform/ui/RectTransform.h"
#include "tests/e2e/ads/RealGame.h"

namespace game {
namespace {

class AdsFlowTest : public test::RealGameTest {
protected:
    // The house ads, by default without their pacing, so that every way to a card can be
    // tried; `gentle` keeps the shipped pacing (a few minutes between cards, none before the
    // first treatment).
    void UseHouseAds(double fillRate, double closeAfterSeconds = 0, bool gentle = false) {
        owie::ads::HouseAds::Config config;
        config.fillRate = fillRate;
        config.closeAfterSeconds = closeAfterSeconds;
        config.loadSeconds = 0.5;
        config.clickUrl = "market://details?id=com.example.owieclinic";
        if (!gentle) {
            config.minSecondsBetween = 0;
            config.firstAfterScene.clear();
        }
        owie::ads::AdsSdk::Install(std::make_unique<owie::ads::HouseAds>(config));
    }
    // The picture the card on screen shows.
    std::string CardPicture() {
        owie::SceneObject* pictures = Find("HouseAdCard/Card/Pictures");
        for (int i = 0; pictures && i < pictures->ChildCount(); ++i) {
            if (pictures->Child(i)->ActiveSelf()) return pictures->Child(i)->Name();
        }
        return "";
    }
    void LeaveBy(const std::string& button, const std::string& scene) {
        Tap("Canvas/Buttons/" + button, 8);
        bool card = CardUp();
        WaitFor(scene);
        cardsSeen += card;
        if (CardUp()) Tap("HouseAdCard/Card/CloseButton");
        Frames(60);
    }
    int cardsSeen = 0;
    // A finger down on one object, moved in small steps onto another, and lifted there.
    void Drag(const std::string& from, const std::string& to) {
        owie::Vec2 a = ScreenOf(from), b = ScreenOf(to);
        double t = owie::Time::GameTime();
        player->Script().Add({t, "press", a, true, true});
        for (int i = 1; i <= 30; ++i)
            player->Script().Add({t + 0.1 + i / 60.0, "move", a + (b - a) * (static_cast<float>(i) / 30.0f), true, true});
        player->Script().Add({t + 1.0, "release", b, true, true});
        Frames(66);
    }
    void TearDown() override {
        RealGameTest::TearDown();
        owie::ads::AdsSdk::Install(nullptr);
    }
    bool CardUp() { return Find("HouseAdCard") != nullptr; }
    // Waits up to `seconds` for the scene, a frame at a time.
    void WaitFor(const std::string& scene, double seconds = 4) {
        for (int i = 0; i < seconds * 60 && Scene() != scene; ++i) Frames(1);
        ASSERT_EQ(Scene(), scene);
    }
    // The patient the carousel shows in the middle; the first one is never locked.
    void TapThePatientInTheMiddle() {
        Frames(70);
        auto* carousel = player->GetWorld().FindObjectOfType<ScrollRectSnapController>();
        ASSERT_TRUE(carousel);
        Tap("Canvas/Patients/Content/Character" + std::to_string(carousel->currentCharacter));
    }
    void PlayToATreatment() {
        Tap("Canvas/PlayButton");
        WaitFor("CharacterSelect");
        TapThePatientInTheMiddle();
        WaitFor("Level");
        // The loading screen leaves in the treatment's first second.
        Frames(70);
    }
};

// The flow of the menus with the ads the game ships: Play, a patient, Home with an ad closed
// by its button, Next-patient with one, and the back key from the patients. With no ad to
// show, the same presses go on at once.
TEST_F(AdsFlowTest, EveryWayOutOfATreatmentShowsACardWhenOneIsLoaded) {
    for (double fill : {1.0, 0.0}) {
        SCOPED_TRACE(fill);
        UseHouseAds(fill);
        StartGame();
        owie::LogCapture log;
        PlayToATreatment();
        EXPECT_FALSE(CardUp()) << "no ad on the way in";

        Tap("Canvas/Buttons/HomeButton", 8);
        EXPECT_EQ(CardUp(), fill > 0);
        WaitFor("MainScene");
        EXPECT_EQ(CardUp(), fill > 0) << "the card stays over the change until closed";
        if (fill > 0) {
            Tap("HouseAdCard/Card/CloseButton");
            EXPECT_FALSE(CardUp());
            EXPECT_TRUE(log.Contains("Interstitial ad full screen content closed."));
        }
        EXPECT_EQ(log.Contains("No interstitial ad is loaded; going on without one"), fill == 0);
        Frames(60);

        PlayToATreatment();
        Tap("Canvas/Buttons/NextPatientButton", 8);
        EXPECT_EQ(CardUp(), fill > 0);
        WaitFor("CharacterSelect");
        if (fill > 0) Tap("HouseAdCard/Card/CloseButton");
        EXPECT_FALSE(CardUp());
        Frames(60);

        Back();
        EXPECT_EQ(CardUp(), fill > 0);
        Frames(1);
        EXPECT_EQ(Scene(), "MainScene");
        EXPECT_FALSE(GlobalVariables::playLoadingDepart);
        if (fill > 0) Tap("HouseAdCard/Card/CloseButton");
        EXPECT_FALSE(CardUp());
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(log.Count(owie::LogLevel::Warning) + log.Count(owie::LogLevel::Error), 0)
            << log.Dump();
        player->Finish(nullptr);
        player.reset();
    }
}

// The shipped pacing: nothing before the first treatment, then one card, and none again until
// three minutes after it closed; the ways out go on at once all the same.
TEST_F(AdsFlowTest, CardsComeNoOftenerThanEveryThreeMinutesAndNotBeforeTheFirstTreatment) {
    UseHouseAds(1, 0, true);
    StartGame();
    owie::LogCapture log;
    Tap("Canvas/PlayButton");
    WaitFor("CharacterSelect");
    Frames(60);
    Back();
    Frames(2);
    EXPECT_EQ(Scene(), "MainScene");
    EXPECT_FALSE(CardUp()) << "no card before the first treatment";
    EXPECT_TRUE(log.Contains("No house card now: no card before the first treatment"));
    Frames(60);

    PlayToATreatment();
    LeaveBy("HomeButton", "MainScene");
    EXPECT_EQ(cardsSeen, 1);
    PlayToATreatment();
    LeaveBy("HomeButton", "MainScene");
    EXPECT_EQ(cardsSeen, 1) << "two Home presses within three minutes show one card";
    EXPECT_TRUE(log.Contains("No house card now: the last card closed a short while ago"));

    Frames(180 * 60);
    PlayToATreatment();
    LeaveBy("NextPatientButton", "CharacterSelect");
    EXPECT_EQ(cardsSeen, 2) << "three minutes later a card may come again";
    EXPECT_EQ(log.Count(owie::LogLevel::Warning) + log.Count(owie::LogLevel::Error), 0)
        << log.Dump();
}

// The grown-ups' switch: with the cards off there is never a card, and the way out goes on.
TEST_F(AdsFlowTest, CardsSwitchedOffNeverShowAndTheWayOutGoesOn) {
    UseHouseAds(1);
    StartGame();
    owie::ads::HouseAds::SetCardsOn(false);
    for (const char* way : {"HomeButton", "NextPatientButton"}) {
        SCOPED_TRACE(way);
        PlayToATreatment();
        double pressed = owie::Time::GameTime();
        Tap(std::string("Canvas/Buttons/") + way, 8);
        EXPECT_FALSE(CardUp());
        WaitFor(way == std::string("HomeButton") ? "MainScene" : "CharacterSelect");
        EXPECT_LT(owie::Time::GameTime() - pressed, 2.5) << "the loading screen's 2 s, no more";
        EXPECT_FALSE(CardUp());
        if (Scene() == "CharacterSelect") {
            Back();
            Frames(2);
        }
        Frames(60);
    }
    owie::ads::HouseAds::SetCardsOn(true);
    PlayToATreatment();
    Tap("Canvas/Buttons/HomeButton", 8);
    EXPECT_TRUE(CardUp()) << "switched on again, the cards come back";
}

// Home with the patient treated in part: the child is in the middle of things, so no card;
// Home with nothing under way shows one.
TEST_F(AdsFlowTest, HomeInTheMiddleOfATreatmentShowsNoCard) {
    UseHouseAds(1);
    StartGame();
    owie::LogCapture log;
    PlayToATreatment();
    Drag("Canvas/Stage/FrontTools/PowderTool", "Canvas/Stage/Hand/Front/Rash");
    auto* drag = Find("Canvas/Stage/FrontTools/PowderTool")->GetComponent<ItemDragScript>();
    ASSERT_FALSE(drag->Enabled()) << "the powder works and the tray waits";
    Frames(6 * 60);
    ASSERT_TRUE(drag->Enabled()) << "the powder has done its spot";
    Tap("Canvas/Buttons/HomeButton", 8);
    EXPECT_FALSE(CardUp());
    EXPECT_TRUE(log.Contains("Left in the middle of a task: no ad"));
    WaitFor("MainScene");
    EXPECT_FALSE(CardUp());
    Frames(60);
    PlayToATreatment();
    Tap("Canvas/Buttons/HomeButton", 8);
    EXPECT_TRUE(CardUp()) << "nothing under way: the card comes";
}

// Each card starts with the next of the three pictures and turns through them while it is up.
TEST_F(AdsFlowTest, TheCardsTakeTurnsWithTheThreePictures) {
    UseHouseAds(1);
    StartGame();
    std::vector<std::string> first;
    for (int i = 0; i < 3; ++i) {
        Frames(40);
        AdsManager::Instance()->ShowInterstitial();
        Frames(1);
        ASSERT_TRUE(CardUp());
        first.push_back(CardPicture());
        Tap("HouseAdCard/Card/CloseButton");
    }
    EXPECT_EQ(first, (std::vector<std::string>{"WashHands", "BrushTeeth", "KneePlaster"}));
    Frames(40);
    AdsManager::Instance()->ShowInterstitial();
    std::set<std::string> seen;
    for (int i = 0; i < 13 * 60; ++i) {
        Frames(1);
        seen.insert(CardPicture());
    }
    EXPECT_EQ(seen.size(), 3u) << "one card up for 13 s shows every picture";
}

TEST_F(AdsFlowTest, TheCloseButtonIsBigOnAPhone) {
    UseHouseAds(1);
    StartGame();
    AdsManager::Instance()->ShowInterstitial();
    Frames(2);
    ASSERT_TRUE(CardUp());
    auto* rect = Find("HouseAdCard/Card/CloseButton")->GetComponent<owie::RectTransform>();
    owie::Vec3 a =
        owie::Camera::Main()->WorldToScreenPoint(Find("HouseAdCard/Card/CloseButton")
                                                     ->LocalToWorld()
                                                     .Apply({rect->LocalRect().min.x, 0, 0}));
    owie::Vec3 b =
        owie::Camera::Main()->WorldToScreenPoint(Find("HouseAdCard/Card/CloseButton")
                                                     ->LocalToWorld()
                                                     .Apply({rect->LocalRect().max.x, 0, 0}));
    double cm = (b.x - a.x) / owie::Screen::Dpi() * 2.54;
    EXPECT_GE(cm, 1.1);
}

// However long the settings make the close button wait, it works after 3 s at the latest.
TEST_F(AdsFlowTest, TheCloseButtonWorksAfterThreeSecondsAtTheLatest) {
    UseHouseAds(1, 10);
    StartGame();
    AdsManager::Instance()->ShowInterstitial();
    Frames(1);
    Tap("HouseAdCard/Card/CloseButton", 60);
    EXPECT_TRUE(CardUp()) << "still waiting at 1 s";
    Frames(120);
    Tap("HouseAdCard/Card/CloseButton");
    EXPECT_FALSE(CardUp());
}

// A tap on the card is a click only once a grown-up has passed the gate; the card stays until
// closed, and a fresh ad is loaded for next time.
TEST_F(AdsFlowTest, ACardLeadsToTheStoreOnlyThroughTheGate) {
    UseHouseAds(1);
    StartGame();
    owie::LogCapture log;
    AdsManager::Instance()->ShowInterstitial();
    Frames(1);
    for (bool rightly : {false, true}) {
        SCOPED_TRACE(rightly);
        owie::ParentalGate::Reset();
        Tap("HouseAdCard/Card/Pictures");
        ASSERT_TRUE(owie::ParentalGate::IsOpen());
        AnswerGate(rightly);
        Frames(2);
        EXPECT_FALSE(owie::ParentalGate::IsOpen());
        EXPECT_EQ(log.Contains("Interstitial ad was clicked."), rightly);
        // A wrong answer is heard as well as seen.
        if (!rightly) {
            EXPECT_TRUE(log.Contains("sound: GateWrong"));
        }
        EXPECT_EQ(opened.size(), rightly ? 1u : 0u);
        EXPECT_TRUE(CardUp());
    }
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.example.owieclinic"});
    Tap("HouseAdCard/Card/CloseButton");
    EXPECT_FALSE(CardUp());
    Frames(40);
    EXPECT_TRUE(AdsManager::Instance()->loadedInterstitial);
}

// The back key closes what is on top and nothing else: the gate, then the card; the patients'
// screen beneath stays.
TEST_F(AdsFlowTest, TheBackKeyClosesTheGateThenTheCardAndGoesNoFurther) {
    UseHouseAds(1);
    StartGame();
    Tap("Canvas/PlayButton");
    WaitFor("CharacterSelect");
    AdsManager::Instance()->ShowInterstitial();
    Frames(1);
    Tap("HouseAdCard/Card/Pictures");
    ASSERT_TRUE(owie::ParentalGate::IsOpen());
    Back();
    Frames(2);
    EXPECT_FALSE(owie::ParentalGate::IsOpen());
    EXPECT_TRUE(CardUp());
    Back();
    Frames(2);
    EXPECT_FALSE(CardUp());
    EXPECT_EQ(Scene(), "CharacterSelect");
    Back();
    Frames(2);
    EXPECT_EQ(Scene(), "MainScene") << "with nothing on top the back key goes home";
    EXPECT_TRUE(opened.empty());
}

TEST_F(AdsFlowTest, TheBannerIsAStripAtTheBottomThatLeadsToTheGate) {
    UseHouseAds(1);
    StartGame();
    AdsManager* ads = AdsManager::Instance();
    ads->LoadBannerAd();
    ads->ShowBannerAd();
    Frames(1);
    ASSERT_TRUE(Find("HouseAdBanner"));
    EXPECT_LT(ScreenOf("HouseAdBanner/Strip").y, 0.12f * 1280);
    Tap("HouseAdBanner/Strip");
    EXPECT_TRUE(owie::ParentalGate::IsOpen());
    Tap("ParentalGate/Card/CloseButton");
    ads->HideBannerAd();
    Frames(1);
    EXPECT_FALSE(Find("HouseAdBanner"));
    EXPECT_TRUE(opened.empty());
}

// A child let loose on an ad card and on the gate it leads to: taps anywhere, over and over.
// Whenever the card has gone, a new one is put up.
TEST_F(AdsFlowTest, RandomTapsOverTheCardAndTheGateOpenNoLink) {
    UseHouseAds(1);
    StartGame();
    // The gate's digits are drawn by the game: unseeded, its questions change from run to run
    // and about once in a hundred the taps below type an answer right.
    owie::Random::Seed(11);
    owie::LogCapture log;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 720), y(0, 1280);
    int taps = 0, gates = 0, cards = 0;
    bool gateWasUp = false;
    while (taps < 100000) {
        bool gateUp = owie::ParentalGate::IsOpen();
        if (gateUp && !gateWasUp) ++gates;
        gateWasUp = gateUp;
        if (!gateUp && !CardUp()) {
            auto* ads = AdsManager::Instance();
            if (ads->loadedInterstitial) {
                ads->ShowInterstitial();
                ++cards;
            }
            Frames(1);
            continue;
        }
        owie::Vec2 at{x(random), y(random)};
        double t = owie::Time::GameTime();
        player->Script().Add({t, "press", at, true, true});
        player->Script().Add({t + 1.0 / 60, "release", at, true, true});
        Frames(2);
        ++taps;
    }
    int wrongAnswers = 0;
    for (const auto& line : log.Lines())
        wrongAnswers += line.text == "Wrong answer at the parents' gate";
    std::cout << taps << " taps: " << cards << " cards, " << gates << " gates, " << wrongAnswers
              << " full wrong answers\n";
    EXPECT_TRUE(opened.empty()) << opened.front();
    EXPECT_GT(cards, 100);
    EXPECT_GT(gates, 20);
    EXPECT_EQ(Scene(), "MainScene");
}

}  // namespace
}  // namespace game

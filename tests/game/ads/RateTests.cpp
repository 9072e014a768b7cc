/*
 * Tests the rate popup from a star press to the stored answer. RateTest loads a small main menu
 * whose popup is offered on the sixth start, presses stars through the Rate component and records
 * the addresses the game asks to open. Stars light at the press, but the store page and the
 * alreadyRated preference wait until the parents' gate gets the right digits; with no store
 * address the answer is stored without a gate. Start has to run before the other helpers, because
 * it loads the scene they search.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Scripts/Menu/MenuManager.h"
#include "game/Scripts/TemplateScripts/Rate.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParentalGate.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace game {
namespace {

TEST(RateAddressTest, TheStorePageTakesTheQueryAfterTheFirstQuestionMark) {
    struct Case {
        const char* web;
        const char* store;
    };
    for (Case c : {Case{"https://shop.example/store/apps/details?id=com.example.game",
                        "market://details?id=com.example.game"},
                   Case{"https://shop.example/details?id=com.a?utm=x", "market://details?id=com.a"},
                   // No "?": nothing names the game, so there is no page to open.
                   Case{"https://shop.example/details/com.a", ""}, Case{"", ""}}) {
        EXPECT_EQ(Rate::StoreAddress(c.web), c.store) << c.web;
    }
}

// The main menu with the real rate popup, offered because this is the sixth start.
class RateTest : public test::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // Addresses are recorded instead of opened, and true tells the game the opening worked.
        // The lambda keeps a pointer to this fixture, so TearDown has to unset it before the
        // fixture is destroyed.
        owie::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        owie::Application::SetUrlOpener(nullptr);
        GameSceneTest::TearDown();
    }
    void Start(const std::string& webAddress) {
        // Start also runs inside loops, so an alreadyRated stored by the pass before has to go, or
        // the HasKey checks would see it.
        owie::Prefs().DeleteAll();
        owie::Prefs().SetInt("appStartedNumber", 6);
        // The address is pasted into the JSON unescaped, so it must hold no quote or backslash.
        Scenes({{"MainScene", R"({"include": ["Popups"], "objects": [
            {"name": "Main Camera", "components": [{"type": "Camera"}]},
            {"name": "Canvas", "components": [{"type": "Canvas"},
              {"type": "MenuManager", "disabledObjects": ["Canvas/PopUps/PopUpRate"]}],
             "children": [{"name": "PopUps", "children": [
               {"name": "PopUpRate", "template": "RatePopup", "components": [
                 {"type": "Rate", "rateUrlAndroid": ")" +
                                  webAddress + R"("}]}]}]}]})"}});
        Frames(2);
        ASSERT_TRUE(world.Find("PopUpRate"));
        rate = world.Find("PopUpRate")->GetComponent<Rate>();
    }
    // Stars are numbered from 1 and the vector from 0, so element 0 is Star1. A star counts as lit
    // when its Image is enabled.
    std::vector<bool> Lit() {
        std::vector<bool> lit;
        for (int i = 1; i <= 5; ++i) {
            std::string n = std::to_string(i);
            lit.push_back(world.Find("StarsHolder/StarBG" + n + "/Star" + n)
                              ->GetComponent<owie::Image>()
                              ->Enabled());
        }
        return lit;
    }
    // Needs a gate on screen, as the found object is used unchecked. The digits go straight to the
    // component, without taps on its keys.
    void PassTheGate() {
        auto* gate = world.Find("ParentalGate")->GetComponent<owie::ParentalGate>();
        for (int d : gate->Answer()) gate->Digit(d);
        Frames(1);
    }

    Rate* rate = nullptr;
    std::vector<std::string> opened;
};

TEST_F(RateTest, PressedStarsLightUpToThePressedOneAndLaterPressesAreIgnored) {
    struct Case {
        std::vector<int> presses;
        std::vector<bool> lit;
    };
    // In {5, 2} the second press changes nothing, so all five stay lit. {0} lights none, yet it
    // still goes through the gate, opens the store page and is stored.
    for (const Case& c :
         {Case{{3}, {true, true, true, false, false}}, Case{{5, 2}, {true, true, true, true, true}},
          Case{{0}, {false, false, false, false, false}}}) {
        SCOPED_TRACE(c.presses.front());
        owie::ParentalGate::Reset();
        opened.clear();
        Start("https://shop.example/details?id=com.example.game");
        for (int n : c.presses) rate->RateClicked(n);
        EXPECT_EQ(Lit(), c.lit);
        // The store page and the answer wait for a grown-up.
        EXPECT_TRUE(opened.empty());
        EXPECT_FALSE(owie::Prefs().HasKey("alreadyRated"));
        PassTheGate();
        EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.example.game"});
        EXPECT_EQ(owie::Prefs().GetInt("alreadyRated"), 1);
        // Together with the next wait this brackets the closing: the popup is up at 0.45 s and
        // gone by 1.85 s.
        Seconds(0.45);
        EXPECT_TRUE(world.Find("PopUpRate")) << "still up just before half a second";
        Seconds(1.4);
        EXPECT_FALSE(world.Find("PopUpRate")) << "closed after its closing time";
    }
}

// A star tapped by a child whom the gate stops (closed, or answered wrongly) is no answer: the
// popup goes, and nothing is stored, so it is offered again at its next turn.
TEST_F(RateTest, AStarThatTheGateStopsAnswersNothing) {
    for (bool wrongly : {false, true}) {
        SCOPED_TRACE(wrongly);
        owie::ParentalGate::Reset();
        Start("https://shop.example/details?id=com.example.game");
        rate->RateClicked(4);
        Frames(1);
        auto* gate = world.Find("ParentalGate")->GetComponent<owie::ParentalGate>();
        if (wrongly) {
            // Adding one modulo ten gives a different single digit, 9 becoming 0, so each place is
            // wrong.
            for (int d : gate->Answer()) gate->Digit((d + 1) % 10);
        } else {
            gate->Close();
        }
        Seconds(2);
        EXPECT_FALSE(world.Find("PopUpRate"));
        EXPECT_TRUE(opened.empty());
        EXPECT_FALSE(owie::Prefs().HasKey("alreadyRated"));
    }
}

TEST_F(RateTest, AnAddressWithoutAQueryOpensNothingButStillAnswers) {
    // The capture has to exist before Start, because the message comes while the scene loads or in
    // its first frames, before a star is pressed.
    owie::LogCapture log;
    Start("https://shop.example/details/com.example.game");
    EXPECT_TRUE(
        log.Contains("Rate.rateUrlAndroid has no \"?\" before the game's query: a rating "
                     "opens no store page"));
    rate->RateClicked(4);
    Frames(1);
    EXPECT_FALSE(owie::ParentalGate::IsOpen());
    EXPECT_EQ(owie::Prefs().GetInt("alreadyRated"), 1);
    Seconds(2);
    EXPECT_FALSE(world.Find("PopUpRate"));
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace game

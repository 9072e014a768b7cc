#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParentalGate.h"
#include "tests/e2e/ads/RealGame.h"

namespace game {
namespace {

using test::RealGameTest;

const std::string kRate = "Canvas/PopUps/PopUpRate";
const std::string kStars = kRate + "/AnimationHolder/Body/ContentHolder/StarsHolder/";

class RateOfferTest : public RealGameTest {
protected:
    // Starts the game `count` times; returns the starts at which the rate popup was up, and
    // checks the stored count after each offer.
    std::vector<int> StartsWithTheOffer(int from, int count) {
        std::vector<int> offered;
        for (int start = from; start < from + count; ++start) {
            StartGame();
            if (!Showing(kRate)) continue;
            offered.push_back(start);
            EXPECT_EQ(owie::Prefs().GetInt("appStartedNumber", -1), 0) << "start " << start;
        }
        return offered;
    }
    bool StarLit(int i) {
        std::string n = std::to_string(i);
        return Find(kStars + "StarBG" + n + "/Star" + n)->GetComponent<owie::Image>()->Enabled();
    }
};

TEST_F(RateOfferTest, OfferedOnTheSixthAndTwelfthStartWhileNotAnswered) {
    EXPECT_EQ(StartsWithTheOffer(1, 12), (std::vector<int>{6, 12}));
    EXPECT_FALSE(owie::Prefs().HasKey("alreadyRated"));
}

// The two answers of a grown-up: a star that passes the gate to the store, and "no thanks".
// Either is stored, and no later start offers the popup again.
TEST_F(RateOfferTest, AnAnswerIsStoredAndEndsTheOffers) {
    struct Case {
        const char* button;
        bool toStore;
    };
    for (Case c : {Case{"StarsHolder/StarBG3", true}, Case{"NoThanksButton", false}}) {
        SCOPED_TRACE(c.button);
        if (player) player->Finish(nullptr);
        player.reset();
        std::filesystem::remove(prefs);
        opened.clear();
        EXPECT_EQ(StartsWithTheOffer(1, 6), std::vector<int>{6});
        // The popup stays until answered; the back key does not close it (its flags are clear).
        Back();
        Frames(80);
        ASSERT_TRUE(Showing(kRate));
        Tap(kRate + "/AnimationHolder/Body/" +
            (c.toStore ? std::string("ContentHolder/") + c.button : std::string(c.button)));
        EXPECT_EQ(owie::ParentalGate::IsOpen(), c.toStore);
        if (c.toStore) {
            EXPECT_TRUE(StarLit(1) && StarLit(2) && StarLit(3));
            EXPECT_FALSE(StarLit(4) || StarLit(5));
            EXPECT_FALSE(owie::Prefs().HasKey("alreadyRated")) << "the gate has the last word";
            AnswerGate(true);
            EXPECT_EQ(opened,
                      std::vector<std::string>{"market://details?id=com.example.owieclinic"});
        } else {
            EXPECT_TRUE(opened.empty());
        }
        EXPECT_EQ(owie::Prefs().GetInt("alreadyRated"), 1);
        Frames(120);
        EXPECT_FALSE(Showing(kRate));
        EXPECT_EQ(Scene(), "MainScene");
        EXPECT_EQ(StartsWithTheOffer(7, 12), std::vector<int>{});
        EXPECT_EQ(owie::Prefs().GetInt("appStartedNumber"), 12);
    }
}

// The menu's star offers the same popup at any start: a star stopped by a closed gate leaves
// the offer for its next turn; "no thanks" from the star's popup answers it.
TEST_F(RateOfferTest, TheMenusStarOffersThePopup) {
    StartGame();
    owie::LogCapture log;
    ASSERT_FALSE(Showing(kRate));
    Tap("Canvas/RateButton", 90);
    EXPECT_TRUE(log.Contains("Enter your application URL here!"));
    ASSERT_TRUE(Showing(kRate));
    Tap(kStars + "StarBG5");
    EXPECT_TRUE(StarLit(5));
    ASSERT_TRUE(owie::ParentalGate::IsOpen());
    Tap("ParentalGate/Card/CloseButton", 120);
    EXPECT_FALSE(Showing(kRate));
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(owie::Prefs().HasKey("alreadyRated"));

    Tap("Canvas/RateButton", 90);
    ASSERT_TRUE(Showing(kRate));
    EXPECT_FALSE(StarLit(5)) << "offered again, with no star lit";
    Tap(kRate + "/AnimationHolder/Body/NoThanksButton", 120);
    EXPECT_FALSE(Showing(kRate));
    EXPECT_EQ(owie::Prefs().GetInt("alreadyRated"), 1);
}

}  // namespace
}  // namespace game

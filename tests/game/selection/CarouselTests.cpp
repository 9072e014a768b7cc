/*
 * Drives a three-card carousel by taps, swipes and direct calls, and checks where its strip stops,
 * how its cards look and which scene follows. CarouselScene writes the scene as JSON; the fixture
 * loads it beside a bare "Level", finds the controller and steps two frames before a test body
 * starts. From there a test sends input, lets time pass with Seconds or Frames, and reads the
 * controller's fields and the scene objects. The vertical fixture reuses all of this and changes
 * only the flag that lays the strip out.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/ScrollRect/CharacterLock.h"
#include "game/Scripts/ScrollRect/ScrollRectSnapController.h"
#include "platform/core/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiGroup.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace game {
namespace {

// Three cards 300 wide and 100 apart (a snap step of 400) in a scroll view the size of one
// card, two arrows under it, the loading screen, and a "Level" to arrive in. The last card is
// locked.
std::string CarouselScene(bool horizontal = true) {
    std::string cards;
    for (int i = 0; i < 3; ++i) {
        // The index goes in twice, as the card's name and as the argument its button hands to
        // SelectCharacter, so a tap on Character1 selects 1. Tests find cards by these names.
        std::string n = std::to_string(i);
        cards +=
            std::string(i ? "," : "") + R"({"name": "Character)" + n + R"(", "components": [
            {"type": "RectTransform"}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Canvas/Patients/Content",
              "component": "ScrollRectSnapController", "operation": "SelectCharacter", "argument": )" +
            n + R"(}]},
            {"type": "Animator", "states": [{"name": "Idle"}, {"name": "CharacterSelected"},
                                            {"name": "CharacterLocked"}, {"name": "CharacterUnlocked"}]})" +
            (i == 2 ? R"(, {"type": "CharacterLock", "lockType": 1, "lockIndex": 3})" : "") +
            R"(], "children": [{"name": "Shade", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";
    }
    return R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MenuManager", "loadingHolder": "Canvas/Loading"}],
       "children": [
        {"name": "Patients", "components": [{"type": "RectTransform"},
          {"type": "ScrollView", "content": "Canvas/Patients/Content", "viewport": "Canvas/Patients"}],
         "children": [{"name": "Content", "components": [{"type": "RectTransform"},
           {"type": "GridLayout", "cellSize": [0, 0]},
           {"type": "ScrollRectSnapController", "cellSizeX": 300, "cellSizeY": 400, "spacing": 100,
            "lerpingSpeed": 0.25, "focusedElementScale": 1, "unfocusedElementsScale": 0.6,
            "horizontalList": )" +
           std::string(horizontal ? "true" : "false") + R"(,
            "backwardButton": "Canvas/Back", "forwardButton": "Canvas/Forward",
            "shadeUnfocusedCharacters": true, "shadePercentage": 0.5,
            "shadeImages": ["Canvas/Patients/Content/Character0/Shade", "Canvas/Patients/Content/Character1/Shade",
                            "Canvas/Patients/Content/Character2/Shade"]}],
           "children": [)" +
           cards + R"(]}]},
        {"name": "Back", "components": [{"type": "RectTransform", "anchoredPosition": [-200, -450]}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Canvas/Patients/Content", "component": "ScrollRectSnapController",
                                          "operation": "BackwardButtonPressed"}]}]},
        {"name": "Forward", "components": [{"type": "RectTransform", "anchoredPosition": [200, -450]}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Canvas/Patients/Content", "component": "ScrollRectSnapController",
                                          "operation": "ForwardButtonPressed"}]}]},
        {"name": "Loading", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                           {"type": "UiGroup", "blocksRaycasts": false}],
         "children": [{"name": "Anim", "components": [{"type": "Animator", "states": [{"name": "LoadingArriving"}, {"name": "LoadingDeparting"}]}]}]}
      ]}]})";
}

class CarouselTest : public test::GameSceneTest {
protected:
    // SetUp calls this after construction, so the override in a derived fixture decides which
    // layout is loaded.
    virtual bool Horizontal() const { return true; }
    void SetUp() override {
        GameSceneTest::SetUp();
        Scenes({{"CharacterSelect", CarouselScene(Horizontal())},
                {"Level",
                 R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})"}});
        // The slots are static state that outlives a test, so each one starts again from the
        // default string before its frames run.
        GlobalVariables::characterPrefs =
            GlobalVariables::SlotsFromDeca(GlobalVariables::kDefaultDeca);
        // Points into the loaded scene, so it can only be looked up after Scenes. No test reads it
        // once "Level" is active.
        carousel = world.Find("Canvas/Patients/Content")->GetComponent<ScrollRectSnapController>();
        Frames(2);
    }
    // Reads the object's place at the moment of the call. A card moves with the strip, so a
    // position taken before a step is out of date after it.
    owie::Vec2 ScreenOf(const std::string& path) {
        owie::Vec3 s = owie::Camera::Main()->WorldToScreenPoint(world.Find(path)->Position());
        return {s.x, s.y};
    }
    // The position is read once, so press and release land on the same point even if the strip
    // starts to move in between.
    void Tap(const std::string& path) {
        owie::Vec2 at = ScreenOf(path);
        Press(at);
        Release(at);
    }
    // Position of the strip itself, not of a card: it falls by 400 for each card forward, from 400
    // through 0 to -400.
    float Axis() const { return carousel->Object().LocalPosition().x; }
    float ScaleOf(int card) const {
        return world.Find("Canvas/Patients/Content/Character" + std::to_string(card))
            ->LocalScale()
            .x;
    }
    std::string Scene() const { return owie::SceneManager::Get().ActiveScene().name; }

    ScrollRectSnapController* carousel = nullptr;
};

// Three cards at a step of 400 put the snap points at 400, 0 and -400. The neighbour is one whole
// step from the centre, so it has the full unfocused scale of 0.6 and the full shade of 0.5.
TEST_F(CarouselTest, OpensOnTheFirstCardWithItsNeighbourSmallerAndGreyer) {
    ASSERT_EQ(carousel->snapPositions.size(), 3u);
    EXPECT_FLOAT_EQ(carousel->snapPositions[0], 400);
    EXPECT_FLOAT_EQ(carousel->snapPositions[2], -400);
    EXPECT_FLOAT_EQ(Axis(), 400);
    EXPECT_FLOAT_EQ(ScaleOf(0), 1);
    EXPECT_FLOAT_EQ(ScaleOf(1), 0.6f);
    // Red alone stands for the grey level of the card's Shade child.
    auto grey = [&](int i) {
        return world.Find("Canvas/Patients/Content/Character" + std::to_string(i) + "/Shade")
            ->GetComponent<owie::Image>()
            ->color.r;
    };
    EXPECT_FLOAT_EQ(grey(0), 1);
    EXPECT_FLOAT_EQ(grey(1), 0.5f);
    // At the first card there is nothing to go back to.
    EXPECT_FALSE(world.Find("Canvas/Back")->GetComponent<owie::Button>()->interactable);
    EXPECT_TRUE(world.Find("Canvas/Forward")->GetComponent<owie::Button>()->interactable);
}

TEST_F(CarouselTest, ArrowsStepOneCardAndIgnoreASecondPressWithinTheGuard) {
    Tap("Canvas/Forward");
    EXPECT_TRUE(carousel->buttonPressed);
    EXPECT_TRUE(carousel->lerping);
    // Inside 0.4 s the arrow is deaf.
    carousel->ForwardButtonPressed();
    // A second outlasts both the guard and the glide. Had the second press counted, the strip
    // would be at card 2 and -400 instead of card 1 and 0.
    Seconds(1);
    EXPECT_FALSE(carousel->buttonPressed);
    EXPECT_FALSE(carousel->lerping);
    EXPECT_EQ(carousel->currentCharacter, 1);
    EXPECT_FLOAT_EQ(Axis(), 0);
    EXPECT_FLOAT_EQ(ScaleOf(1), 1);
    EXPECT_FLOAT_EQ(ScaleOf(0), 0.6f);
    EXPECT_TRUE(world.Find("Canvas/Back")->GetComponent<owie::Button>()->interactable);
    Tap("Canvas/Forward");
    Seconds(1);
    EXPECT_EQ(carousel->currentCharacter, 2);
    EXPECT_FLOAT_EQ(Axis(), -400);
    // At the last card forward does nothing, and back goes back.
    carousel->ForwardButtonPressed();
    // The flag staying false shows the press was refused at the end of the strip, not accepted and
    // then left without effect.
    EXPECT_FALSE(carousel->buttonPressed);
    Tap("Canvas/Back");
    Seconds(1);
    EXPECT_EQ(carousel->currentCharacter, 1);
    EXPECT_FLOAT_EQ(Axis(), 0);
}

// An arrow is lit, and answers, exactly where there is a card to go to: on the last patient the
// forward arrow is dimmed, on the first the back one.
TEST_F(CarouselTest, EachArrowIsLitExactlyWhereThereIsACardToGoTo) {
    // Checks that the picture agrees with the button, alpha 1 when it answers and 0.3 when it does
    // not, then returns the button's state for the caller to compare.
    auto lit = [&](const char* arrow) {
        owie::SceneObject* o = world.Find(std::string("Canvas/") + arrow);
        bool answers = o->GetComponent<owie::Button>()->interactable;
        EXPECT_FLOAT_EQ(o->GetComponent<owie::Image>()->color.a, answers ? 1.0f : 0.3f) << arrow;
        return answers;
    };
    // The rows follow on from one another, so their order matters: card 1 is reached once going
    // forward and once coming back from the last card.
    const struct {
        int card;
        bool back, forward;
    } cases[] = {{0, false, true}, {1, true, true}, {2, true, false}, {1, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        // The first row needs no tap, and each later row needs one. The wait lets the guard run
        // out before the arrow is pressed again.
        while (carousel->currentCharacter != c.card) {
            Tap(carousel->currentCharacter < c.card ? "Canvas/Forward" : "Canvas/Back");
            Seconds(1);
        }
        EXPECT_EQ(lit("Back"), c.back);
        EXPECT_EQ(lit("Forward"), c.forward);
    }
}

TEST_F(CarouselTest, ASwipePastHalfACardSnapsToTheNextAShortOneSnapsBack) {
    // Half a step is 200, so 150 falls short and returns to 400, while 260 passes it and ends at
    // 0. The short swipe comes first and leaves the strip on card 0, where the second must begin.
    for (float swipe : {150.0f, 260.0f}) {
        owie::Vec2 at = ScreenOf("Canvas/Patients/Content/Character0");
        float start = Axis();
        Press(at);
        // Ten equal moves, 15 each for the short swipe and 26 for the long one; the pointer then
        // rests for ten frames before it is let go.
        for (int i = 1; i <= 10; ++i) Move({at.x - swipe * static_cast<float>(i) / 10, at.y});
        Frames(10);
        Release({at.x - swipe, at.y});
        Seconds(2);
        EXPECT_FALSE(carousel->lerping) << swipe;
        EXPECT_FLOAT_EQ(Axis(), swipe < 200 ? start : start - 400) << swipe;
        EXPECT_EQ(carousel->currentCharacter, swipe < 200 ? 0 : 1) << swipe;
    }
}

TEST_F(CarouselTest, TheCentredCardOpensItsTreatmentOthersAndLockedOnesDoNot) {
    // A tap on the off-centre neighbour does nothing.
    carousel->SelectCharacter(1);
    // Longer than the 3.2 s an accepted selection takes to change the scene, so a late change
    // would be caught too.
    Seconds(4);
    EXPECT_EQ(Scene(), "CharacterSelect");
    // The locked card, centred and tapped, stays.
    Tap("Canvas/Forward");
    Seconds(1);
    Tap("Canvas/Forward");
    Seconds(1);
    // Stops the test here if the locked card is not centred, since the tap below would then prove
    // nothing about the lock.
    ASSERT_EQ(carousel->currentCharacter, 2);
    Tap("Canvas/Patients/Content/Character2");
    Seconds(4);
    EXPECT_EQ(Scene(), "CharacterSelect");
    Tap("Canvas/Back");
    Seconds(1);
    Tap("Canvas/Patients/Content/Character1");
    // Both the index and the blocked input are checked before any more time is stepped, so they
    // must be in place as soon as the tap is over.
    EXPECT_EQ(GlobalVariables::selectedCharacterIndex, 1);
    EXPECT_TRUE(world.Find("Canvas/Loading")->GetComponent<owie::UiGroup>()->blocksRaycasts);
    // 1.2 s of joy, then the loading screen's 2 s.
    Seconds(3.1);
    EXPECT_EQ(Scene(), "CharacterSelect");
    // The two waits together make 3.2 s. The check at 3.1 s is just before the change and this
    // one, at 3.4 s, just after it.
    Seconds(0.3);
    EXPECT_EQ(Scene(), "Level");
    EXPECT_TRUE(GlobalVariables::playLoadingDepart);
}

// The same strip standing up: its snap points run the other way round.
class VerticalCarouselTest : public CarouselTest {
protected:
    bool Horizontal() const override { return false; }
    // The strip moves along y here, so Axis, which reads x, says nothing about it.
    float Up() const { return carousel->Object().LocalPosition().y; }
};

// Card c rests at snapPositions[2 - c]: card 0 at index 2, card 1 at index 1, card 2 at index 0.
// currentCharacter still counts cards, not snap points, so forward raises it from 0 to 2 as in the
// horizontal strip.
TEST_F(VerticalCarouselTest, TheFirstCardSitsAtTheLowestSnapPointAndTheArrowsStillStepByOne) {
    EXPECT_FLOAT_EQ(Up(), carousel->snapPositions[2]);
    EXPECT_FLOAT_EQ(ScaleOf(0), 1);
    EXPECT_FLOAT_EQ(ScaleOf(1), 0.6f);
    Tap("Canvas/Forward");
    Seconds(1);
    EXPECT_EQ(carousel->currentCharacter, 1);
    EXPECT_FLOAT_EQ(Up(), carousel->snapPositions[1]);
    EXPECT_FLOAT_EQ(ScaleOf(1), 1);
    EXPECT_FLOAT_EQ(ScaleOf(0), 0.6f);
    Tap("Canvas/Forward");
    Seconds(1);
    EXPECT_EQ(carousel->currentCharacter, 2);
    EXPECT_FLOAT_EQ(Up(), carousel->snapPositions[0]);
}

}  // namespace
}  // namespace game

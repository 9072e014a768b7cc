/*
 * Drives UI scenes through loading, layout, hit testing and pointer input, then checks positions
 * and click counts. Load turns JSON text into live objects and steps one frame before a test looks
 * at them. The pointer helpers queue a closure in feed, and the next world step runs it through
 * the runtime's input callback, so a press is handled inside a frame. Button clicks come back
 * through a Counter on the canvas. Expected positions are canvas units from the parent's centre,
 * while pointer positions are screen pixels with y going up.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/PointerDispatch.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiSystem.h"

namespace owie {
namespace {

// Makes clicks observable: the scenes bind onClick to this component by the names "Counter" and
// "Add", so those strings must match the registration in SetUp.
class Counter : public Component {
public:
    int clicks = 0;
    void Add() { ++clicks; }
};

// A real scene through the loader, real frames, and pointer input in screen pixels.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::RegisterTypes(nullptr);
        TypeRegistry::Get().Add<Counter>("Counter").Operation("Add", &Counter::Add);
        // Screen and Input are reached through static calls, and one test resizes the screen, so
        // each test starts by setting them back.
        Screen::SetSize(720, 1280, 320);
        Input::Reset();
        runtime = std::make_unique<Runtime>(world);
        runtime->AddInput([this] {
            for (auto& f : feed) f();
            // Each closure runs once. The list is cleared after the walk, so a closure must not
            // queue another.
            feed.clear();
        });
    }
    // Destroys the runtime while world and feed are still alive, as it was built on world and its
    // input callback reads feed.
    void TearDown() override { runtime.reset(); }

    void Load(const std::string& text) {
        std::vector<std::string> problems;
        auto doc = SceneLoader::Parse(text, "Ui.json", problems);
        ASSERT_TRUE(doc);
        ASSERT_TRUE(SceneLoader::ExpandTemplates(*doc, "Ui.json", problems));
        auto built = SceneLoader::Build(*doc, "Ui.json", world, problems);
        ASSERT_TRUE(built) << ::testing::PrintToString(problems);
        SceneLoader::Activate(*built);
        // This first frame lets layout place the new objects before a test reads a position or
        // sends a press.
        world.Step(1.0 / 60);
    }
    void Press(Vec2 p) {
        Step([p] { Input::PressPointer(p); });
    }
    void Move(Vec2 p) {
        Step([p] { Input::MovePointer(p); });
    }
    void Release(Vec2 p) {
        Step([p] { Input::ReleasePointer(p); });
    }
    // Queue first, then step: the same frame handles the event, so a caller can check its effect
    // straight after.
    void Step(std::function<void()> f) {
        feed.push_back(std::move(f));
        world.Step(1.0 / 60);
    }

    World world;
    std::unique_ptr<Runtime> runtime;
    std::vector<std::function<void()>> feed;
};

// Play is centred at pixel (360, 440) and covers x 240 to 480, y 320 to 560. Glass, a child of the
// later sibling Ghost, covers it completely, so hits reach Play only because Ghost's group has
// blocksRaycasts off.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Counter"}], "children": [
    {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                    {"type": "Image"}]},
    {"name": "Play", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [240, 240]},
      {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Canvas", "component": "Counter", "operation": "Add"}]}]},
    {"name": "Ghost", "components": [{"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [400, 400]},
                                     {"type": "UiGroup", "blocksRaycasts": false}],
     "children": [{"name": "Glass", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"}]}]},
    {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                       "pivot": [1, 1], "anchoredPosition": [-10, -10], "sizeDelta": [100, 50]}]}
  ]}]})";

TEST_F(UiTest, LayoutPlacesByAnchorsAndFollowsDirectMoves) {
    Load(kScene);
    SceneObject* canvas = world.Find("Canvas");
    EXPECT_NEAR(canvas->LocalScale().x, 1.0f / 128, 1e-7);
    auto* corner = world.Find("Corner")->GetComponent<RectTransform>();
    // Top-right anchor of a 720 x 1280 canvas, pivot at the corner, 10 units in.
    EXPECT_NEAR(corner->Object().LocalPosition().x, 350, 1e-3);
    EXPECT_NEAR(corner->Object().LocalPosition().y, 630, 1e-3);
    // Writing the position directly must feed back into the anchored value: the anchor is at x
    // 360, so 300 becomes -60, and the next layout must not put 350 back.
    corner->Object().SetLocalPosition({300, 600, 0});
    world.Step(1.0 / 60);
    EXPECT_NEAR(corner->AnchoredPosition().x, -60, 1e-3);
    EXPECT_NEAR(corner->Object().LocalPosition().x, 300, 1e-3);
    // A wider screen moves what is anchored to its right edge.
    Screen::SetSize(1280, 1280, 320);
    world.Step(1.0 / 60);
    EXPECT_NEAR(corner->Object().LocalPosition().x, 640 - 60, 1e-3);
    Screen::SetSize(720, 1280, 320);
    // Back stretches between opposite anchors with no size delta, so its height is the canvas
    // height, 1280 at either screen width used here.
    auto* back = world.Find("Back")->GetComponent<RectTransform>();
    EXPECT_NEAR(back->Size().y, 1280, 1e-3);
}

// Layout keeps its walk between frames: what is shown, moved or added since must be laid out in
// the next frame, in its new parent's rectangle.
TEST_F(UiTest, LayoutFollowsObjectsShownMovedAndAddedBetweenFrames) {
    Load(kScene);
    SceneObject* corner = world.Find("Corner");
    SceneObject* glass = world.Find("Glass");
    corner->SetActive(false);
    world.Step(1.0 / 60);
    // Written while hidden: the layout of the next frame it is shown in puts it back.
    corner->GetComponent<RectTransform>()->anchoredPosition = {-20, -20};
    corner->SetActive(true);
    world.Step(1.0 / 60);
    EXPECT_NEAR(corner->LocalPosition().x, 340, 1e-3);
    // Under the 400 x 400 Ghost, the top-right corner is 200 units out.
    corner->SetParent(world.Find("Ghost"), false);
    world.Step(1.0 / 60);
    EXPECT_NEAR(corner->LocalPosition().x, 180, 1e-3);
    EXPECT_NEAR(corner->LocalPosition().y, 180, 1e-3);
    SceneObject* added = world.CreateObject("Added", glass);
    auto* rect = added->AddComponent<RectTransform>();
    // Anchors and pivot at the bottom left put the new object on that corner of the 400 x 400
    // Glass, 200 units left of and below its centre.
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    world.Step(1.0 / 60);
    EXPECT_NEAR(added->LocalPosition().x, -200, 1e-3);
    EXPECT_NEAR(added->LocalPosition().y, -200, 1e-3);
}

TEST_F(UiTest, TopmostHitTakesThePressAndClickNeedsReleaseOverTheButton) {
    Load(kScene);
    auto* counter = world.Find("Canvas")->GetComponent<Counter>();
    auto* play = world.Find("Play")->GetComponent<Button>();
    // The glass over the button is in a group that lets input through.
    EXPECT_EQ(UiSystem::HitAt(world, {360, 440}), &play->Object());
    Press({360, 440});
    EXPECT_TRUE(play->Pressed());
    EXPECT_NEAR(play->Object().LocalScale().x, 0.92f, 1e-6);
    Release({362, 442});
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_NEAR(play->Object().LocalScale().x, 1.0f, 1e-6);
    // Pressed on the button, let go elsewhere: no click, but the button still hears the release.
    Press({360, 440});
    Release({360, 1000});
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_FALSE(play->Pressed());
    // Pressing the background reaches nothing that takes presses.
    Press({50, 1200});
    EXPECT_EQ(PointerDispatch::PressedComponent(), nullptr);
    Release({50, 1200});
}

TEST_F(UiTest, LockedOrSwitchedOffButtonsDoNotClick) {
    Load(kScene);
    auto* counter = world.Find("Canvas")->GetComponent<Counter>();
    auto* play = world.Find("Play")->GetComponent<Button>();
    play->interactable = false;
    Press({360, 440});
    Release({360, 440});
    // Each lock is lifted before the next is applied, so every press tests one lock alone. No
    // click may happen at all, so one check at the end covers all three.
    play->interactable = true;
    play->SetEnabled(false);
    Press({360, 440});
    Release({360, 440});
    play->SetEnabled(true);
    auto* group = world.Find("Canvas")->AddComponent<UiGroup>();
    group->interactable = false;
    Press({360, 440});
    Release({360, 440});
    EXPECT_EQ(counter->clicks, 0);
}

// Cards covers x 60 to 660 on screen and Viewport fills it. Content is 1800 wide and starts
// centred, so it reaches 600 units past either side, and the first two cards, laid out from its
// left edge, begin mostly outside the mask.
const char* kScroll = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Counter"}], "children": [
    {"name": "Cards", "components": [{"type": "RectTransform", "sizeDelta": [600, 400]}, {"type": "Image"},
       {"type": "ScrollView", "content": "Canvas/Cards/Viewport/Content", "viewport": "Canvas/Cards/Viewport", "vertical": false}],
     "children": [{"name": "Viewport", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                                      {"type": "RectMask"}],
       "children": [{"name": "Content", "components": [{"type": "RectTransform", "sizeDelta": [1800, 400]},
                                                       {"type": "GridLayout", "cellSize": [300, 300], "spacing": [20, 0],
                                                        "constraint": 2, "constraintCount": 1}],
         "children": [
           {"name": "Card0", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
           {"name": "Card1", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
           {"name": "Card2", "components": [{"type": "RectTransform"}, {"type": "Image"},
              {"type": "Button", "onClick": [{"target": "Canvas", "component": "Counter", "operation": "Add"}]}]}]}]}]}]}]})";

TEST_F(UiTest, GridPlacesCellsFromTheTopLeft) {
    Load(kScroll);
    SceneObject* content = world.Find("Content");
    // Content 1800 wide: the first cell's centre is 150 in from the left edge.
    EXPECT_NEAR(content->Find("Card0")->LocalPosition().x, -900 + 150, 1e-3);
    // One step is the cell width plus the spacing, 300 + 20 = 320, so the second centre is at
    // -430.
    EXPECT_NEAR(content->Find("Card1")->LocalPosition().x, -900 + 150 + 320, 1e-3);
    EXPECT_NEAR(content->Find("Card0")->LocalPosition().y, 200 - 150, 1e-3);
}

TEST_F(UiTest, TapClicksButASwipeScrollsAndCancelsTheClick) {
    Load(kScroll);
    auto* counter = world.Find("Canvas")->GetComponent<Counter>();
    // Card1 is centred at screen x -70 and reaches x 80, so the point (30, 640) below lies on it,
    // but the viewport starts at x 60 and the mask must refuse the hit.
    auto* scroll = world.Find("Cards")->GetComponent<ScrollView>();
    // Only the third card is inside the viewport at the start.
    EXPECT_EQ(UiSystem::HitAt(world, {30, 640}),
              nullptr);  // over the second card, outside the viewport
    SceneObject* card = world.Find("Card2");
    Vec3 screen = Camera::Main()->WorldToScreenPoint(card->Position());
    Vec2 at{screen.x, screen.y};
    // A small wobble under the threshold (7/160 inch: 14 px at 320 dpi) is still a tap.
    Press(at);
    Move({at.x + 10, at.y});
    Release({at.x + 10, at.y});
    EXPECT_EQ(counter->clicks, 1);
    float before = scroll->content->AnchoredPosition().x;
    Press(at);
    // Moves of 8 px pass the 14 px threshold on the second one, at 16 px, turning the press into a
    // drag that must not count as a click.
    for (int i = 1; i <= 10; ++i) Move({at.x - 8.0f * static_cast<float>(i), at.y});
    EXPECT_TRUE(scroll->Dragging());
    Release({at.x - 80, at.y});
    EXPECT_EQ(counter->clicks, 1);
    float after = scroll->content->AnchoredPosition().x;
    // Asking for 60 rather than 80 leaves room for the 14 px it takes to recognise the drag.
    EXPECT_LT(after, before - 60);  // 80 px is 80 layout units on a 1280-high screen
    EXPECT_LT(scroll->velocity.x, 0);
    for (int i = 0; i < 30; ++i) world.Step(1.0 / 60);
    EXPECT_LT(scroll->content->AnchoredPosition().x, after);  // inertia carries on
    scroll->StopMovement();
    float stopped = scroll->content->AnchoredPosition().x;
    // A stopped view must not drift at all, so the position after another frame is compared
    // exactly.
    world.Step(1.0 / 60);
    EXPECT_EQ(scroll->content->AnchoredPosition().x, stopped);
}

TEST_F(UiTest, ContentCannotBeDraggedPastItsEdges) {
    Load(kScroll);
    auto* scroll = world.Find("Cards")->GetComponent<ScrollView>();
    Press({360, 640});
    // The pointer travels 2400 px, four times what the content may move. The limit is only reached
    // near x 960, beyond the 720 px screen, so the drag has to go on outside it.
    for (int i = 1; i <= 60; ++i) Move({360 + 40.0f * static_cast<float>(i), 640});
    Release({2760, 640});
    // 1800 wide content over a 600 wide viewport moves at most 600 either way.
    EXPECT_NEAR(scroll->content->AnchoredPosition().x, 600, 1e-2);
}

// X has only the component under test, with no RectTransform or Image beside it, so Build must
// refuse the scene and say where the trouble is in its first problem.
TEST_F(UiTest, CheckerFindsMissingPieces) {
    struct Case {
        const char* component;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"type": "ScrollView"})",
         "Ui.json: Canvas/X ScrollView.content: a scroll view needs its content"},
        {R"({"type": "GridLayout"})", "Ui.json: Canvas/X GridLayout: a grid needs a RectTransform"},
        {R"({"type": "Button"})", "Ui.json: Canvas/X Button: a button needs an Image"},
        {R"({"type": "Text", "alignment": "middle"})",
         "Ui.json: Canvas/X Text.alignment: 'middle' is not one of"},
    };
    for (const Case& c : cases) {
        std::string scene =
            std::string(
                R"({"objects": [{"name": "Canvas", "children": [{"name": "X", "components": [)") +
            c.component + "]}]}]}";
        std::vector<std::string> problems;
        auto doc = SceneLoader::Parse(scene, "Ui.json", problems);
        ASSERT_TRUE(doc && SceneLoader::ExpandTemplates(*doc, "Ui.json", problems));
        EXPECT_FALSE(SceneLoader::Build(*doc, "Ui.json", world, problems));
        ASSERT_FALSE(problems.empty()) << c.component;
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }
}

}  // namespace
}  // namespace owie

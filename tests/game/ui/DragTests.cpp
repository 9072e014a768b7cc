/*
 * Checks how a tool in the tray is grabbed, follows the pointer, stops at the top limit and glides
 * home. The fixture loads one scene with two tools that differ in speed, and the tests press, move
 * and release at screen positions worked out through the camera. Each such call runs one frame, so
 * the checks that follow see the drag script's reaction to it. Besides the pointer, a pause and
 * switching the component off also affect a drag.
 */
#include "game/Scripts/Level/ItemDragScript.h"
#include "platform/core/Camera.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace game::test {
namespace {

using owie::Vec2;
using owie::Vec3;

// A canvas whose top limit sits 2 world units above the centre, and two tools.
const char* kTray = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "TopLimit", "components": [{"type": "RectTransform", "anchoredPosition": [0, 256], "sizeDelta": [10, 10]}]},
    {"name": "Tray", "components": [{"type": "RectTransform", "anchoredPosition": [0, -400], "sizeDelta": [700, 300]}], "children": [
      {"name": "Item3", "components": [{"type": "RectTransform", "anchoredPosition": [-200, 0], "sizeDelta": [160, 160]},
         {"type": "Image"}, {"type": "ItemDragScript", "draggingSpeed": 10, "scaleWhenGrabbed": true, "scaleVector": [1.2, 1.2, 1]}]},
      {"name": "Item6", "components": [{"type": "RectTransform", "anchoredPosition": [200, 0], "sizeDelta": [160, 160]},
         {"type": "Image"}, {"type": "ItemDragScript", "draggingSpeed": 1000}]}]}]}]})";

class DragTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        Scenes({{"Level", kTray}});
        Frames(1);
        // Looked up after the scene is loaded, because the camera is one of the scene's objects.
        cam = owie::Camera::Main();
    }
    // Gives an object's centre in screen pixels, the unit pointer input uses; the depth is
    // dropped.
    Vec2 ScreenOf(const char* name) {
        Vec3 s = cam->WorldToScreenPoint(world.Find(name)->Position());
        return {s.x, s.y};
    }
    owie::Camera* cam = nullptr;
};

TEST_F(DragTest, FollowsTheFingerButNotAboveTheTopLimit) {
    auto* drag = world.Find("Item6")->GetComponent<ItemDragScript>();
    Press(ScreenOf("Item6"));
    EXPECT_TRUE(drag->isHoldingItem);
    // Item6 stops one world unit (128 px on a 1280 screen) below the limit object.
    float limitY = cam->WorldToScreenPoint(world.Find("TopLimit")->Position()).y - 128;
    EXPECT_NEAR(drag->TopLimit().y, limitY, 1e-2);
    // With the centre at y 640 and 128 px to a world unit, the limit object is at 896 and Item6's
    // limit at 768, so a pointer at 1250 is far above it.
    Move({500, 1250});
    // draggingSpeed x frame time above 1: the tool sits on the follow target.
    Vec3 p = cam->WorldToScreenPoint(world.Find("Item6")->Position());
    EXPECT_NEAR(p.x, 500, 1e-2);
    EXPECT_NEAR(p.y, limitY, 1e-2);
    Move({100, 1250});
    p = cam->WorldToScreenPoint(world.Find("Item6")->Position());
    EXPECT_NEAR(p.x, 100, 1e-2);  // still follows sideways
}

TEST_F(DragTest, OtherToolsStopAtTheLimitItselfAndApproachExponentially) {
    auto* drag = world.Find("Item3")->GetComponent<ItemDragScript>();
    float limitY = cam->WorldToScreenPoint(world.Find("TopLimit")->Position()).y;
    EXPECT_NEAR(drag->TopLimit().y, limitY, 1e-2);
    // Taken before the press. Pressing on the tool's own centre gives it nowhere to go, so the one
    // move below accounts for the whole change in x.
    Vec3 before = world.Find("Item3")->Position();
    Press(ScreenOf("Item3"));
    // scaleWhenGrabbed is set for Item3, so it takes on scaleVector while it is held.
    EXPECT_NEAR(world.Find("Item3")->LocalScale().x, 1.2f, 1e-6);
    Move({360, 640});
    // One frame closes draggingSpeed x frame time (10/60) of the way to the target.
    Vec3 target = cam->ScreenToWorldPoint({360, 640, ItemDragScript::kPointerDepth});
    Vec3 now = world.Find("Item3")->Position();
    EXPECT_NEAR(now.x, before.x + (target.x - before.x) * (10.0f / 60), 1e-3);
}

TEST_F(DragTest, ReleaseGlidesHomeToDepthTenAndPauseReleases) {
    owie::SceneObject* item = world.Find("Item3");
    auto* drag = item->GetComponent<ItemDragScript>();
    Vec3 start = drag->startPosition;
    Press(ScreenOf("Item3"));
    // Each frame leaves 5/6 of the distance, so after 30 frames under half a percent of it remains
    // and the tool is well away from home.
    for (int i = 0; i < 30; ++i) Move({360, 900});
    Release({360, 900});
    EXPECT_FALSE(drag->isHoldingItem);
    EXPECT_TRUE(drag->returningToStartPosition);
    EXPECT_NEAR(item->LocalScale().x, 1.0f, 1e-6);
    Seconds(3);
    EXPECT_FALSE(drag->returningToStartPosition);
    // The comparison is exact. An approach by fractions would stay slightly off, so the glide has
    // to end by setting the home position itself, with kHomeDepth as its depth.
    EXPECT_EQ(item->LocalPosition(), (Vec3{start.x, start.y, ItemDragScript::kHomeDepth}));

    Press(ScreenOf("Item3"));
    Move({360, 900});
    // No pointer release has happened yet: the pause alone must let go of the tool and start the
    // glide.
    world.NotifyPause(true);
    EXPECT_FALSE(drag->isHoldingItem);
    EXPECT_TRUE(drag->returningToStartPosition);
    // Lifts the pointer that the pause left pressed.
    Release({360, 900});
}

TEST_F(DragTest, StaysWhereReleasedWithoutReturnAndSwitchedOffIgnoresPresses) {
    owie::SceneObject* item = world.Find("Item6");
    auto* drag = item->GetComponent<ItemDragScript>();
    drag->returnToStartPosition = false;
    Press(ScreenOf("Item6"));
    Move({300, 700});
    Release({300, 700});
    Vec3 released = item->Position();
    Seconds(1);
    EXPECT_EQ(item->Position(), released);

    // Sets up a glide by hand and then switches the component off, to show that the glide is held
    // and not cancelled.
    drag->returnToStartPosition = true;
    drag->returningToStartPosition = true;
    drag->SetEnabled(false);
    Seconds(1);
    EXPECT_EQ(item->Position(), released);  // locked: no glide
    Press(ScreenOf("Item6"));
    EXPECT_FALSE(drag->isHoldingItem);
    // Released before the component is switched on again, so that no held pointer can start a
    // drag.
    Release(ScreenOf("Item6"));
    drag->SetEnabled(true);
    Seconds(2);
    EXPECT_FALSE(drag->returningToStartPosition);  // the glide resumed and ended
}

}  // namespace
}  // namespace game::test

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "game/BonePuzzleGame/BonePartScript.h"
#include "game/Scripts/Level/HoldItemOverItem.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "platform/physics/BoxShape.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/scenes/content/ContentSceneFixture.h"

namespace game::test {
namespace {

struct Control {
    std::string scene;
    std::string path;
    owie::Vec2 size;  // layout units
    std::string sprite;
};

// What a finger can press: a button, a tool or a bone piece.
bool Tappable(const owie::SceneObject& o) {
    if (o.GetComponent<owie::Button>() || o.GetComponent<ItemDragScript>()) return true;
    auto* bone = o.GetComponent<BonePartScript>();
    return bone && bone->part;
}

// A drawer that waits closed at scale 0 opens to its full size.
float Opened(float scale) {
    return scale == 0 ? 1.0f : std::abs(scale);
}

void Measure(owie::SceneObject& o, const owie::Rect& parentRect, owie::Vec2 scale,
             const std::string& scene, std::vector<Control>& out) {
    owie::Rect own = parentRect;
    if (auto* r = o.GetComponent<owie::RectTransform>()) own = r->LocalRectIn(parentRect);
    owie::Vec2 s{scale.x * Opened(o.LocalScale().x), scale.y * Opened(o.LocalScale().y)};
    if (Tappable(o)) {
        auto* image = o.GetComponent<owie::Image>();
        out.push_back({scene,
                       o.Path(),
                       {own.Size().x * s.x, own.Size().y * s.y},
                       image ? image->sprite.name : std::string()});
    }
    for (int i = 0; i < o.ChildCount(); ++i) Measure(*o.Child(i), own, s, scene, out);
}

// Every control a child taps, in every scene and every popup (shown or not), is at least
// 120 layout units across: 1.1 cm on a 6.5 cm-wide phone.
TEST_F(ContentSceneTest, EveryTappableControlIsAtLeast120Across) {
    constexpr float kMinimum = 120;
    std::vector<Control> controls;
    for (const std::string& scene : SceneNames()) {
        Load(scene);
        for (const auto& root : world.Roots()) {
            auto* canvas = root->GetComponent<owie::Canvas>();
            if (!canvas) continue;
            for (int i = 0; i < root->ChildCount(); ++i)
                Measure(*root->Child(i), canvas->LocalRect(), {1, 1}, scene, controls);
        }
    }
    ASSERT_FALSE(controls.empty());
    for (const Control& c : controls) {
        float across = std::min(c.size.x, c.size.y);
        // One line per control, read by tools/levelgen/control_sheet.py.
        std::cout << "control " << c.scene << " " << c.path << " " << std::lround(c.size.x) << " "
                  << std::lround(c.size.y) << " " << c.sprite << "\n";
        EXPECT_GE(across, kMinimum) << c.scene << ": " << c.path;
    }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// A child's aim is rough: every spot a tool is dropped on takes it within 1.5 times the
// drawn spot, in every scene.
TEST_F(ContentSceneTest, EveryDropZoneIsAtLeastOneAndAHalfTimesItsSpot) {
    int spots = 0;
    for (const std::string& scene : SceneNames()) {
        Load(scene);
        ForEachObject([&](owie::SceneObject& o) {
            auto* tool = o.GetComponent<HoldItemOverItem>();
            if (!tool) return;
            for (const auto& target : tool->targetItems) {
                if (!target) continue;
                auto* shape = target->GetComponent<owie::BoxShape>();
                auto* rect = target->GetComponent<owie::RectTransform>();
                if (!shape || !rect) continue;
                ++spots;
                owie::Vec2 drawn = rect->sizeDelta;
                std::string id = scene + ": " + target->Path();
                EXPECT_GE(shape->size.x, 1.5f * drawn.x - 0.5f) << id;
                EXPECT_GE(shape->size.y, 1.5f * drawn.y - 0.5f) << id;
            }
        });
    }
    EXPECT_GT(spots, 10);
}

}  // namespace
}  // namespace game::test

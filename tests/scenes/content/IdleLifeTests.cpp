#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/Scripts/Menu/Menu.h"
#include "game/Scripts/Menu/MenuManager.h"
#include "platform/backend/render/RenderListBuilder.h"
#include "platform/core/Application.h"
#include "platform/core/World.h"
#include "platform/ui/ParentalGate.h"
#include "tests/scenes/content/ContentSceneFixture.h"

namespace game::test {
namespace {

// What a frame shows, as a screenshot would tell it apart: every picture's corners to the
// pixel, its colour to the 8-bit step, and every text.
uint64_t FrameSignature(const owie::World& world) {
    owie::RenderList list;
    owie::RenderListBuilder::Build(world, list);
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    auto px = [&](float v) { mix(static_cast<uint64_t>(std::llround(v))); };
    auto colour = [&](const owie::Color& c) {
        for (float v : {c.r, c.g, c.b, c.a}) px(v * 255);
    };
    for (const auto& item : list.items) {
        if (const auto* q = std::get_if<owie::RenderQuad>(&item)) {
            mix(std::hash<std::string>{}(q->sprite));
            for (const auto& v : q->vertices) {
                px(v.position.x);
                px(v.position.y);
            }
            colour(q->color);
        } else {
            const auto& t = std::get<owie::RenderText>(item);
            for (const auto& run : t.runs) mix(std::hash<std::string>{}(run.text));
            px(t.box.min.x);
            px(t.box.min.y);
            colour(t.color);
        }
    }
    return h;
}

constexpr double kIdleSeconds = 20;
constexpr double kSampleSeconds = 0.25;
// The longest a screen may stand still while nothing touches it.
constexpr double kLongestStill = 2.0;

class IdleLifeTest : public ContentSceneTest {
protected:
    // The longest stretch, in seconds, over which the sampled frames did not change, with
    // no touch for kIdleSeconds.
    double LongestStill() {
        uint64_t last = FrameSignature(world);
        double still = 0, longest = 0;
        const int perSample = static_cast<int>(kSampleSeconds * 60 + 0.5);
        for (double t = 0; t < kIdleSeconds; t += kSampleSeconds) {
            Frames(perSample);
            uint64_t now = FrameSignature(world);
            still = now == last ? still + kSampleSeconds : 0;
            longest = std::max(longest, still);
            last = now;
        }
        return longest;
    }

    // The popups of the loaded scene, by path.
    std::vector<std::string> Popups() {
        std::vector<std::string> found;
        ForEachObject([&](owie::SceneObject& o) {
            owie::SceneObject* parent = o.Parent();
            if (parent && parent->Name() == "PopUps" && o.GetComponent<Menu>())
                found.push_back(o.Path());
        });
        return found;
    }
};

// A child who stops touching still sees the screen live: something breathes, blinks, sways
// or drifts on every screen at least every 2 s.
TEST_F(IdleLifeTest, EveryScreenMovesWithinTwoSecondsWithoutATouch) {
    for (const std::string& scene : SceneNames()) {
        Load(scene);
        Frames(1);
        EXPECT_LT(LongestStill(), kLongestStill) << scene;
    }
}

TEST_F(IdleLifeTest, EveryPopupMovesWithinTwoSecondsWithoutATouch) {
    int popups = 0;
    for (const std::string& scene : SceneNames()) {
        Load(scene);
        Frames(1);
        for (const std::string& path : Popups()) {
            Load(scene);
            Frames(1);
            owie::SceneObject* canvas = world.Find("Canvas");
            auto* menus = canvas ? canvas->GetComponent<MenuManager>() : nullptr;
            ASSERT_TRUE(menus) << scene;
            owie::SceneObject* popup = nullptr;
            ForEachObject([&](owie::SceneObject& o) {
                if (o.Path() == path) popup = &o;
            });
            ASSERT_TRUE(popup) << scene << ": " << path;
            menus->ShowPopUpMenu(popup);
            ++popups;
            EXPECT_LT(LongestStill(), kLongestStill) << scene << ": " << path;
        }
    }
    EXPECT_GE(popups, 10);
}

TEST_F(IdleLifeTest, TheParentsGateMovesWithinTwoSecondsWithoutATouch) {
    Load("MainScene");
    Frames(1);
    owie::Application::OpenURL("https://example.org/");
    Frames(1);
    ASSERT_TRUE(owie::ParentalGate::IsOpen());
    EXPECT_LT(LongestStill(), kLongestStill);
}

}  // namespace
}  // namespace game::test

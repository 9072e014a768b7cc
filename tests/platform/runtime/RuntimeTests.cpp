/*
 * Checks that whole runtimes can live side by side in one process and that a runtime takes its
 * services with it when it goes. Each Side owns an EngineContext, a world and a Runtime, all built
 * from the same scene text, and the test steps the worlds in turn. Static calls such as Time,
 * Input and Random act on the current context, so test code makes them through Side::In, while
 * pointer input is queued in `feed` and runs during the next step. Differences in taps, time,
 * random draws and layout then show whether anything leaked across.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Input.h"
#include "platform/core/PointerDispatch.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Physics2D.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"

namespace owie {
namespace {

// Turns two effects into numbers: clicks that arrive through the button's onClick link, and
// overlap begins reported by physics. The scene can name it and its Add operation because the
// fixture registers both.
class Counter : public Component {
public:
    int clicks = 0;
    int overlaps = 0;
    void Add() { ++clicks; }
    void OnOverlapBegin(TriggerShape&) override { ++overlaps; }
};

// A button in the middle, a label held to the top-right corner, and two touching shapes.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "Counter"}], "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [240, 240]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Canvas", "component": "Counter", "operation": "Add"}]}]},
    {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                       "pivot": [1, 1], "anchoredPosition": [-10, -10], "sizeDelta": [100, 50]}]}]},
  {"name": "A", "components": [{"type": "BoxShape", "size": [1, 1]}, {"type": "Counter"}]},
  {"name": "B", "position": [0.5, 0, 0], "components": [{"type": "BoxShape", "size": [1, 1]}]}]})";

// One runtime in a context of its own, on a screen `width` pixels wide, with the scene above.
struct Side {
    EngineContext context;
    std::optional<World> world;
    std::unique_ptr<Runtime> runtime;
    // Calls to make from the runtime's input callback. They are dropped once run, so a press or
    // release happens in a single frame.
    std::vector<std::function<void()>> feed;

    explicit Side(int width) {
        // Covers the whole constructor, so the screen size, world, runtime and scene all belong to
        // this side's context.
        EngineContext::Scope use(context);
        Screen::SetSize(width, 1280, 320);
        world.emplace();
        runtime = std::make_unique<Runtime>(*world);
        runtime->AddInput([this] {
            for (auto& f : feed) f();
            feed.clear();
        });
        std::vector<std::string> problems;
        auto doc = SceneLoader::Parse(kScene, "Side.json", problems);
        // A failed parse becomes an empty result, so one check reports both kinds of failure. It
        // is an EXPECT because a fatal gtest assertion cannot be used in a constructor.
        auto built = doc ? SceneLoader::Build(*doc, "Side.json", *world, problems) : std::nullopt;
        EXPECT_TRUE(built) << ::testing::PrintToString(problems);
        if (built) SceneLoader::Activate(*built);
    }
    ~Side() {
        // The runtime was built on a reference to the world, so it has to go first.
        runtime.reset();
        world.reset();
    }
    // Runs `f` with this side's context current and returns its result. The earlier context
    // applies again once the scope ends.
    template <class F>
    auto In(F f) {
        EngineContext::Scope use(context);
        return f();
    }
    Counter& Canvas() { return *world->Find("Canvas")->GetComponent<Counter>(); }
    // The label hangs from the top-right corner with an offset of -10, so x is half the canvas
    // width less 10: 350 on a 720 pixel screen, 630 on a 1280 pixel one.
    float CornerX() { return world->Find("Corner")->LocalPosition().x; }
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Type registration comes before any Side is made, since building the scene looks the
        // names up.
        Runtime::RegisterTypes(nullptr);
        TypeRegistry::Get().Add<Counter>("Counter").Operation("Add", &Counter::Add);
    }
};

TEST_F(RuntimeTest, TwoRuntimesInOneProcessStepInTurnAndShareNothing) {
    Side narrow(720), wide(1280);
    narrow.In([] { Random::Seed(5); });
    wide.In([] { Random::Seed(5); });
    // Only the narrow side draws here. The wide side makes its first draw at the end and must get
    // the same number, which a shared generator would already have moved past.
    int first = narrow.In([] { return Random::Range(0, 1000000); });
    for (int i = 0; i < 6; ++i) {
        narrow.world->Step(1.0 / 60);
        // Twice the frame time of the other side, so equal frame counts must still give different
        // game times.
        wide.world->Step(1.0 / 30);
    }
    // A tap on the narrow one's button only.
    narrow.feed.push_back([] { Input::PressPointer({360, 640}); });
    narrow.world->Step(1.0 / 60);
    wide.world->Step(1.0 / 30);
    narrow.feed.push_back([] { Input::ReleasePointer({360, 640}); });
    narrow.world->Step(1.0 / 60);
    wide.world->Step(1.0 / 30);
    narrow.In([] { Application::Quit(); });

    narrow.In([&] {
        EXPECT_EQ(&World::Current(), &*narrow.world);
        // Six frames before the tap, one for the press and one for the release.
        EXPECT_EQ(Time::FrameCount(), 8u);
        EXPECT_NEAR(Time::GameTime(), 8.0 / 60, 1e-9);
        EXPECT_FALSE(Input::PointerHeld());
        EXPECT_TRUE(Application::QuitRequested());
    });
    wide.In([&] {
        EXPECT_EQ(&World::Current(), &*wide.world);
        EXPECT_EQ(Time::FrameCount(), 8u);
        EXPECT_NEAR(Time::GameTime(), 8.0 / 30, 1e-9);
        EXPECT_FALSE(Application::QuitRequested());
        EXPECT_EQ(Random::Range(0, 1000000), first) << "its own draws, from its own seed";
    });
    EXPECT_EQ(narrow.Canvas().clicks, 1);
    EXPECT_EQ(wide.Canvas().clicks, 0) << "the other runtime's tap";
    // Each lays out on its own screen.
    EXPECT_NEAR(narrow.CornerX(), 360 - 10, 1e-3);
    EXPECT_NEAR(wide.CornerX(), 640 - 10, 1e-3);
    // Each world's physics steps its own shapes: one pair each, begun once.
    EXPECT_EQ(narrow.world->Find("A")->GetComponent<Counter>()->overlaps, 1);
    EXPECT_EQ(wide.world->Find("A")->GetComponent<Counter>()->overlaps, 1);
}

// Everything a runtime attached goes with it; the world stays, without services.
TEST_F(RuntimeTest, ItsServicesLeaveTheWorldWithIt) {
    Side side(720);
    side.world->Step(1.0 / 60);
    // These two checks show that physics and pointer hits worked beforehand; otherwise their
    // absence below would prove nothing.
    ASSERT_TRUE(side.In([] { return Physics2D::IsAttached(); }));
    ASSERT_NE(side.In([] { return PointerDispatch::HitAt({360, 640}); }), nullptr);
    side.runtime.reset();
    side.In([&] {
        // On a screen this wide a live layout would move the corner label to 630, so finding it
        // still at 350 means no layout ran.
        Screen::SetSize(1280, 1280, 320);
        side.world->Step(1.0 / 60);
        EXPECT_NEAR(side.CornerX(), 360 - 10, 1e-3) << "no layout once the runtime is gone";
        EXPECT_EQ(PointerDispatch::HitAt({640, 640}), nullptr);
        EXPECT_FALSE(Physics2D::IsAttached());
    });
}

}  // namespace
}  // namespace owie

/*
 * Times pointer dispatch and layout over the same 500-object scene. Each benchmark builds its own
 * scene before its loop, so the building stays out of the measured time, and one world step gives
 * every object a first frame before timing starts.
 */
#include <benchmark/benchmark.h>

#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/PointerDispatch.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace owie;

// 500 UI objects: 25 panels of 19 images each, a button on every image.
struct UiScene {
    // hooks is built from world, so world must be declared first: members are built in this order
    // and torn down in reverse.
    World world;
    WorldHooks hooks{world};
    UiScene() {
        Screen::SetSize(720, 1280, 320);
        world.CreateObject("Main Camera")->AddComponent<Camera>();
        SceneObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        for (int p = 0; p < 25; ++p) {
            SceneObject* panel = world.CreateObject("Panel" + std::to_string(p), canvas);
            auto* r = panel->AddComponent<RectTransform>();
            r->sizeDelta = {700, 1200};
            for (int i = 0; i < 19; ++i) {
                SceneObject* item = world.CreateObject("Item" + std::to_string(i), panel);
                auto* ir = item->AddComponent<RectTransform>();
                ir->sizeDelta = {60, 60};
                // Items are 60 wide but 30 apart, so neighbours overlap by half. Offsets run from
                // x -300 to 240, and from y -500 in panel 0 to 460 in panel 24.
                ir->anchoredPosition = {static_cast<float>(-300 + 30 * i),
                                        static_cast<float>(-500 + 40 * p)};
                item->AddComponent<Image>();
                item->AddComponent<Button>();
            }
        }
        UiSystem::Attach(hooks);
        world.Step(1.0 / 60);
    }
};

void BM_PointerDispatchOver500UiObjects(benchmark::State& state) {
    UiScene scene;
    // Input is static, so state left by an earlier benchmark is cleared here.
    Input::Reset();
    bool down = false;
    for (auto _ : state) {
        Input::BeginFrame();
        // Alternate press and release, so every pass hit-tests the whole canvas once.
        down = !down;
        if (down) {
            Input::PressPointer({200, 300});
        } else {
            Input::ReleasePointer({200, 300});
        }
        PointerDispatch::Dispatch();
    }
}
BENCHMARK(BM_PointerDispatchOver500UiObjects)->Unit(benchmark::kMicrosecond);

void BM_LayoutOf500UiObjects(benchmark::State& state) {
    UiScene scene;
    // Nothing changes between passes, so this times layout of an unchanged tree.
    for (auto _ : state) UiSystem::Layout(scene.world);
}
BENCHMARK(BM_LayoutOf500UiObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/World.h"
#include "platform/physics/BoxShape.h"
#include "platform/physics/CircleShape.h"
#include "platform/physics/Physics2D.h"

namespace owie {
namespace {

class StayCounter : public Component {
public:
    int* stays = nullptr;
    void OnOverlapStay(TriggerShape&) override { ++*stays; }
};

// A busy scene: 200 switched-on shapes spread over a grid, boxes and circles, some turned; 40 of
// them sit in pairs that overlap, the rest touch nothing.
class BusyScene {
public:
    static constexpr int kShapes = 200;
    static constexpr int kOverlapping = 40;

    BusyScene() {
        Physics2D::Attach(hooks);
        int cells = kShapes - kOverlapping / 2;
        for (int i = 0; i < cells; ++i) {
            Vec3 at{static_cast<float>(i % 15) * 2.0f, static_cast<float>(i / 15) * 2.0f, 0};
            bool paired = i < kOverlapping / 2;
            Add(i, at, i % 2 == 0, paired);
            // A partner of the other kind, so the pairs mix box and circle tests.
            if (paired) Add(i + cells, at + Vec3{0.6f, 0.3f, 0}, i % 2 != 0, true);
        }
    }

    World world;
    WorldHooks hooks{world};
    int stays = 0;

private:
    void Add(int i, Vec3 at, bool box, bool counted) {
        SceneObject* o = world.CreateObject("Shape" + std::to_string(i));
        o->SetPosition(at);
        if (i % 3 == 0) o->SetLocalRotation(30);
        if (box) {
            o->AddComponent<BoxShape>()->size = {1, 0.8f};
        } else {
            o->AddComponent<CircleShape>()->radius = 0.5f;
        }
        if (counted) o->AddComponent<StayCounter>()->stays = &stays;
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    BusyScene scene;
    Physics2D::Step();  // the pairs begin; every step after this is all Stays
    scene.stays = 0;
    Physics2D::Step();
    if (scene.stays != BusyScene::kOverlapping) {
        state.SkipWithError("the scene does not have the intended overlaps");
        return;
    }
    for (auto _ : state) {
        Physics2D::Step();
        benchmark::DoNotOptimize(scene.stays);
    }
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_OverlapPoint(benchmark::State& state) {
    BusyScene scene;
    Vec2 point{0.3f, 0.15f};
    if (!Physics2D::OverlapPoint(point)) {
        state.SkipWithError("nothing under the probe point");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(Physics2D::OverlapPoint(point));
}
BENCHMARK(BM_OverlapPoint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace owie

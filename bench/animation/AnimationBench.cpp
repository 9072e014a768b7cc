#include <benchmark/benchmark.h>

#include "platform/animation/Animator.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace owie {
namespace {

// A busy screen: every controller loops a clip that moves and scales its object and fades
// the picture below it.
std::shared_ptr<const AnimationClip> BobClip() {
    std::vector<AnimationClip::Problem> problems;
    auto clip = AnimationClip::Parse(Json::parse(R"({"loop": true, "tracks": [
        {"property": "position", "keys": [[0, [0, 0]], [0.5, [0, 12]], [1, [0, 0]]]},
        {"property": "scale", "keys": [[0, [1, 1]], {"time": 0.5, "value": [1.1, 1.1], "ease": "smooth"}, [1, [1, 1]]]},
        {"path": "Icon", "property": "alpha", "keys": [[0, 1], [0.5, 0.6], [1, 1]]}]})"),
                                     problems);
    if (!problems.empty()) std::abort();
    return clip;
}

void AdvanceControllers(benchmark::State& state) {
    World world;
    auto clip = BobClip();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        SceneObject* o = world.CreateObject("Badge" + std::to_string(i));
        world.CreateObject("Icon", o)->AddComponent<Image>();
        auto* anim = o->AddComponent<Animator>();
        anim->states.push_back({"Bob", clip, {}});
        // Spread the phases so the key searches differ from object to object.
        anim->Play("Bob", 0, static_cast<float>(i % 60) / 60.0f);
    }
    for (auto _ : state) {
        Animator::AdvanceAll(1.0f / 60, &world);
        benchmark::ClobberMemory();
    }
    state.counters["per controller"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(AdvanceControllers)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace owie

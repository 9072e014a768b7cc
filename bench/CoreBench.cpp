/*
 * Measures three costs: stepping a crowded World, loading a scene from disk, and a whole headless
 * process from spawn to exit. The first two call the engine in this process; the third spawns the
 * player and reports the wall time that bench::RunPlayer returns.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/PlayerProcess.h"
#include "game/GameTypes.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"

namespace {

using namespace owie;

class Ticker : public Component {
public:
    float value = 0;
    void OnFrame() override { value += 0.5f; }
};

// At 1/60 per step, 1e9 would take 60 billion steps to pass, so these routines stay waiting
// throughout the benchmark.
Routine LongWait() {
    co_await Wait(1e9);
}

// 1,000 objects in a shallow tree, two every-frame components each, 10,000 waiting routines.
void BM_Frame(benchmark::State& state) {
    World world;
    SceneObject* root = world.CreateObject("Root");
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 1000; ++i) {
        // The first 20 objects hang under the root and the rest are dealt out among them: object
        // 45 goes under object 5, giving each of the 20 parents 49 children.
        SceneObject* parent = i < 20 ? root : objects[static_cast<size_t>(i % 20)];
        SceneObject* o = world.CreateObject("Object" + std::to_string(i), parent);
        o->AddComponent<Ticker>();
        o->AddComponent<Ticker>();
        objects.push_back(o);
    }
    for (int i = 0; i < 10000; ++i)
        objects[static_cast<size_t>(i % 1000)]->GetComponent<Ticker>()->StartRoutine(LongWait());
    // One step outside the timed loop keeps first-frame work out of the figures.
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    state.counters["routines"] = static_cast<double>(world.Routines().LiveCount());
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

std::string ThousandObjectScene() {
    std::string text = R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "Canvas", "scale": [0.0078125, 0.0078125, 1], "children": [)";
    for (int i = 0; i < 999; ++i) {
        // JSON allows no trailing comma, so the separator goes before each item except the first.
        if (i > 0) text.append(",");
        text.append(R"({"name": "Item)").append(std::to_string(i));
        text.append(
            R"(", "position": [10, 20], "components": [{"type": "Image", "color": "#ffcc00", "fillAmount": 0.5}]})");
    }
    text.append("]}]}");
    return text;
}

void BM_LoadThousandObjectScene(benchmark::State& state) {
    Runtime::RegisterTypes(game::RegisterGameTypes);
    std::string path = (std::filesystem::temp_directory_path() / "owie-bench-scene.json").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader reads it.
    std::ofstream(path) << ThousandObjectScene();
    for (auto _ : state) {
        // A fresh World each time keeps objects from piling up; its construction and destruction
        // count in the measured time.
        World world;
        std::vector<std::string> problems;
        auto built = SceneLoader::LoadFile(path, "Bench.json", world, problems);
        if (!built) state.SkipWithError("scene did not load");
        SceneLoader::Activate(*built);
        benchmark::DoNotOptimize(world.ObjectCount());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadThousandObjectScene)->Unit(benchmark::kMillisecond);

// A headless start as a user meets it: a new process that sets everything up, runs the first
// frame of the first scene and exits, from spawning it to its exit.
void BM_HeadlessProcessStartFirstFrameAndExit(benchmark::State& state) {
    std::string prefs = bench::PlayerFile("prefs.json");
    long peakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, a run could start from preferences the previous one saved.
        std::filesystem::remove(prefs);
        state.ResumeTiming();
        bench::ProcessRun run = bench::RunPlayer({"--headless", "--frames", "1", "--prefs", prefs});
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.wallSeconds);
        peakKb = std::max(peakKb, run.peakResidentKb);
    }
    state.counters["peakResidentMiB"] = static_cast<double>(peakKb) / 1024;
    std::filesystem::remove(prefs);
}
// Manual time makes the value given to SetIterationTime the reported one, and the fixed count
// bounds how many processes are spawned.
BENCHMARK(BM_HeadlessProcessStartFirstFrameAndExit)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/Player.h"
#include "bench/PlayerProcess.h"
#include "game/GameTypes.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneLoader.h"

namespace {

using namespace owie;

std::string ContentDir() {
    return Player::ContentDirectory(Options{});
}

// Read, check and build the treatment scene, then bring it to life.
void BM_LoadLevel(benchmark::State& state) {
    Runtime::RegisterTypes(game::RegisterGameTypes);
    Runtime::SetAssetDirectories(ContentDir(), Player::SoundDirectory());
    for (auto _ : state) {
        World world;
        std::vector<std::string> problems;
        auto built = SceneLoader::LoadFile(ContentDir() + "/scenes/Level.json", "Level.json", world,
                                           problems);
        if (!built) {
            state.SkipWithError("Level did not load");
            break;
        }
        SceneLoader::Activate(*built);
        world.FlushDestroyed();
        benchmark::DoNotOptimize(world.ObjectCount());
        game::ResetGameState();
    }
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

bool AnyHeld(const SceneObject& o) {
    if (auto* drag = o.GetComponent<game::ItemDragScript>(); drag && drag->isHoldingItem)
        return true;
    for (int i = 0; i < o.ChildCount(); ++i) {
        if (AnyHeld(*o.Child(i))) return true;
    }
    return false;
}

bool AnyToolHeld(const World& world) {
    for (const auto& root : world.Roots()) {
        if (AnyHeld(*root)) return true;
    }
    return false;
}

// Every frame of a whole treatment while the bot plays it, from the scene's first frame to the
// last phase done: pressing, dragging and holding tools over spots, pickers, the bone puzzle
// and the stitching, turning phases. One iteration is one treatment; the counters are the
// frames' own times.
void BM_LevelFramesOfAWholeTreatment(benchmark::State& state) {
    Log::SetStderr(false);
    int patient = static_cast<int>(state.range(0));
    std::string prefs = (std::filesystem::temp_directory_path() / "owie-bench-level.json").string();
    std::vector<double> frameUs;
    int held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game::ResetGameState();
        std::filesystem::remove(prefs);
        auto player = std::make_unique<Player>();
        Options options;
        options.headless = true;
        options.scene = "Level";
        options.patient = patient;
        options.prefsPath = prefs;
        options.seed = 3 + patient;
        options.autoplay = true;
        std::string error;
        if (!player->Start(options, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
        while (!player->AutoPlayer()->Finished() &&
               player->FramesRun() < Host::kAutoplayFrameLimit) {
            auto began = std::chrono::steady_clock::now();
            player->Frame();
            frameUs.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began)
                    .count());
            held += AnyToolHeld(player->GetWorld()) ? 1 : 0;
        }
        state.PauseTiming();
        bool succeeded = player->AutoPlayer()->Succeeded();
        player.reset();
        state.ResumeTiming();
        if (!succeeded) {
            state.SkipWithError("the bot did not finish the treatment");
            break;
        }
    }
    auto frames = static_cast<double>(frameUs.size());
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["frameMedianUs"] = bench::Percentile(frameUs, 50);
    state.counters["frameP99Us"] = bench::Percentile(frameUs, 99);
    state.counters["frameMaxUs"] = bench::Percentile(frameUs, 100);
    // The frames' own time per treatment; the iteration time also holds the held-tool count.
    double totalUs = 0;
    for (double us : frameUs) totalUs += us;
    state.counters["framesMsPerTreatment"] =
        benchmark::Counter(totalUs / 1000, benchmark::Counter::kAvgIterations);
    state.counters["heldShare"] = frames > 0 ? held / frames : 0;
    Log::SetStderr(true);
    std::filesystem::remove(prefs);
}
BENCHMARK(BM_LevelFramesOfAWholeTreatment)
    ->DenseRange(0, 7)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A whole treatment as a user of the headless player meets it: a new process that starts in
// the treatment, lets the bot play it to the end and exits. timesRealTime is the game time
// played over the wall time taken, process start included.
void BM_HeadlessProcessWholeTreatment(benchmark::State& state) {
    int patient = static_cast<int>(state.range(0));
    std::string prefs = bench::PlayerFile("treatment.json");
    std::string stats = bench::PlayerFile("treatment-stats.json");
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(prefs);
        state.ResumeTiming();
        bench::ProcessRun run = bench::RunPlayer(
            {"--headless", "--scene", "Level", "--patient", std::to_string(patient), "--seed",
             std::to_string(3 + patient), "--autoplay", "--prefs", prefs, "--stats", stats});
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        state.SetIterationTime(run.wallSeconds);
        wallSeconds += run.wallSeconds;
        gameSeconds += Json::parse(std::ifstream(stats)).value("gameSeconds", 0.0);
    }
    state.counters["timesRealTime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["gameSeconds"] =
        benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    std::filesystem::remove(prefs);
    std::filesystem::remove(stats);
}
BENCHMARK(BM_HeadlessProcessWholeTreatment)
    ->DenseRange(0, 7)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

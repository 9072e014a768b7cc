#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Player.h"
#include "game/GameTypes.h"
#include "game/Scripts/Level/ItemDragScript.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/runtime/Runtime.h"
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

// Frames of the treatment while the bot plays it: pressing, dragging and holding tools over
// spots, opening pickers, turning phases. Every iteration is one frame of that play.
void BM_LevelFrameWhileTheBotTreats(benchmark::State& state) {
    Log::SetStderr(false);
    game::ResetGameState();
    std::string prefs = (std::filesystem::temp_directory_path() / "owie-bench-level.json").string();
    std::filesystem::remove(prefs);
    Player player;
    Options options;
    options.headless = true;
    options.scene = "Level";
    options.prefsPath = prefs;
    options.seed = 3;
    options.autoplay = true;
    std::string error;
    if (!player.Start(options, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int held = 0;
    for (auto _ : state) {
        player.Frame();
        held += AnyToolHeld(player.GetWorld()) ? 1 : 0;
    }
    state.counters["framesWithAToolHeld"] =
        benchmark::Counter(held, benchmark::Counter::kAvgIterations);
    Log::SetStderr(true);
    std::filesystem::remove(prefs);
}
// About 25 s of play: the bot is still treating when the run ends.
BENCHMARK(BM_LevelFrameWhileTheBotTreats)->Iterations(1500)->Unit(benchmark::kMicrosecond);

}  // namespace

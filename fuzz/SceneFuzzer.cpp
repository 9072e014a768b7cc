// A scene file through the checker (read, templates, build, the game's rules) and, when it
// loads, brought to life and run for a few frames: a bad file may be refused, never crash.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/GameTypes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneChecker.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        owie::Log::SetStderr(false);
        owie::Runtime::RegisterTypes(game::RegisterGameTypes);
        owie::Runtime::SetAssetDirectories(OWIE_CONTENT_DIR, OWIE_GENERATED_DIR "/sounds");
        return true;
    }();
    (void)ready;
    const std::string path = owie::fuzz::WriteScratch("Fuzz.json", data, size);
    if (!owie::SceneChecker::CheckFile(path, "Fuzz.json").empty()) return 0;

    game::ResetGameState();
    owie::World world;
    owie::Runtime runtime(world);
    std::vector<std::string> problems;
    auto built = owie::SceneLoader::LoadFile(path, "Fuzz.json", world, problems);
    if (!built) __builtin_trap();  // the checker passed it
    owie::SceneLoader::Activate(*built);
    for (int i = 0; i < 3; ++i) world.Step(1.0 / 60);
    return 0;
}

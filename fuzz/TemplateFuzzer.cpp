// A shared template file, included by a scene that uses every template it defines.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "game/GameTypes.h"
#include "platform/core/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneChecker.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        owie::Log::SetStderr(false);
        owie::Runtime::RegisterTypes(game::RegisterGameTypes);
        owie::Runtime::SetAssetDirectories(OWIE_CONTENT_DIR, OWIE_GENERATED_DIR "/sounds");
        // Made before the first WriteScratch into it, since opening a file for writing does not
        // create missing folders.
        std::filesystem::create_directories(owie::fuzz::ScratchFolder() + "/templates");
        owie::SceneLoader::SetTemplateDirectory(owie::fuzz::ScratchFolder() + "/templates");
        return true;
    }();
    (void)ready;
    owie::fuzz::WriteScratch("templates/Fuzz.json", data, size);
    nlohmann::json uses = nlohmann::json::array();
    std::string text(reinterpret_cast<const char*>(data), size);
    // With exceptions off, bad syntax yields a discarded value that is not an object, so uses
    // stays empty and the scene still includes the raw file. The last argument lets comments
    // through.
    auto doc = nlohmann::json::parse(text, nullptr, false, true);
    if (doc.is_object() && doc.contains("templates") && doc["templates"].is_object()) {
        int n = 0;
        for (const auto& [name, body] : doc["templates"].items()) {
            // Numbered names keep the objects distinct: two templates become Use0 and Use1.
            uses.push_back({{"name", "Use" + std::to_string(n++)}, {"template", name}});
        }
    }
    nlohmann::json scene = {{"include", {"Fuzz"}}, {"objects", uses}};
    // By default dump throws on invalid UTF-8; replace writes a substitute character instead.
    std::string sceneText = scene.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::string path = owie::fuzz::WriteScratch(
        "Scene.json", reinterpret_cast<const uint8_t*>(sceneText.data()), sceneText.size());
    (void)owie::SceneChecker::CheckFile(path, "Scene.json");
    return 0;
}

#include "app/GameStart.h"

#include <filesystem>

#include "game/GameTypes.h"
#include "game/Scripts/GlobalVariables.h"
#include "platform/clock/Culture.h"
#include "platform/clock/LocalClock.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PreferenceStore.h"

namespace owie {

bool PrepareGame(const Options& options, const std::string& content, const std::string& sounds,
                 std::string* error) {
    Runtime::RegisterTypes(game::RegisterGameTypes);
    std::error_code ec;
    if (!std::filesystem::is_directory(content + "/scenes", ec)) {
        *error = "No game content in " + content + " (set --content or OWIE_CONTENT_DIR)";
        return false;
    }
    Runtime::SetAssetDirectories(content, sounds);
    if (!Settings::Load(content + "/settings.json", error)) return false;

    if (!options.culture.empty()) {
        const Culture* c = Culture::Find(options.culture);
        if (!c) {
            *error = "Unknown culture '" + options.culture + "'";
            return false;
        }
        Culture::SetCurrent(*c);
    } else {
        Culture::SetCurrent(Culture::FromEnvironment());
    }
    if (options.seed) Random::Seed(*options.seed);

    std::string prefsPath =
        options.prefsPath.empty() ? PreferenceStore::DefaultPath() : options.prefsPath;
    std::string prefsError;
    if (!Prefs().Open(prefsPath, &prefsError)) {
        *error = "Cannot keep preferences in " + prefsPath + ": " + prefsError;
        return false;
    }
    if (!options.now.empty()) {
        auto start = LocalClock::ParseCommandLine(options.now);
        if (!start) {
            *error = "--now needs a local time like 2026-12-24T08:30:00, got '" + options.now + "'";
            return false;
        }
        LocalClock::SetStart(*start, [] { return Time::RealTime(); });
    }
    return true;
}

bool LoadFirstScene(const Options& options, const std::string& content, std::string* error) {
    SceneManager& scenes = SceneManager::Get();
    if (!scenes.Configure(content + "/scenes", error)) return false;
    std::string first = options.scene.empty() ? scenes.BuildList().front() : options.scene;
    if (options.patient && first == "Level")
        game::GlobalVariables::selectedCharacterIndex = *options.patient;
    if (!scenes.LoadNow(first, error)) {
        *error = "Can't load scene: " + *error;
        return false;
    }
    return true;
}

}  // namespace owie

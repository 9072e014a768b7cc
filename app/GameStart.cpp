/*
 * Brings the game from parsed options to a loaded first scene, in two steps that stop at the first
 * failure and leave a message in the caller's error string. PrepareGame sets up process-wide
 * state: types, asset folders, settings, ads, culture, random seed, preferences and clock.
 * LoadFirstScene then picks a scene, has the build list checked and loads the scene into the
 * current world. It has to run after PrepareGame, because loading uses the registered types and
 * folders.
 */
#include "app/GameStart.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include "game/GameTypes.h"
#include "game/Scripts/GlobalVariables.h"
#include "game/Scripts/Level/LevelManager.h"
#include "platform/ads/HouseAds.h"
#include "platform/clock/Culture.h"
#include "platform/clock/LocalClock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneChecker.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PreferenceStore.h"

namespace owie {

// Joins with ", " except before the last name, which gets " and ": three names give "a, b and c",
// two give "a and b", one stands alone and an empty list gives an empty string.
std::string Listed(const std::vector<std::string>& names) {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

bool PrepareGame(const Options& options, const std::string& content, const std::string& sounds,
                 std::string* error) {
    Runtime::RegisterTypes(game::RegisterGameTypes);
    std::error_code ec;
    if (content.empty()) {
        *error =
            "The game's data is missing: no share/owie-clinic beside the folder of the "
            "game's program (reinstall the game, or give --content DIR)";
        return false;
    }
    // The error_code overload reports a missing or unreadable folder as false instead of throwing,
    // so the user gets the message below.
    if (!std::filesystem::is_directory(content + "/scenes", ec)) {
        *error = "No game content in " + content + " (no scenes folder there)";
        return false;
    }
    if (sounds.empty() || !std::filesystem::is_directory(sounds, ec)) {
        *error =
            "The game's sounds are missing: no share/owie-clinic/sounds beside the folder of the "
            "game's program (reinstall the game, or rebuild it)";
        return false;
    }
    Runtime::SetAssetDirectories(content, sounds);
    // Settings are loaded before the ads are made, since HouseAds::FromSettings is called right
    // after.
    if (!Settings::Load(content + "/settings.json", error)) return false;
    // The ads the game ships: our own house cards. Tests install a scripted provider instead.
    if (!ads::AdsSdk::Current())
        ads::AdsSdk::Install(std::make_unique<ads::HouseAds>(ads::HouseAds::FromSettings()));

    if (!options.culture.empty()) {
        const Culture* c = Culture::Find(options.culture);
        if (!c) {
            std::vector<std::string> names;
            // The invariant culture has an empty name, so it is listed under a word the user can
            // read.
            for (const Culture& known : Culture::All())
                names.push_back(known.name.empty() ? "invariant" : known.name);
            *error = "Unknown culture '" + options.culture + "'; the cultures are " + Listed(names);
            return false;
        }
        Culture::SetCurrent(*c);
    } else {
        Culture::SetCurrent(Culture::FromEnvironment());
    }
    // The seed is optional rather than zero by default, so --seed 0 counts as a real seed and a
    // run without the option leaves the generator alone.
    if (options.seed) Random::Seed(*options.seed);

    // An empty path at this point is not an error: the warning is logged and Open is still called
    // with it.
    std::string prefsPath =
        options.prefsPath.empty() ? PreferenceStore::DefaultPath() : options.prefsPath;
    if (prefsPath.empty()) {
        Log::Warning(
            "Neither HOME nor XDG_DATA_HOME is set: preferences last only until the game "
            "quits (give --prefs FILE to keep them)");
    }
    std::string prefsError;
    if (!Prefs().Open(prefsPath, &prefsError)) {
        // The store's reason names the file already.
        *error = prefsError;
        // The message starts a sentence for the user, so its first letter is raised; the emptiness
        // test guards the access to character 0.
        if (!error->empty()) (*error)[0] = static_cast<char>(std::toupper((*error)[0]));
        return false;
    }
    if (!options.now.empty()) {
        auto start = LocalClock::ParseCommandLine(options.now);
        if (!start) {
            *error = "--now needs a local time like 2026-12-24T08:30:00, got '" + options.now + "'";
            return false;
        }
        // The world made next starts the frame clock from 0; an earlier one's reading is stale.
        LocalClock::SetStart(*start, [] { return Time::RealTime(); }, 0.0);
    }
    return true;
}

// Failures are reported in a fixed order: problems in the build list, an unknown scene, a
// misplaced --patient, then a failed read or load. The scene file is read early, but its error is
// held back so that the fuller report of the build list comes first.
bool LoadFirstScene(const Options& options, const std::string& content,
                    const std::function<bool()>& buildListChecked, std::string* error) {
    SceneManager& scenes = SceneManager::Get();
    if (!scenes.Configure(content + "/scenes", error)) return false;
    const auto& built = scenes.BuildList();
    std::string first = options.scene.empty() ? built.front() : options.scene;
    const bool known = std::find(built.begin(), built.end(), first) != built.end();
    std::string readError;
    // An unknown name is not read at all; doc stays empty and the message comes from the test of
    // known further down.
    std::optional<Json> doc = known ? scenes.Read(first, &readError) : std::nullopt;
    // A scene that cannot load would leave the game stuck on the one before it, for ever.
    auto problems = buildListChecked() ? std::vector<std::string>()
                                       : SceneChecker::CheckBuildList(content + "/scenes");
    if (!problems.empty()) {
        *error = "The game's scenes do not load:";
        for (const auto& p : problems) *error += "\n  " + p;
        return false;
    }
    if (!known) {
        *error = "Unknown scene '" + first + "'; the scenes are " + Listed(built);
        return false;
    }
    if (options.patient && first != "Level") {
        *error = "--patient chooses the patient of the treatment: give --scene Level too";
        return false;
    }
    // Set before the load, because the level's objects are built during it and the choice has to
    // be in place by then.
    if (options.patient) game::GlobalVariables::selectedCharacterIndex = *options.patient;
    // A patient the treatment has no template for sets up an empty treatment with a warning
    // for each missing picture: the scene's lines wait until the patient is known to exist.
    std::optional<LogCapture> held;
    if (options.patient) {
        held.emplace();
        Log::SetStderr(false);
    }
    // Without a document LoadNow is not called and the read error becomes the message; otherwise
    // LoadNow fills in error itself.
    bool loaded = doc && scenes.LoadNow(first, std::move(*doc), error);
    if (!doc) *error = readError;
    // Restored before the failure return below, so neither outcome leaves later log lines off
    // stderr.
    Log::SetStderr(true);
    if (!loaded) {
        *error = "Can't load scene: " + *error;
        return false;
    }
    if (options.patient) {
        game::LevelManager* level = game::LevelManager::levelManager.Get();
        // No level manager counts as zero patients, so an index given for such a scene is refused
        // instead of followed through a null pointer.
        size_t patients = level ? level->characters.size() : 0;
        // Option parsing admits only indexes of 0 or more, so the cast keeps the value. With 5
        // characters, index 5 is refused with "the patients are 0 to 4".
        if (static_cast<size_t>(*options.patient) >= patients) {
            *error = "No patient " + std::to_string(*options.patient) + ": the patients are 0 to " +
                     std::to_string(static_cast<int>(patients) - 1);
            return false;
        }
        // The patient exists, so the held lines are printed now with the prefix of their level;
        // --quiet drops the informational ones here.
        for (const LogLine& line : held->Lines()) {
            if (options.quiet && line.level == LogLevel::Info) continue;
            const char* prefix = line.level == LogLevel::Error     ? "error: "
                                 : line.level == LogLevel::Warning ? "warning: "
                                                                   : "";
            std::cerr << prefix << line.text << "\n";
        }
    }
    return true;
}

}  // namespace owie

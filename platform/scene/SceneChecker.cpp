/*
 * Loads scenes into a throwaway world and gathers problem lines rather than stopping at the first
 * bad file. CheckFile is the core: it runs the loader, then the registered rules, and trims the
 * result through Shortened. The folder and build list checks call it once per scene and join the
 * lists. The one thing kept between calls is the rule list, so a rule has to be added before the
 * checks that should apply it.
 */
#include "platform/scene/SceneChecker.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "platform/core/Settings.h"
#include "platform/scene/SceneManager.h"

namespace owie {
namespace {
// A function-local static is built on the first call, so AddRule works even from a static
// initializer in another source file.
std::vector<SceneChecker::Rule>& Rules() {
    static std::vector<SceneChecker::Rule> rules;
    return rules;
}
}  // namespace

void SceneChecker::AddRule(Rule rule) {
    Rules().push_back(std::move(rule));
}

std::vector<std::string> SceneChecker::CheckFile(const std::string& path,
                                                 const std::string& displayName) {
    std::vector<std::string> problems;
    // A world of its own: nothing of the checked scene is activated or run.
    World scratch;
    auto built = SceneLoader::LoadFile(path, displayName, scratch, problems);
    if (built) {
        // Rules see only scenes that loaded without a problem, and their roots are still switched
        // off.
        for (const auto& rule : Rules()) rule(displayName, built->roots, problems);
    }
    return Shortened(std::move(problems), displayName);
}

std::vector<std::string> SceneChecker::Shortened(std::vector<std::string> problems,
                                                 const std::string& displayName) {
    // The same fault met again (a component listed a thousand times) is one line.
    std::unordered_set<std::string> seen;
    std::erase_if(problems, [&seen](const std::string& p) { return !seen.insert(p).second; });
    if (problems.size() > kMaxLinesPerFile) {
        // With 53 different problems this leaves 50 lines and adds "3 more problems not shown".
        const size_t rest = problems.size() - kMaxLinesPerFile;
        problems.resize(kMaxLinesPerFile);
        problems.push_back(displayName + ": " + std::to_string(rest) + " more problem" +
                           (rest == 1 ? "" : "s") + " not shown");
    }
    return problems;
}

std::vector<std::string> SceneChecker::CheckBuildList(const std::string& sceneDirectory) {
    SceneManager probe;
    std::string error;
    if (!probe.Configure(sceneDirectory, &error)) return {error};
    std::vector<std::string> problems;
    for (const auto& scene : probe.BuildList()) {
        auto found = CheckFile(probe.ScenePath(scene), scene + ".json");
        problems.insert(problems.end(), found.begin(), found.end());
    }
    return problems;
}

std::vector<std::string> SceneChecker::CheckSettings(const std::string& path) {
    std::string error;
    if (Settings::Load(path, &error)) return {};
    return {error};
}

std::vector<std::string> SceneChecker::CheckDirectory(const std::string& directory) {
    namespace fs = std::filesystem;
    std::vector<std::string> problems;
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) return {directory + ": not a folder"};
    SceneManager probe;
    std::string error;
    // A bad build list does not end the check: the scene files of the folder are still loaded
    // below.
    if (!probe.Configure(directory, &error)) problems.push_back(error);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(directory, ec)) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".json" && name != "build.json") files.push_back(name);
    }
    // Directory iteration has no fixed order; sorting gives the same report on each run.
    std::sort(files.begin(), files.end());
    for (const auto& scene : probe.BuildList()) {
        if (std::find(files.begin(), files.end(), scene + ".json") == files.end()) {
            problems.push_back("build.json: scene '" + scene + "' has no file " + scene + ".json");
        }
    }
    for (const auto& file : files) {
        auto found = CheckFile(directory + "/" + file, file);
        // The line limit holds per file, so the joined list can be longer.
        problems.insert(problems.end(), found.begin(), found.end());
    }
    return problems;
}

}  // namespace owie

// The page's scene check, run under node when the page is built: every scene the page packs
// loads as the page would load it, with the clips it makes from their recipes, so that the page
// need not load them all again at every start. Prints each problem and exits 1 when there is
// any. Usage: node owie-page-check.js CONTENT_DIR
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/SceneChecker.h"

int main(int argc, char** argv) {
    using namespace owie;
    if (argc != 2) {
        std::cerr << "usage: owie-page-check CONTENT_DIR\n";
        return 2;
    }
    std::string content = argv[1];
    Runtime::RegisterTypes(game::RegisterGameTypes);
    Runtime::SetAssetDirectories(content, content + "/sounds");
    std::vector<std::string> clips;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(content + "/sounds", ec)) {
        if (entry.path().extension() == ".json") clips.push_back(entry.path().stem().string());
    }
    AudioClip::ExpectMade(clips);
    auto problems = SceneChecker::CheckBuildList(content + "/scenes");
    auto settings = SceneChecker::CheckSettings(content + "/settings.json");
    problems.insert(problems.end(), settings.begin(), settings.end());
    for (const auto& p : problems) std::cerr << p << "\n";
    if (!problems.empty()) {
        std::cerr << problems.size() << " problem" << (problems.size() == 1 ? "" : "s")
                  << " in the page's scenes\n";
        return 1;
    }
    return 0;
}

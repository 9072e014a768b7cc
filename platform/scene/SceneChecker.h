#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/SceneLoader.h"

namespace owie {

// Loads every scene of a folder without running it and lists every problem.
class SceneChecker {
public:
    // An extra rule over a loaded scene (game invariants that the field types cannot express).
    using Rule =
        std::function<void(const std::string& file, const std::vector<Ref<SceneObject>>& roots,
                           std::vector<std::string>& problems)>;
    static void AddRule(Rule rule);

    // Returns the problems found; none means every scene loads.
    static std::vector<std::string> CheckDirectory(const std::string& directory);
    // Every scene of the build list, loaded as the game would load it: one that cannot load
    // would leave the game stuck on the scene before it.
    static std::vector<std::string> CheckBuildList(const std::string& sceneDirectory);
    // The game's settings file reads as the game reads it.
    static std::vector<std::string> CheckSettings(const std::string& path);
    // One line per problem, each problem once and at most kMaxLinesPerFile of them, then a
    // line with the count of the rest.
    static std::vector<std::string> CheckFile(const std::string& path,
                                              const std::string& displayName);
    static std::vector<std::string> Shortened(std::vector<std::string> problems,
                                              const std::string& displayName);
    static constexpr size_t kMaxLinesPerFile = 50;
};

}  // namespace owie

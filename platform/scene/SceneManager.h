#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace owie {

// A scene being read in the background; it replaces the current scene at the end of the frame
// in which it is ready.
class AsyncSceneLoad {
public:
    bool IsDone() const { return done_; }
    float Progress() const { return done_ ? 1.0f : 0.9f * (ready_ ? 1.0f : 0.0f); }
    bool Failed() const { return failed_; }

    struct Parsed {
        std::optional<Json> doc;
        std::vector<std::string> problems;
    };

private:
    friend class SceneManager;
    std::string name;
    std::future<Parsed> parsed;
    bool ready_ = false;
    bool done_ = false;
    bool failed_ = false;
};

// The build's scenes by name and position, one manager per engine context. Loads take effect
// at the end of the frame: the old scene's objects are destroyed, the new ones created, then
// the scene-loaded notification.
class SceneManager {
public:
    // The current context's.
    static SceneManager& Get();

    // content/scenes: the scene files and build.json, {"scenes": ["First", "Splash", ...]}.
    bool Configure(const std::string& sceneDirectory, std::string* error);
    // Loads go into the hooks' world, at the end of its frames, until the hooks go (or the
    // manager is attached to other hooks); pending loads are dropped either way.
    void Attach(WorldHooks& hooks);

    const std::vector<std::string>& BuildList() const { return buildList_; }
    int BuildIndexOf(const std::string& name) const;
    std::string ScenePath(const std::string& name) const;
    const SceneInfo& ActiveScene() const { return active_; }

    // Returns false with the reason when the scene cannot be loaded; the current scene stays.
    bool LoadScene(const std::string& name, std::string* error);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name, std::string* error);
    // Loads at once, outside the frame (start-up and tests).
    bool LoadNow(const std::string& name, std::string* error);
    // The same in two steps: the file read with its templates expanded, which touches no
    // object, then built into the world.
    std::optional<Json> Read(const std::string& name, std::string* error) const;
    bool LoadNow(const std::string& name, Json doc, std::string* error);

private:
    bool InBuild(const std::string& name, std::string* error) const;
    void Detach();
    void AfterFrame();
    bool Replace(const std::string& name, Json doc, std::string* error);

    World* world_ = nullptr;
    // Which attachment is the live one.
    int attachment_ = 0;
    std::string directory_;
    std::vector<std::string> buildList_;
    SceneInfo active_;
    struct Pending {
        std::string name;
        Json doc;
    };
    std::optional<Pending> pending_;
    std::shared_ptr<AsyncSceneLoad> async_;
};

}  // namespace owie

/*
 * Swaps the world's scene for another one described by JSON. A request is checked against the
 * build list, then its file is read and its templates expanded, and Replace turns the result into
 * objects. LoadNow calls Replace directly, while LoadScene and LoadSceneAsync leave their work in
 * pending_ or async_ for AfterFrame, so that running game code doesn't lose its scene in
 * mid-frame. Configure has to fill the build list before a name is accepted, and Attach has to
 * supply the world before Replace runs.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <chrono>

#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"

namespace owie {
namespace {

std::string Joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += (out.empty() ? "" : "; ") + p;
    return out;
}

// A free function that touches no manager state, so that LoadSceneAsync can run it on another
// thread. Problems travel inside the result, and a failure in either step leaves doc empty.
AsyncSceneLoad::Parsed ReadAndExpand(const std::string& path, const std::string& display) {
    AsyncSceneLoad::Parsed result;
    result.doc = SceneLoader::ReadFile(path, display, result.problems);
    if (result.doc && !SceneLoader::ExpandTemplates(*result.doc, display, result.problems)) {
        result.doc.reset();
    }
    return result;
}

}  // namespace

SceneManager& SceneManager::Get() {
    return EngineContext::Current().Service<SceneManager>();
}

bool SceneManager::Configure(const std::string& sceneDirectory, std::string* error) {
    directory_ = sceneDirectory;
    // The old list goes before the new file is read, so after a false return the list is empty or
    // partly filled, not the previous one.
    buildList_.clear();
    std::vector<std::string> problems;
    auto doc = SceneLoader::ReadFile(sceneDirectory + "/build.json", "build.json", problems);
    if (doc && (!doc->contains("scenes") || !(*doc)["scenes"].is_array())) {
        problems.push_back("build.json: expected {\"scenes\": [names...]}");
    }
    if (problems.empty()) {
        for (const auto& s : (*doc)["scenes"]) {
            // A bad entry is noted and skipped, since get<std::string>() would throw on it; going
            // on lets one run report every bad entry.
            if (!s.is_string()) {
                problems.push_back("build.json: scenes: every entry is a scene name");
                continue;
            }
            std::string name = s.get<std::string>();
            if (std::find(buildList_.begin(), buildList_.end(), name) != buildList_.end()) {
                problems.push_back("build.json: scenes: '" + name + "' is listed twice");
            }
            buildList_.push_back(name);
        }
        if (buildList_.empty()) problems.push_back("build.json: scenes: the list is empty");
    }
    if (!problems.empty()) {
        if (error) *error = Joined(problems);
        return false;
    }
    return true;
}

void SceneManager::Attach(WorldHooks& hooks) {
    Detach();
    world_ = &hooks.GetWorld();
    // The callbacks keep the number they were registered with. After attaching to A (1) and then B
    // (2), A's callbacks compare 1 with 2 and do nothing, so A's removal can't detach B.
    int attachment = ++attachment_;
    hooks.AddSystem(FramePhase::AfterFrame, [this, attachment] {
        if (attachment == attachment_) AfterFrame();
    });
    hooks.OnRemove([this, attachment] {
        if (attachment == attachment_) Detach();
    });
    active_ = {};
}

// A background load dropped here stays not done for whoever still holds it, because done_ is set
// only in AfterFrame.
void SceneManager::Detach() {
    world_ = nullptr;
    pending_.reset();
    async_.reset();
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

std::string SceneManager::ScenePath(const std::string& name) const {
    return directory_ + "/" + name + ".json";
}

bool SceneManager::InBuild(const std::string& name, std::string* error) const {
    if (BuildIndexOf(name) >= 0) return true;
    if (error) *error = "Scene '" + name + "' is not in the build's scene list";
    return false;
}

std::optional<Json> SceneManager::Read(const std::string& name, std::string* error) const {
    if (!InBuild(name, error)) return std::nullopt;
    auto parsed = ReadAndExpand(ScenePath(name), name + ".json");
    if (!parsed.doc && error) *error = Joined(parsed.problems);
    // The explicit move is needed: a member of a local is not moved implicitly on return, and the
    // whole document would be copied.
    return std::move(parsed.doc);
}

// The file is read and parsed before this returns, so a missing or malformed one is refused at
// once; what can still fail at the end of the frame is building the objects.
bool SceneManager::LoadScene(const std::string& name, std::string* error) {
    auto doc = Read(name, error);
    if (!doc) return false;
    // The last request of a frame wins, as it would if each replaced the scene in turn.
    pending_ = Pending{name, std::move(*doc)};
    async_.reset();
    return true;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(const std::string& name,
                                                             std::string* error) {
    if (!InBuild(name, error)) return nullptr;
    auto load = std::make_shared<AsyncSceneLoad>();
    load->name = name;
#ifdef __EMSCRIPTEN__
    // The page has no threads: the file is read where the frame ends, in AfterFrame.
    constexpr auto kPolicy = std::launch::deferred;
#else
    constexpr auto kPolicy = std::launch::async;
#endif
    load->parsed = std::async(kPolicy, ReadAndExpand, ScenePath(name), name + ".json");
    // This replaces an earlier background load but leaves pending_ alone. AfterFrame handles
    // pending_ first and returns, so this load then waits for a later frame.
    async_ = load;
    return load;
}

bool SceneManager::LoadNow(const std::string& name, std::string* error) {
    auto doc = Read(name, error);
    return doc && Replace(name, std::move(*doc), error);
}

// The document must already have its templates expanded, as Read returns it; nothing here expands
// them.
bool SceneManager::LoadNow(const std::string& name, Json doc, std::string* error) {
    return InBuild(name, error) && Replace(name, std::move(doc), error);
}

bool SceneManager::Replace(const std::string& name, Json doc, std::string* error) {
    std::vector<std::string> problems;
    // Building comes before destroying, so a scene that can't be built returns while the current
    // one still stands.
    auto built = SceneLoader::Build(doc, name + ".json", *world_, problems);
    if (!built) {
        if (error) *error = Joined(problems);
        return false;
    }
    world_->DestroySceneObjects(built->roots);
    SceneLoader::Activate(*built);
    // Set after Activate and before the notification: code run by Activate still gets the old
    // scene from ActiveScene(), and listeners get the new one.
    active_ = {name, BuildIndexOf(name)};
    Log::Info("Loaded scene " + name + " (build position " + std::to_string(active_.buildIndex) +
              ")");
    world_->NotifySceneLoaded(active_);
    return true;
}

// A load asked for earlier that fails here leaves the current scene, as a load refused at once
// does, and says so the same way.
void SceneManager::AfterFrame() {
    std::string error;
    if (pending_) {
        // Emptied before Replace runs, so a LoadScene call made during the replacement is kept for
        // the next frame instead of being wiped afterwards.
        Pending p = std::move(*pending_);
        pending_.reset();
        if (!Replace(p.name, std::move(p.doc), &error)) Log::Error("Can't load scene: " + error);
        return;
    }
    // A zero wait polls without blocking the frame. With no load, or a future without state, the
    // status is set to timeout and nothing happens.
    auto status = async_ && async_->parsed.valid()
                      ? async_->parsed.wait_for(std::chrono::seconds(0))
                      : std::future_status::timeout;
    if (status == std::future_status::ready || status == std::future_status::deferred) {
        auto load = std::move(async_);
        async_.reset();
        // For a deferred load, this call is what reads the file.
        auto parsed = load->parsed.get();
        load->ready_ = true;
        bool ok = parsed.doc && Replace(load->name, std::move(*parsed.doc), &error);
        if (!parsed.doc) error = Joined(parsed.problems);
        if (!ok) Log::Error("Can't load scene: " + error);
        load->failed_ = !ok;
        // Set last, after failed_, so that a caller who sees the load done also sees its final
        // outcome.
        load->done_ = true;
    }
}

}  // namespace owie

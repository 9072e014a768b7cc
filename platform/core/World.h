#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"

namespace owie {

// The services hook into the frame at these points, in this order (see World::Step).
enum class FramePhase { Input, PhysicsStep, Pointer, Advance, Render, AfterFrame, Count };

// Owns the loaded objects and runs the frame loop. A world belongs to the engine context that
// was current when it was made, and becomes that context's current world, which game code
// reaches through World::Current(); a scratch world made later (the scene checker's) hands the
// slot back when it goes. The frame, the notifications and destruction run with the world's
// context current.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current() { return *EngineContext::Current().world; }
    static bool HasCurrent() { return EngineContext::Current().world != nullptr; }
    EngineContext& Context() const { return *context_; }

    // A new object under `parent` (a root when null). It becomes live at once: components added
    // to an active object get OnCreate and OnEnable straight away.
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Destruction is deferred to the next safe point of the frame.
    void Destroy(SceneObject* object);
    void DestroyImmediate(SceneObject* object);
    // Moves the object's root out of the scene so that scene loads leave it alone.
    void MarkPersistent(SceneObject* object);
    bool IsPersistent(const SceneObject* object) const;
    // Destroys every root that is neither persistent nor in `keep`, now.
    void DestroySceneObjects(const std::vector<Ref<SceneObject>>& keep = {});

    // The first active object, in hierarchy order, with this name, or whose path ends with
    // this slash path ("PopUps/PopUpRate"); a leading '/' anchors the path at a root.
    SceneObject* Find(std::string_view nameOrPath) const;
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& root : roots_) {
            if (auto* t = root->GetComponentInChildren<T>(false)) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots_; }
    size_t ObjectCount() const { return objectCount_; }
    // Changes whenever an object or component joins, leaves, moves in the hierarchy, becomes
    // active or inactive, or is switched on or off: a search that found nothing need not be
    // repeated while it stands still. No two worlds of a process share a value.
    uint64_t StructureVersion() const { return structureVersion_; }

    RoutineScheduler& Routines() { return routines_; }

    using System = std::function<void()>;
    int AddSystem(FramePhase phase, System system);
    void RemoveSystem(int id);

    // Services that act on pause or resume, after the components have (the store saves).
    int AddPauseListener(std::function<void(bool paused)> listener);
    void RemovePauseListener(int id);

    // One frame of `frameTime` seconds. While paused, a frame only reads input (so that the
    // resume can arrive) and draws: no game time, physics, callbacks, routines, animation,
    // sound or scene loads, so everything continues where it stood on resume.
    void Step(double frameTime);
    // Tells every component, and from the next frame on stops or restarts game time.
    void NotifyPause(bool paused);
    bool Paused() const { return paused_; }
    void NotifyQuit();
    void NotifySceneLoaded(const SceneInfo& scene);
    void FlushDestroyed();

    static constexpr int kMaxPhysicsSteps = 5;

private:
    friend class SceneObject;
    friend class Component;
    void RunSystems(FramePhase phase);
    // FlushDestroyed inside the frame, whose context is current already.
    void FlushNow();
    void RunFrameCallbacks();
    void DestroyNow(SceneObject* object);
    void CollectFrameComponents(const SceneObject& object);
    void StructureChanged() { structureVersion_ = ++lastStructureVersion_; }
    std::unique_ptr<SceneObject> Detach(SceneObject* object);
    void Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent, int index = -1);
    void ForEachComponentOnActive(const std::function<void(Component&)>& fn);

    EngineContext* context_;
    World* previous_;

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    RoutineScheduler routines_;
    struct SystemEntry {
        int id;
        FramePhase phase;
        System fn;
    };
    std::vector<SystemEntry> systems_;
    std::vector<std::pair<int, std::function<void(bool)>>> pauseListeners_;
    int nextSystemId_ = 1;
    double physicsAccumulator_ = 0;
    bool paused_ = false;
    size_t objectCount_ = 0;
    static inline uint64_t lastStructureVersion_ = 0;
    uint64_t structureVersion_ = ++lastStructureVersion_;
    // The components that may take a frame call, in hierarchy order, as of frameListVersion_.
    std::vector<Ref<Component>> frameList_;
    uint64_t frameListVersion_ = 0;
};

// What one owner (a runtime, a test) hooked into a world: frame systems, pause listeners and
// whatever else it must take back (a hit finder, a service's attachment). All of it is undone
// together, last first, when the hooks go, which must be before the world goes.
class WorldHooks {
public:
    explicit WorldHooks(World& world) : world_(world) {}
    ~WorldHooks();
    WorldHooks(const WorldHooks&) = delete;
    WorldHooks& operator=(const WorldHooks&) = delete;

    World& GetWorld() const { return world_; }
    void AddSystem(FramePhase phase, World::System system);
    void AddPauseListener(std::function<void(bool paused)> listener);
    // Runs when the hooks go, before what was hooked earlier is taken back.
    void OnRemove(std::function<void()> undo);

private:
    World& world_;
    std::vector<std::function<void()>> undo_;
};

}  // namespace owie

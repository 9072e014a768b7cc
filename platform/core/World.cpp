/*
 * Keeps the tree of scene objects and drives it one frame at a time. Adopt puts an object into its
 * parent's list or among the roots, and Detach takes it out; both change the structure version,
 * which tells RunFrameCallbacks when its cached component list is stale. Destroy only queues an
 * object, and Step empties the queue between its stages, so a callback can ask for the destruction
 * of an object whose code is still running. Loops that call out to components walk Refs gathered
 * beforehand, since a callback may remove what comes next.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace owie {

World::World() : context_(&EngineContext::Current()), previous_(context_->world) {
    context_->world = this;
    context_->time = {};
}

World::~World() {
    EngineContext::Scope use(*context_);
    // Routines first: their frames may hold references into objects.
    routines_.Clear();
    // The objects go while this world is still the current one, so their teardown can reach it.
    // The slot is handed back afterwards, and only if this world still holds it.
    roots_.clear();
    if (context_->world == this) context_->world = previous_;
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
    EngineContext::Scope use(*context_);
    // The constructor is private to SceneObject and its friends, so std::make_unique cannot be
    // used here.
    std::unique_ptr<SceneObject> object(new SceneObject(*this, std::move(name)));
    SceneObject* raw = object.get();
    Adopt(std::move(object), parent);
    // A new object starts inactive in the hierarchy. It is linked to its parent before this call,
    // so activation happens with its place in the tree settled.
    raw->UpdateActiveInHierarchy(parent ? parent->ActiveInHierarchy() : true);
    return raw;
}

// Hands ownership to the caller; dropping the result deletes the object with its whole subtree.
// The object must be in its parent's list, or in the roots if it has no parent, because the search
// result is used unchecked.
std::unique_ptr<SceneObject> World::Detach(SceneObject* object) {
    auto& list = object->parent_ ? object->parent_->children_ : roots_;
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == object; });
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    StructureChanged();
    object->parent_ = nullptr;
    SceneObject::TransformChanged();
    return owned;
}

void World::Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent, int index) {
    StructureChanged();
    object->parent_ = parent;
    SceneObject::TransformChanged();
    // Persistence is read from the root alone, so an object that gains a parent gives up its own
    // flag. Otherwise the old flag would count again if it later became a root.
    if (parent) object->persistent_ = false;
    auto& list = parent ? parent->children_ : roots_;
    // An index outside the present list appends: with three siblings, -1 and 3 both put the object
    // last, while 1 makes it the second.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        list.push_back(std::move(object));
    } else {
        list.insert(list.begin() + index, std::move(object));
    }
}

void World::Destroy(SceneObject* object) {
    // The flag keeps an object from being queued twice. Only the object itself is marked, not its
    // children.
    if (!object || object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    destroyQueue_.emplace_back(object);
}

void World::DestroyImmediate(SceneObject* object) {
    EngineContext::Scope use(*context_);
    if (object) DestroyNow(object);
}

void World::DestroyNow(SceneObject* object) {
    // OnDisable and OnDestroy may themselves destroy this object, so it is looked up again through
    // the Ref before the final Detach.
    Ref<SceneObject> ref(object);
    object->pendingDestroy_ = true;
    // Disable the subtree first (OnDisable, routines end), then tell every created component.
    object->UpdateActiveInHierarchy(false);
    // Gathered before any OnDestroy runs, because a callback may change the component and child
    // lists being walked. Components that were never created are left out and get no OnDestroy.
    std::vector<Ref<Component>> created;
    std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
        for (auto& c : o->components_) {
            c->StopAllRoutines();
            if (c->created_) created.emplace_back(c.get());
        }
        for (auto& child : o->children_) collect(child.get());
    };
    collect(object);
    for (auto& c : created) {
        if (Component* comp = c.Get()) comp->OnDestroy();
    }
    // The returned owner is discarded at once, which frees the object and everything below it.
    if (SceneObject* still = ref.Get()) Detach(still);
}

void World::FlushDestroyed() {
    EngineContext::Scope use(*context_);
    FlushNow();
}

void World::FlushNow() {
    // OnDestroy may queue further objects, so each batch is moved out first and the loop repeats
    // until nothing new arrives. A Ref reads null when its object already went, for example as the
    // child of one earlier in the batch.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : queue) {
            if (SceneObject* o = ref.Get()) DestroyNow(o);
        }
    }
}

void World::MarkPersistent(SceneObject* object) {
    if (object) object->Root()->persistent_ = true;
}

bool World::IsPersistent(const SceneObject* object) const {
    const SceneObject* r = object;
    while (r->parent_) r = r->parent_;
    return r->persistent_;
}

void World::DestroySceneObjects(const std::vector<Ref<SceneObject>>& keep) {
    EngineContext::Scope use(*context_);
    // Destroying a root erases it from roots_, so the roots to remove are picked before the first
    // one goes.
    std::vector<Ref<SceneObject>> doomed;
    for (auto& root : roots_) {
        bool kept = std::any_of(keep.begin(), keep.end(),
                                [&](const Ref<SceneObject>& k) { return k.Get() == root.get(); });
        if (!root->persistent_ && !kept) doomed.emplace_back(root.get());
    }
    for (auto& ref : doomed) {
        if (SceneObject* o = ref.Get()) DestroyNow(o);
    }
    // Also carries out destruction that was queued earlier, even for roots this call would have
    // kept.
    FlushNow();
}

namespace {

// Whether `o` is named by the last segment of `path` and its ancestors by the ones before it.
bool PathEndsAt(const SceneObject* o, std::string_view path) {
    // Matches from the end while climbing the parents. For "PopUps/PopUpRate" the object must be
    // named PopUpRate and its parent PopUps; when no slash is left, ancestors further up do not
    // matter.
    while (true) {
        size_t slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!o || o->Name() != last) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        o = o->Parent();
        if (path.empty()) return o == nullptr;  // a leading '/' anchors at a root
    }
}

SceneObject* FindActive(SceneObject* o, std::string_view path) {
    // Nothing below an inactive object is active in the hierarchy, so the whole branch is skipped.
    // An object awaiting destruction is passed over itself, but its children are still searched.
    if (!o->ActiveInHierarchy()) return nullptr;
    if (!o->PendingDestroy() && PathEndsAt(o, path)) return o;
    for (int i = 0; i < o->ChildCount(); ++i) {
        if (SceneObject* f = FindActive(o->Child(i), path)) return f;
    }
    return nullptr;
}

}  // namespace

SceneObject* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    for (const auto& root : roots_) {
        if (SceneObject* f = FindActive(root.get(), nameOrPath)) return f;
    }
    return nullptr;
}

// Systems of one phase run in the order they were added. Their ids come from the same counter as
// those of the pause listeners.
int World::AddSystem(FramePhase phase, System system) {
    int id = nextSystemId_++;
    systems_.push_back({id, phase, std::move(system)});
    return id;
}

void World::RemoveSystem(int id) {
    std::erase_if(systems_, [id](const SystemEntry& e) { return e.id == id; });
}

void World::RunSystems(FramePhase phase) {
    // A system may add or remove systems; walk by index over a stable count.
    size_t n = systems_.size();
    for (size_t i = 0; i < n && i < systems_.size(); ++i) {
        if (systems_[i].phase == phase) systems_[i].fn();
    }
}

void World::CollectFrameComponents(const SceneObject& object) {
    if (!object.activeInHierarchy_) return;
    for (const auto& c : object.components_) {
        // Started components without a frame call have nothing more to get here.
        if (c->enabled_ && (c->wantsFrame_ || !c->started_)) frameList_.emplace_back(c.get());
    }
    for (const auto& child : object.children_) CollectFrameComponents(*child);
}

void World::RunFrameCallbacks() {
    // The list is taken before any call, so what joins during the calls waits for the next
    // frame; it is walked again only when the hierarchy changed since.
    if (frameListVersion_ != structureVersion_) {
        frameList_.clear();
        for (const auto& root : roots_) CollectFrameComponents(*root);
        frameListVersion_ = structureVersion_;
    }
    // Each component is checked again just before its call, since an earlier callback may have
    // destroyed it or switched it off.
    for (size_t i = 0; i < frameList_.size(); ++i) {
        Component* c = frameList_[i].Get();
        if (c && !c->started_ && c->IsActiveAndEnabled()) {
            c->started_ = true;
            c->OnFirstFrame();
        }
    }
    // A second pass, so the OnFirstFrame calls are all done before the first OnFrame. A component
    // that was off during the first pass and came on since is not started yet and waits for the
    // next frame.
    for (size_t i = 0; i < frameList_.size(); ++i) {
        Component* c = frameList_[i].Get();
        if (c && c->wantsFrame_ && c->started_ && c->IsActiveAndEnabled()) c->OnFrame();
    }
}

void World::Step(double frameTime) {
    EngineContext::Scope use(*context_);
    EngineContext::TimeState& time = context_->time;
    time.realTime += frameTime;
    // Real time has already advanced, but the frame count, game time and physics accumulator stay
    // untouched, so no backlog of steps builds up during a pause.
    if (paused_) {
        time.delta = 0;
        RunSystems(FramePhase::Input);
        FlushNow();
        RunSystems(FramePhase::Render);
        FlushNow();
        return;
    }
    time.frame += 1;
    time.gameTime += frameTime;
    time.delta = static_cast<float>(frameTime);

    RunSystems(FramePhase::Input);
    FlushNow();

    physicsAccumulator_ += frameTime;
    int steps = 0;
    // The small tolerance keeps rounding from putting off a step that is due. A 0.05 s frame on an
    // empty accumulator runs two steps and carries about 0.01 s over; a 0.5 s frame stops at five
    // steps, and the rest is dropped below.
    while (physicsAccumulator_ + 1e-9 >= Time::kFixedDelta && steps < kMaxPhysicsSteps) {
        physicsAccumulator_ -= Time::kFixedDelta;
        ++steps;
        time.delta = Time::kFixedDelta;
        RunSystems(FramePhase::PhysicsStep);
        // Restored before the flush, so OnDestroy callbacks see the frame's delta and not the
        // step's.
        time.delta = static_cast<float>(frameTime);
        FlushNow();
    }
    // Falling behind by more than the step cap: drop the backlog rather than spiral.
    if (steps == kMaxPhysicsSteps && physicsAccumulator_ >= Time::kFixedDelta)
        physicsAccumulator_ = 0;

    RunSystems(FramePhase::Pointer);
    FlushNow();
    RunFrameCallbacks();
    FlushNow();
    // Routines resume after the components' frame calls and before the Advance systems, so what
    // they change is in place for this frame's drawing.
    routines_.ResumeDue(time.gameTime, time.frame);
    routines_.ResumeNextFrame(time.frame);
    FlushNow();
    RunSystems(FramePhase::Advance);
    FlushNow();
    RunSystems(FramePhase::Render);
    routines_.ResumeEndOfFrame();
    FlushNow();
    RunSystems(FramePhase::AfterFrame);
    FlushNow();
}

void World::ForEachComponentOnActive(const std::function<void(Component&)>& fn) {
    // The active components are listed first, so calls may reshape the tree. One whose object is
    // deactivated by an earlier call is still told; one that is destroyed is not.
    std::vector<Ref<Component>> all;
    std::function<void(const SceneObject*)> walk = [&](const SceneObject* o) {
        if (!o->activeInHierarchy_) return;
        for (const auto& c : o->components_) all.emplace_back(c.get());
        for (const auto& child : o->children_) walk(child.get());
    };
    for (const auto& root : roots_) walk(root.get());
    for (auto& ref : all) {
        if (Component* c = ref.Get(); c && c->created_) fn(*c);
    }
    FlushNow();
}

void World::NotifyPause(bool paused) {
    EngineContext::Scope use(*context_);
    // Set before the calls, so components and listeners that ask Paused() get the new state.
    paused_ = paused;
    ForEachComponentOnActive([paused](Component& c) { c.OnPause(paused); });
    for (const auto& [id, listener] : pauseListeners_) listener(paused);
}

int World::AddPauseListener(std::function<void(bool paused)> listener) {
    // The entry takes the counter's present value and the return statement advances it afterwards,
    // so the stored and returned ids agree.
    pauseListeners_.emplace_back(nextSystemId_, std::move(listener));
    return nextSystemId_++;
}

void World::RemovePauseListener(int id) {
    std::erase_if(pauseListeners_, [id](const auto& entry) { return entry.first == id; });
}

void World::NotifyQuit() {
    EngineContext::Scope use(*context_);
    ForEachComponentOnActive([](Component& c) { c.OnQuit(); });
}

void World::NotifySceneLoaded(const SceneInfo& scene) {
    EngineContext::Scope use(*context_);
    ForEachComponentOnActive([&scene](Component& c) { c.OnSceneLoaded(scene); });
}

WorldHooks::~WorldHooks() {
    EngineContext::Scope use(world_.Context());
    // Newest first, so a hook that relies on an earlier one is undone while that one still stands.
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
}

void WorldHooks::AddSystem(FramePhase phase, World::System system) {
    int id = world_.AddSystem(phase, std::move(system));
    // The stored function keeps a pointer to these hooks, which stays valid because they cannot be
    // copied and they run it from their own destructor.
    undo_.push_back([this, id] { world_.RemoveSystem(id); });
}

void WorldHooks::AddPauseListener(std::function<void(bool paused)> listener) {
    int id = world_.AddPauseListener(std::move(listener));
    undo_.push_back([this, id] { world_.RemovePauseListener(id); });
}

void WorldHooks::OnRemove(std::function<void()> undo) {
    undo_.push_back(std::move(undo));
}

}  // namespace owie

#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace owie {

class SceneObject;
class World;
class TriggerShape;

// A pointer event as components receive it; positions are screen pixels.
struct PointerEvent {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;  // movement since the last event
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
};

// A piece of behaviour on a scene object. The world calls the lifecycle hooks:
//   OnCreate     when the object is created active, or first becomes active;
//   OnEnable     on every activation (object active in hierarchy and component switched on);
//   OnFirstFrame once, before the first OnFrame;
//   OnFrame      every frame while active and switched on;
//   OnDisable / OnDestroy when deactivated or switched off / when destroyed.
class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *owner_; }
    ObjectId Id() const { return id_; }
    // The name the type was registered under (scene files use it); "" for unregistered types.
    const std::string& TypeName() const;
    static void RegisterTypeName(const std::type_info& type, std::string name);

    bool Enabled() const { return enabled_; }
    // Whether the type overrides OnOverlapBegin or OnOverlapEnd, and OnOverlapStay: the physics
    // step skips the others (a touching pair's stay is news to few types, every step).
    bool WantsOverlaps() const { return wantsOverlaps_; }
    bool WantsOverlapStay() const { return wantsOverlapStay_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this component; it ends when the object is destroyed or
    // deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}
    virtual void OnSceneLoaded(const SceneInfo& /*scene*/) {}
    // The back key, for a component that joined its takers (Input::AddBackKeyTaker): true when
    // this one answered it.
    virtual bool OnBackKey() { return false; }

    // Trigger overlaps, delivered after each physics step to the components of both objects.
    virtual void OnOverlapBegin(TriggerShape& /*other*/) {}
    virtual void OnOverlapStay(TriggerShape& /*other*/) {}
    virtual void OnOverlapEnd(TriggerShape& /*other*/) {}

    // Pointer events on the object under the pointer (a UI element or a trigger shape). A
    // press that no component of an object takes goes on to its parent; the component that
    // took the press gets the drags and the release, wherever the pointer is then.
    virtual bool OnPointerDown(const PointerEvent& /*event*/) { return false; }
    virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}

private:
    friend class SceneObject;
    friend class World;

    SceneObject* owner_ = nullptr;
    ObjectId id_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool wantsFrame_ = true;
    bool wantsOverlaps_ = true;
    bool wantsOverlapStay_ = true;
    bool enableNotified_ = false;
    std::vector<RoutineId> routines_;
};

// Which of the hooks called for every object a component type overrides, so the frame pass
// and the physics step need not call the empty ones.
struct ComponentHooks {
    bool frame = true;
    bool overlaps = true;  // begin or end
    bool overlapStay = true;

    template <class T>
    static constexpr ComponentHooks Of() {
        using Overlap = void (Component::*)(TriggerShape&);
        return {!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>,
                !(std::is_same_v<decltype(&T::OnOverlapBegin), Overlap> &&
                  std::is_same_v<decltype(&T::OnOverlapEnd), Overlap>),
                !std::is_same_v<decltype(&T::OnOverlapStay), Overlap>};
    }
};

}  // namespace owie

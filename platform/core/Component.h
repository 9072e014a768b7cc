#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace owie {

class SceneObject;
class World;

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

private:
    friend class SceneObject;
    friend class World;

    SceneObject* owner_ = nullptr;
    ObjectId id_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool wantsFrame_ = true;
    bool enableNotified_ = false;
    std::vector<RoutineId> routines_;
};

}  // namespace owie

/*
 * Keeps a component's handle, enabled state and routines in step with its owner and world. The
 * handle is registered on construction and released on destruction. Hooks and new routines depend
 * on an owner that is active in the hierarchy.
 */
#include "platform/core/Component.h"

#include <typeindex>
#include <unordered_map>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace owie {
namespace {
std::unordered_map<std::type_index, std::string>& TypeNames() {
    static std::unordered_map<std::type_index, std::string> names;
    return names;
}
}  // namespace

Component::Component() : id_(HandleTable::Register(this)) {}

Component::~Component() {
    HandleTable::Release(id_);
}

const std::string& Component::TypeName() const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    auto it = TypeNames().find(std::type_index(typeid(*this)));
    return it == TypeNames().end() ? none : it->second;
}

void Component::RegisterTypeName(const std::type_info& type, std::string name) {
    TypeNames()[std::type_index(type)] = std::move(name);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->ActiveInHierarchy() && created_;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->GetWorld().StructureChanged();
    if (!owner_ || !owner_->ActiveInHierarchy() || !created_) return;
    if (enabled && !enableNotified_) {
        // The flag keeps OnEnable and OnDisable strictly alternating, and is set before the hook
        // so that a nested SetEnabled sees the new state.
        enableNotified_ = true;
        OnEnable();
    } else if (!enabled && enableNotified_) {
        enableNotified_ = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    // An inactive owner yields an empty id, and the routine never starts.
    if (!owner_ || !owner_->ActiveInHierarchy()) return {};
    // Drop finished ids now and then so the list stays short for long-lived components.
    if (routines_.size() > 16) {
        auto& sched = owner_->GetWorld().Routines();
        std::erase_if(routines_, [&](RoutineId r) { return !sched.IsRunning(r); });
    }
    RoutineId id = owner_->GetWorld().Routines().Start(std::move(routine), this);
    if (id) routines_.push_back(id);
    return id;
}

void Component::StopRoutine(RoutineId id) {
    if (owner_) owner_->GetWorld().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (!owner_) return;
    // The ids are moved out first, so the loop does not depend on routines_ while routines are
    // being stopped.
    auto ids = std::move(routines_);
    routines_.clear();
    for (RoutineId id : ids) owner_->GetWorld().Routines().Stop(id);
}

}  // namespace owie

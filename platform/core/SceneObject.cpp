/*
 * Implements the nodes of the scene tree: their lifetime, activation, place among siblings,
 * transforms and components. An object is active in the hierarchy when its own flag is set, its
 * parent is active and it is not pending destruction; a change of that state runs down the tree
 * and triggers the component callbacks. The world holds the list of roots and does the detaching
 * and adopting when an object moves. World transforms are worked out from the parent chain, with
 * the matrix cached per object.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/World.h"

namespace owie {

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), id_(HandleTable::Register(this)), name_(std::move(name)) {
    ++world_->objectCount_;
}

SceneObject::~SceneObject() {
    // Children first, so every handle into the subtree is released before this one.
    children_.clear();
    // Done before Release, so a handle to this object still resolves while its components are
    // destroyed.
    components_.clear();
    HandleTable::Release(id_);
    --world_->objectCount_;
}

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && !pendingDestroy_;
    // An unchanged state ends the walk: below an object that is switched off itself, a parent's
    // change alters nothing.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    world_->StructureChanged();
    if (now) {
        ActivateComponents();
    } else {
        DeactivateComponents();
    }
    // Callbacks may add or remove children while we walk, so index and re-check each time.
    for (size_t i = 0; i < children_.size(); ++i) {
        // Passes the current member rather than the local value, since a callback may have
        // switched this object again.
        children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
    }
}

void SceneObject::ActivateComponents() {
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        // OnCreate runs once per component, at its first activation, and before OnEnable.
        if (!c->created_) {
            c->created_ = true;
            c->OnCreate();
        }
        if (c->enabled_ && !c->enableNotified_ && activeInHierarchy_) {
            // Set before the call, so switching the object off inside OnEnable still delivers the
            // matching OnDisable.
            c->enableNotified_ = true;
            c->OnEnable();
        }
    }
}

void SceneObject::DeactivateComponents() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        c->StopAllRoutines();
        if (c->enableNotified_) {
            c->enableNotified_ = false;
            c->OnDisable();
        }
    }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPosition) {
    // Moving an object under itself or a descendant would make a cycle.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    Vec3 worldPos = Position();
    float worldRot = Rotation();
    auto self = world_->Detach(this);
    world_->Adopt(std::move(self), parent);
    // Position and rotation are restored but scale is not, so the world size can change under a
    // scaled parent.
    if (keepWorldPosition) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
    }
    return nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    // Empty parts are skipped, so "a//b" finds the same object as "a/b", and an empty path returns
    // this object.
    const SceneObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        at = part.empty() ? at : at->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

int SceneObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    SceneObject* parent = parent_;
    auto self = world_->Detach(this);
    world_->Adopt(std::move(self), parent, index);
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        if (p == ancestor) return true;
    }
    return false;
}

SceneObject* SceneObject::Root() {
    SceneObject* r = this;
    while (r->parent_) r = r->parent_;
    return r;
}

Affine2D SceneObject::LocalToWorld() const {
    // The cache holds as long as the epoch stored with it equals the current one.
    if (worldMatrixEpoch_ == transformEpoch_) return worldMatrix_;
    Affine2D local = Affine2D::FromTRS(localPosition_, localRotation_, localScale_);
    worldMatrix_ = parent_ ? parent_->LocalToWorld() * local : local;
    worldMatrixEpoch_ = transformEpoch_;
    return worldMatrix_;
}

Vec3 SceneObject::Position() const {
    return parent_ ? parent_->LocalToWorld().Apply(localPosition_) : localPosition_;
}

void SceneObject::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->WorldToLocal().Apply(world) : world);
}

// Angles add up without wrapping: 20 under a parent at 350 reads 370.
float SceneObject::Rotation() const {
    return parent_ ? parent_->Rotation() + localRotation_ : localRotation_;
}

void SceneObject::SetRotation(float worldDegrees) {
    SetLocalRotation(parent_ ? worldDegrees - parent_->Rotation() : worldDegrees);
}

// Scales multiply per axis and ignore rotation: 2 under parents of 0.5 and 3 gives 3.
Vec3 SceneObject::LossyScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    }
    return s;
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component,
                                        ComponentHooks hooks) {
    return Attach(std::move(component), hooks);
}

Component* SceneObject::Attach(std::unique_ptr<Component> component, ComponentHooks hooks) {
    Component* c = component.get();
    c->owner_ = this;
    c->wantsFrame_ = hooks.frame;
    c->wantsOverlaps_ = hooks.overlaps;
    c->wantsOverlapStay_ = hooks.overlapStay;
    components_.push_back(std::move(component));
    world_->StructureChanged();
    // On an inactive object OnCreate and OnEnable wait for ActivateComponents.
    if (activeInHierarchy_) {
        c->created_ = true;
        c->OnCreate();
        // Checked again because OnCreate may have switched the object off, or off and on, which
        // already sent OnEnable.
        if (c->enabled_ && activeInHierarchy_ && !c->enableNotified_) {
            c->enableNotified_ = true;
            c->OnEnable();
        }
    }
    return c;
}

Component* SceneObject::GetComponentByType(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (c->TypeName() == typeName) return c.get();
    }
    return nullptr;
}

}  // namespace owie

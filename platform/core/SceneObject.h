#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace owie {

class World;

// A named node of the scene hierarchy: active flag, transform, children and components. The
// parent owns its children; the world owns the roots.
class SceneObject {
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    ObjectId Id() const { return id_; }
    World& GetWorld() const { return *world_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // "Canvas/PopUps/PopUpRate" from the root.
    std::string Path() const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool PendingDestroy() const { return pendingDestroy_; }

    SceneObject* Parent() const { return parent_; }
    void SetParent(SceneObject* parent, bool keepWorldPosition = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    SceneObject* Child(int index) const {
        if (index < 0 || index >= ChildCount()) return nullptr;
        return children_[static_cast<size_t>(index)].get();
    }
    SceneObject* FindChild(std::string_view name) const;
    // A slash path below this object: "Hand/Cut9". Inactive objects are found too.
    SceneObject* Find(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const SceneObject* ancestor) const;
    SceneObject* Root();

    // Transform. Positions are in the parent's space (local) or in world units (world).
    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        if (SameBits(p, localPosition_)) return;
        localPosition_ = p;
        TransformChanged();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        if (SameBits(s, localScale_)) return;
        localScale_ = s;
        TransformChanged();
    }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        if (SameBits(degrees, localRotation_)) return;
        localRotation_ = degrees;
        TransformChanged();
    }
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 LossyScale() const;
    Affine2D LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), ComponentHooks::Of<T>());
        return raw;
    }
    Component* AttachComponent(std::unique_ptr<Component> component, ComponentHooks hooks);
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (T* t = ComponentAs<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Depth first, this object first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    Component* GetComponentByType(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    SceneObject(World& world, std::string name);
    Component* Attach(std::unique_ptr<Component> component, ComponentHooks hooks);
    void UpdateActiveInHierarchy(bool parentActive);
    void ActivateComponents();
    void DeactivateComponents();

    // Any change to any object's placement or parent makes every remembered world matrix old:
    // cheap to note, and queries between changes (a physics step, a hit test) share their
    // ancestors' matrices.
    static void TransformChanged() { ++transformEpoch_; }
    // Bit for bit, so that writing -0 over 0 (or a NaN) still counts as a change.
    static bool SameBits(float a, float b) {
        // memcpy, not std::bit_cast: the browser build's library has none; both compile to a move.
        uint32_t x, y;
        std::memcpy(&x, &a, sizeof x);
        std::memcpy(&y, &b, sizeof y);
        return x == y;
    }
    static bool SameBits(Vec3 a, Vec3 b) {
        return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
    }
    static inline uint64_t transformEpoch_ = 1;
    mutable Affine2D worldMatrix_;
    mutable uint64_t worldMatrixEpoch_ = 0;

    World* world_;
    ObjectId id_;
    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool persistent_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
};

}  // namespace owie

/*
 * Stores the component types and looks them up by scene-data name or by C++ type, with linear
 * searches that give null when nothing matches. Create and AddTo build on the name lookup and run
 * the creation function stored in the entry.
 */
#include "platform/scene/TypeRegistry.h"

#include "platform/core/SceneObject.h"

namespace owie {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::String:
            return "a string";
        case ArgKind::Int:
            return "an integer";
        case ArgKind::Float:
            return "a number";
        case ArgKind::Bool:
            return "true or false";
        case ArgKind::Object:
            return "an object path";
    }
    return "?";
}

// The pointer leads into the fields vector, so adding another field to the type can invalidate it.
const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (const auto& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view operationName) const {
    for (const auto& o : operations) {
        if (o.name == operationName) return &o;
    }
    return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

ComponentType& TypeRegistry::Insert(ComponentType type) {
    for (auto& existing : types_) {
        if (existing->name == type.name) {
            // Registering again (a second test binary set-up) replaces the entry.
            *existing = std::move(type);
            return *existing;
        }
    }
    types_.push_back(std::make_unique<ComponentType>(std::move(type)));
    return *types_.back();
}

const ComponentType* TypeRegistry::Find(std::string_view name) const {
    for (const auto& t : types_) {
        if (t->name == name) return t.get();
    }
    return nullptr;
}

// Matches the exact type: a class derived from a registered one is not found unless it is
// registered itself.
const ComponentType* TypeRegistry::Find(const std::type_info& type) const {
    for (const auto& t : types_) {
        if (t->type == std::type_index(type)) return t.get();
    }
    return nullptr;
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) const {
    const ComponentType* t = Find(name);
    return t ? t->create() : nullptr;
}

// Unlike Create, this hands the type's hooks to the object along with the new component.
Component* TypeRegistry::AddTo(SceneObject& object, std::string_view typeName) const {
    const ComponentType* t = Find(typeName);
    if (!t) return nullptr;
    return object.AttachComponent(t->create(), t->hooks);
}

}  // namespace owie

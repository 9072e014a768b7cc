/*
 * Copying takes two passes. CopyTree first creates the objects and components and notes each
 * original with its copy in a CloneMap; Instantiate then copies the registered fields, pair by
 * pair. By that time the map is complete, so a reference to an object later in the tree resolves
 * as well as one to an earlier object. The copy's root stays inactive through both passes and gets
 * its flag last.
 */
#include "platform/scene/Instantiate.h"

#include <functional>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

namespace owie {
namespace {

SceneObject* CopyTree(const SceneObject& from, SceneObject* parent, CloneMap& map,
                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    World& world = from.GetWorld();
    SceneObject* to = world.CreateObject(from.Name(), parent);
    // The top of the copy stays off until every field is in place.
    to->SetActive(map.objects.empty() ? false : from.ActiveSelf());
    to->SetLocalPosition(from.LocalPosition());
    to->SetLocalScale(from.LocalScale());
    to->SetLocalRotation(from.LocalRotation());
    // Filled before the children are visited, so the map is empty only for the top object;
    // descendants take their own active flag at once.
    map.objects[&from] = to;
    const TypeRegistry& registry = TypeRegistry::Get();
    for (const auto& c : from.Components()) {
        const ComponentType* type = registry.TypeOf(*c);
        if (!type) {
            Log::Warning(from.Path() + ": a component of an unregistered type is not copied");
            continue;
        }
        std::unique_ptr<Component> made = type->create();
        made->SetEnabled(c->Enabled());
        Component* copy = to->AttachComponent(std::move(made), type->hooks);
        map.components[c.get()] = copy;
        pairs.emplace_back(c.get(), copy);
    }
    for (int i = 0; i < from.ChildCount(); ++i) CopyTree(*from.Child(i), to, map, pairs);
    return to;
}

}  // namespace

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent) {
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    SceneObject* copy = CopyTree(original, parent, map, pairs);
    const TypeRegistry& registry = TypeRegistry::Get();
    // TypeOf can't return null here, because CopyTree pairs only components whose type it found.
    for (auto& [from, to] : pairs) {
        for (const auto& field : registry.TypeOf(*from)->fields) field.copy(*from, *to, map);
    }
    copy->SetActive(original.ActiveSelf());
    return copy;
}

SceneObject* Instantiate(const SceneObject& original, Vec3 position, float rotation) {
    SceneObject* copy = Instantiate(original, nullptr);
    // The copy has no parent, so its local placement is its world placement.
    copy->SetLocalPosition(position);
    copy->SetLocalRotation(rotation);
    return copy;
}

}  // namespace owie

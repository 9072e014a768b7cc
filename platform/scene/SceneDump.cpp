/*
 * Walks object trees depth first and turns them into JSON, with component fields written by the
 * functions in the type registry. DumpWorld adds the persistent flag to each root, since that is
 * known to the world and not to the object.
 */
#include "platform/scene/SceneDump.h"

#include "platform/scene/TypeRegistry.h"

namespace owie {

Json DumpObject(const SceneObject& object) {
    // Local and world position are both written; they can differ for an object under a parent.
    Vec3 p = object.LocalPosition();
    Vec3 w = object.Position();
    Vec3 s = object.LocalScale();
    Json out = {{"name", object.Name()},
                {"active", object.ActiveSelf()},
                {"activeInHierarchy", object.ActiveInHierarchy()},
                {"position", Json::array({p.x, p.y, p.z})},
                {"worldPosition", Json::array({w.x, w.y, w.z})},
                {"scale", Json::array({s.x, s.y, s.z})},
                {"rotation", object.LocalRotation()}};
    Json components = Json::array();
    for (const auto& c : object.Components()) {
        const ComponentType* type = TypeRegistry::Get().TypeOf(*c);
        // An unregistered component still gets an entry, with "?" as its type and no fields, so
        // the list keeps its length and order.
        Json entry = {{"type", type ? type->name : std::string("?")}, {"enabled", c->Enabled()}};
        if (type) {
            for (const auto& f : type->fields) entry[f.name] = f.write(*c);
        }
        components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);
    Json children = Json::array();
    for (int i = 0; i < object.ChildCount(); ++i) children.push_back(DumpObject(*object.Child(i)));
    out["children"] = std::move(children);
    return out;
}

Json DumpWorld(const World& world) {
    Json objects = Json::array();
    for (const auto& root : world.Roots()) {
        Json o = DumpObject(*root);
        o["persistent"] = world.IsPersistent(root.get());
        objects.push_back(std::move(o));
    }
    return objects;
}

}  // namespace owie

/*
 * Turns a call described in scene data into a stored binding and makes that call on demand. Read
 * checks the names and the argument against the type registry while loading, but leaves object
 * paths to callbacks that run once the tree exists. Invoke looks up the component and the
 * operation by name on each call, so a binding keeps no component pointer. Copy passes both of its
 * object references through the CloneMap.
 */
#include "platform/scene/OperationBinding.h"

#include "platform/core/JsonNumbers.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace owie {

bool OperationBinding::Invoke() const {
    SceneObject* t = target.Get();
    if (!t) {
        Log::Warning("The target of the bound operation '" + operation + "' is gone");
        return false;
    }
    const ComponentType* type = TypeRegistry::Get().Find(component);
    Component* c = t->GetComponentByType(component);
    const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
    // The op test also covers an unregistered type, since op stays null without one.
    if (!c || !op) {
        Log::Warning(t->Path() + " has no " + component + "." + operation + " to call");
        return false;
    }
    op->call(*c, argument);
    return true;
}

void FieldCodec<OperationBinding>::Read(const Json& j, OperationBinding& v, LoadContext& ctx) {
    if (j.is_null()) {
        // Null clears the binding; with an empty operation name, Bound() is false.
        v = {};
        return;
    }
    if (!j.is_object()) {
        ctx.Problem("expected {\"component\", \"operation\", ...}, got " + JsonKind(j));
        return;
    }
    // An unknown key is reported without stopping, so the problems of the remaining keys come out
    // in the same load.
    for (const auto& [key, value] : j.items()) {
        if (key != "target" && key != "component" && key != "operation" && key != "argument") {
            ctx.Problem("unknown key '" + key + "' in an operation binding");
        }
    }
    if (!j.contains("component") || !j["component"].is_string() || !j.contains("operation") ||
        !j["operation"].is_string()) {
        ctx.Problem("an operation binding needs \"component\" and \"operation\" strings");
        return;
    }
    v.component = j["component"].get<std::string>();
    v.operation = j["operation"].get<std::string>();
    const ComponentType* type = TypeRegistry::Get().Find(v.component);
    if (!type) {
        ctx.Problem("no component type '" + v.component + "'");
        return;
    }
    const OperationInfo* op = type->FindOperation(v.operation);
    if (!op) {
        ctx.Problem("no operation '" + v.operation + "' on " + v.component);
        return;
    }
    // A missing argument is read as JSON null: that suits an operation without an argument, leaves
    // an object argument empty, and fails for a string or a bool.
    const Json none;
    const Json& arg = j.contains("argument") ? j["argument"] : none;
    bool ok = true;
    switch (op->arg) {
        case ArgKind::None:
            ok = arg.is_null();
            break;
        case ArgKind::String:
            ok = arg.is_string();
            if (ok) v.argument = arg.get<std::string>();
            break;
        case ArgKind::Int: {
            int32_t i = 0;
            ok = JsonToInt32(arg, i);
            if (ok) v.argument = i;
        } break;
        case ArgKind::Float: {
            float f = 0;
            ok = JsonToFloat(arg, f);
            if (ok) v.argument = f;
        } break;
        case ArgKind::Bool:
            ok = arg.is_boolean();
            if (ok) v.argument = arg.get<bool>();
            break;
        case ArgKind::Object:
            ok = arg.is_string() || arg.is_null();
            // Set even for null, so that the variant holds an object reference of the kind the
            // operation takes and not the empty state.
            v.argument = Ref<SceneObject>();
            if (arg.is_string()) {
                std::string path = arg.get<std::string>();
                // `v` is captured by reference, so the binding must stay at its address until the
                // deferred callbacks have run.
                ctx.Defer(path, [&v, path](SceneObject* t) {
                    v.argument = Ref<SceneObject>(t);
                    return ResolveProblem(t, path);
                });
            }
            break;
    }
    if (!ok) {
        ctx.Problem(v.component + "." + v.operation + " takes " + ArgKindName(op->arg) + ", got " +
                    (j.contains("argument") ? JsonKind(arg) : std::string("no argument")));
        return;
    }
    // Without a target the path is ".", which SceneLoader::ResolvePath answers with the object
    // holding the binding.
    std::string path = j.contains("target") && j["target"].is_string()
                           ? j["target"].get<std::string>()
                           : std::string(".");
    if (j.contains("target") && !j["target"].is_string()) {
        ctx.Problem("the binding's \"target\" must be an object path");
        return;
    }
    std::string component = v.component;
    // The component can be checked only here, when the target has been built. An empty string
    // reports success.
    ctx.Defer(path, [&v, path, component](SceneObject* t) -> std::string {
        v.target = t;
        if (!t) return ResolveProblem(t, path);
        if (!t->GetComponentByType(component)) {
            return "object '" + path + "' has no " + component + " to call";
        }
        return "";
    });
}

Json FieldCodec<OperationBinding>::Write(const OperationBinding& v) {
    // Read turns this null back into an unbound binding.
    if (!v.Bound()) return nullptr;
    Json out = {{"component", v.component}, {"operation", v.operation}};
    out["target"] = v.target ? Json(v.target->Path()) : Json();
    std::visit(
        [&out](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, Ref<SceneObject>>) {
                // A binding without an argument writes no "argument" key at all, while an empty
                // object reference writes null.
                out["argument"] = a ? Json(a->Path()) : Json();
            } else if constexpr (!std::is_same_v<A, std::monostate>) {
                out["argument"] = a;
            }
        },
        v.argument);
    return out;
}

void FieldCodec<OperationBinding>::Copy(const OperationBinding& s, OperationBinding& d,
                                        const CloneMap& map) {
    // The plain assignment brings over the names and simple arguments. Its references still point
    // at the originals until the Ref codec replaces them below.
    d = s;
    FieldCodec<Ref<SceneObject>>::Copy(s.target, d.target, map);
    if (auto* obj = std::get_if<Ref<SceneObject>>(&s.argument)) {
        Ref<SceneObject> copied;
        FieldCodec<Ref<SceneObject>>::Copy(*obj, copied, map);
        d.argument = copied;
    }
}

}  // namespace owie

/*
 * Describes component types in a table so that code holding just a name and a Component reference
 * can create them, set their fields and call their operations. Add makes the entry for a C++ type
 * and returns a TypeBuilder, whose chained calls fill that entry with functions that cast the
 * component back to the concrete type. The casts are unchecked, so an entry's functions may be
 * used just with components of the type it was registered for.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/FieldCodec.h"

namespace owie {

// The one argument an operation bound in scene data may take.
enum class ArgKind { None, String, Int, Float, Bool, Object };
using OperationArg =
    std::variant<std::monostate, std::string, int32_t, float, bool, Ref<SceneObject>>;
const char* ArgKindName(ArgKind kind);

// One scene-set field, reduced to functions that take the plain base class. Both components given
// to copy must be of the owning type.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<Json(const Component&)> write;
    std::function<void(const Component&, Component&, const CloneMap&)> copy;
};

struct OperationInfo {
    std::string name;
    // Tells callers which alternative of OperationArg to pass to call.
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OperationArg&)> call;
};

struct ComponentType {
    std::string name;
    // std::type_index has no default constructor, so this holds the place until Add sets the real
    // type.
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    ComponentHooks hooks;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // Checks on a loaded component once the whole scene is built; each problem names a field.
    std::function<void(const Component&, LoadContext&)> validate;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view operationName) const;
};

template <class T>
class TypeBuilder;

// Every component type that scene data may name, with its scene-set fields and the
// operations that buttons and animation events may call. The loader, the checker, template
// copies and the state dump all read this one table.
class TypeRegistry {
public:
    static TypeRegistry& Get();

    template <class T>
    TypeBuilder<T> Add(std::string name);
    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(const std::type_info& type) const;
    // typeid on a reference to a polymorphic object gives its run-time type, so a base reference
    // still finds the concrete entry.
    const ComponentType* TypeOf(const Component& c) const { return Find(typeid(c)); }
    std::unique_ptr<Component> Create(std::string_view name) const;
    Component* AddTo(SceneObject& object, std::string_view typeName) const;

private:
    ComponentType& Insert(ComponentType type);
    // Held by pointer so that entries keep their address when the vector grows; TypeBuilder and
    // callers of Find hold on to those addresses.
    std::vector<std::unique_ptr<ComponentType>> types_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    // V is deduced from the member pointer and selects the codec: a float member such as
    // TimedCall's delay is read, written and copied by FieldCodec<float>. A member type without a
    // codec fails to compile.
    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldCodec<V>::kName;
        f.read = [member](Component& c, const Json& j, LoadContext& ctx) {
            FieldCodec<V>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        f.write = [member](const Component& c) {
            return FieldCodec<V>::Write(static_cast<const T&>(c).*member);
        };
        f.copy = [member](const Component& s, Component& d, const CloneMap& map) {
            FieldCodec<V>::Copy(static_cast<const T&>(s).*member, static_cast<T&>(d).*member, map);
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // `check(component, ctx)` reports problems with ctx.Problem after references resolve;
    // ctx.fieldPath is "Type" and may be extended with the field's name.
    TypeBuilder& Validate(std::function<void(const T&, LoadContext&)> check) {
        // A second call replaces the first check. A type without one keeps an empty function,
        // which throws if called, so test it before use.
        type_.validate = [check](const Component& c, LoadContext& ctx) {
            check(static_cast<const T&>(c), ctx);
        };
        return *this;
    }

    TypeBuilder& Operation(std::string name, void (T::*fn)()) {
        type_.operations.push_back(
            {std::move(name), ArgKind::None,
             [fn](Component& c, const OperationArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    // Chosen for methods with one parameter. References and const are stripped first, so a method
    // taking const std::string& is registered as ArgKind::String.
    template <class A>
    TypeBuilder& Operation(std::string name, void (T::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        ArgKind kind = KindOf<Plain>();
        type_.operations.push_back(
            {std::move(name), kind, [fn](Component& c, const OperationArg& a) {
                 (static_cast<T&>(c).*fn)(Extract<Plain>(a));
             }});
        return *this;
    }

private:
    // Maps a parameter type to its kind at compile time. An unsupported type, such as double,
    // stops the build at the static_assert; the final return just completes the function.
    template <class A>
    static constexpr ArgKind KindOf() {
        if constexpr (std::is_same_v<A, std::string>) return ArgKind::String;
        if constexpr (std::is_same_v<A, int32_t>) return ArgKind::Int;
        if constexpr (std::is_same_v<A, float>) return ArgKind::Float;
        if constexpr (std::is_same_v<A, bool>) return ArgKind::Bool;
        if constexpr (std::is_same_v<A, SceneObject*>) return ArgKind::Object;
        static_assert(std::is_same_v<A, std::string> || std::is_same_v<A, int32_t> ||
                          std::is_same_v<A, float> || std::is_same_v<A, bool> ||
                          std::is_same_v<A, SceneObject*>,
                      "operations take a string, integer, float, bool or scene object");
        return ArgKind::None;
    }
    template <class A>
    static A Extract(const OperationArg& a) {
        // Objects travel as a Ref but the method takes a pointer, so this case unwraps it and
        // gives null when the argument is of another kind.
        if constexpr (std::is_same_v<A, SceneObject*>) {
            auto* r = std::get_if<Ref<SceneObject>>(&a);
            return r ? r->Get() : nullptr;
        } else {
            // get_if matches the held type exactly and converts nothing: an int32_t 5 passed to a
            // float operation arrives as 0, and a missing string as an empty one.
            auto* v = std::get_if<A>(&a);
            return v ? *v : A{};
        }
    }
    ComponentType& type_;
};

// T needs a default constructor and has to derive from Component. Adding a name again starts that
// entry afresh, with no fields or operations.
template <class T>
TypeBuilder<T> TypeRegistry::Add(std::string name) {
    ComponentType t;
    t.name = name;
    t.type = typeid(T);
    t.create = [] { return std::make_unique<T>(); };
    t.hooks = ComponentHooks::Of<T>();
    // The name is moved away here, which is why t.name took a copy earlier.
    Component::RegisterTypeName(typeid(T), std::move(name));
    // The builder is bound to the stored entry that Insert returns, not to the local t, so later
    // Field and Operation calls change the registry itself.
    return TypeBuilder<T>(Insert(std::move(t)));
}

}  // namespace owie

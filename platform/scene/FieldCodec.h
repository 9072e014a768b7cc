/*
 * Converts component fields between JSON and memory, with one FieldCodec specialisation per type
 * offering Read, Write and Copy. Read takes plain values at once and reports a mismatch through
 * the LoadContext, but a reference only queues a bind step, which keeps the field's address until
 * its target can be looked up. Write gives a form that Read accepts again, with references as
 * paths. Copy takes a CloneMap, so that references between copied objects lead to the copies;
 * plain values ignore it. The list codec applies the element's codec to each entry, so these rules
 * carry over to lists.
 */
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/JsonNumbers.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/LoadContext.h"

namespace owie {

using Json = nlohmann::json;

// How one field type is read from a scene file, written to a dump and copied with a template.
// Other services add specialisations for their own value types (sprites, clips...).
template <class T, class Enable = void>
struct FieldCodec;

std::string JsonKind(const Json& j);

// Only JSON true and false are accepted; 0, 1 or "true" is reported and leaves the field as it
// was.
template <>
struct FieldCodec<bool> {
    static constexpr const char* kName = "bool";
    static void Read(const Json& j, bool& v, LoadContext& ctx) {
        if (j.is_boolean()) {
            v = j.get<bool>();
        } else {
            ctx.Problem("expected true or false, got " + JsonKind(j));
        }
    }
    static Json Write(const bool& v) { return v; }
    static void Copy(const bool& s, bool& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<int32_t> {
    static constexpr const char* kName = "integer";
    static void Read(const Json& j, int32_t& v, LoadContext& ctx) {
        // JsonToInt32 decides what fits and is handed the field itself, so what a rejected number
        // leaves behind is up to it.
        if (!JsonToInt32(j, v)) ctx.Problem("expected a 32-bit integer, got " + JsonKind(j));
    }
    static Json Write(const int32_t& v) { return v; }
    static void Copy(const int32_t& s, int32_t& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<float> {
    static constexpr const char* kName = "number";
    static void Read(const Json& j, float& v, LoadContext& ctx) {
        if (!JsonToFloat(j, v)) ctx.Problem("expected a number, got " + JsonKind(j));
    }
    // JSON numbers are held as doubles, so 0.1f is written as 0.10000000149011612 and reads back
    // to the same float.
    static Json Write(const float& v) { return v; }
    static void Copy(const float& s, float& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kName = "string";
    static void Read(const Json& j, std::string& v, LoadContext& ctx) {
        // A null is not taken as an empty string; it is reported and the old text stays.
        if (j.is_string()) {
            v = j.get<std::string>();
        } else {
            ctx.Problem("expected a string, got " + JsonKind(j));
        }
    }
    static Json Write(const std::string& v) { return v; }
    static void Copy(const std::string& s, std::string& d, const CloneMap&) { d = s; }
};

// Vectors and colours are arrays of numbers: [x, y], [x, y, z], [r, g, b] or [r, g, b, a].
bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, LoadContext& ctx,
                const char* what);

template <>
struct FieldCodec<Vec2> {
    static constexpr const char* kName = "vector";
    static void Read(const Json& j, Vec2& v, LoadContext& ctx) {
        // Read into a local pair, so that a bad second number does not leave the vector half
        // changed.
        float f[2] = {v.x, v.y};
        if (ReadFloats(j, f, 2, 2, ctx, "[x, y]")) v = {f[0], f[1]};
    }
    static Json Write(const Vec2& v) { return Json::array({v.x, v.y}); }
    static void Copy(const Vec2& s, Vec2& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<Vec3> {
    static constexpr const char* kName = "vector";
    static void Read(const Json& j, Vec3& v, LoadContext& ctx) {
        // Starts from the current value because z may be omitted: [3, 4] read into (1, 2, 5) gives
        // (3, 4, 5).
        float f[3] = {v.x, v.y, v.z};
        if (ReadFloats(j, f, 2, 3, ctx, "[x, y] or [x, y, z]")) v = {f[0], f[1], f[2]};
    }
    static Json Write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void Copy(const Vec3& s, Vec3& d, const CloneMap&) { d = s; }
};

// Colours also read as "#rrggbb" or "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static constexpr const char* kName = "colour";
    static void Read(const Json& j, Color& v, LoadContext& ctx);
    // The alpha is always included and the hex form is not kept: a colour read as "#ff0000" is
    // written as [1.0, 0.0, 0.0, 1.0].
    static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
    static void Copy(const Color& s, Color& d, const CloneMap&) { d = s; }
};

// Shared by the object and component references: empty when the target was found, else a message
// naming the path.
std::string ResolveProblem(SceneObject* target, const std::string& path);

// A scene object by path: absolute from a root of the scene ("Canvas/PopUps/PopUpRate"), or
// relative to the object holding the field ("./Child", "../Sibling").
template <>
struct FieldCodec<Ref<SceneObject>> {
    static constexpr const char* kName = "object path";
    static void Read(const Json& j, Ref<SceneObject>& v, LoadContext& ctx) {
        // An explicit null clears the reference at once and queues nothing.
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) {
            ctx.Problem("expected an object path or null, got " + JsonKind(j));
            return;
        }
        std::string path = j.get<std::string>();
        // The field is captured by reference, so it must stay at the same address until the bind
        // step runs; the path is captured by value because the local one is gone by then. A path
        // that finds nothing sets the field to null and is reported.
        ctx.Defer(path, [&v, path](SceneObject* target) {
            v = target;
            return ResolveProblem(target, path);
        });
    }
    // The text that was read is not kept: the path is asked of the target when writing. An empty
    // reference becomes null, which Read accepts.
    static Json Write(const Ref<SceneObject>& v) { return v ? Json(v->Path()) : Json(); }
    static void Copy(const Ref<SceneObject>& s, Ref<SceneObject>& d, const CloneMap& map) {
        // If the target was copied too, the new field points at its copy; a target outside the
        // copied set stays shared with the source.
        auto it = map.objects.find(s.Get());
        d = it != map.objects.end() ? it->second : s.Get();
    }
};

// A component by the path of its object; the object must carry one of the field's type.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr const char* kName = "component path";
    static void Read(const Json& j, Ref<C>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) {
            ctx.Problem("expected an object path or null, got " + JsonKind(j));
            return;
        }
        std::string path = j.get<std::string>();
        // The return type is spelled out because the branches return both std::string and a
        // literal. Unlike the plain object reference, a failure here leaves the field's previous
        // value in place.
        ctx.Defer(path, [&v, path](SceneObject* target) -> std::string {
            if (!target) return ResolveProblem(target, path);
            C* c = target->GetComponent<C>();
            if (!c) return "object '" + path + "' has no component of the field's type";
            v = c;
            return "";
        });
    }
    static Json Write(const Ref<C>& v) { return v ? Json(v->Object().Path()) : Json(); }
    static void Copy(const Ref<C>& s, Ref<C>& d, const CloneMap& map) {
        auto it = map.components.find(s.Get());
        // The map hands back a less specific pointer; the cast relies on a component's copy having
        // the same type as its source.
        d = it != map.components.end() ? static_cast<C*>(it->second) : s.Get();
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static constexpr const char* kName = "list";
    // A value that is not a list leaves v alone. Otherwise the old contents go, and a rejected
    // element does not stop the rest: ["a", 2, "c"] read as strings gives "a", "", "c" and one
    // problem for [1].
    static void Read(const Json& j, std::vector<E>& v, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Problem(std::string("expected a list, got ") + JsonKind(j));
            return;
        }
        // Size first: pending references hold element addresses.
        v.assign(j.size(), E{});
        // Each element's problems name its index, and nested lists add theirs, as in "grid[1][0]".
        // The saved path is put back afterwards, or later problems would carry the last index.
        std::string base = ctx.fieldPath;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.fieldPath = base + "[" + std::to_string(i) + "]";
            FieldCodec<E>::Read(j[i], v[i], ctx);
        }
        ctx.fieldPath = base;
    }
    static Json Write(const std::vector<E>& v) {
        Json out = Json::array();
        for (const E& e : v) out.push_back(FieldCodec<E>::Write(e));
        return out;
    }
    // Element by element, since assigning the whole list would leave references pointing at the
    // source's objects. The two lists must be distinct: d is reset before s is read.
    static void Copy(const std::vector<E>& s, std::vector<E>& d, const CloneMap& map) {
        d.assign(s.size(), E{});
        for (size_t i = 0; i < s.size(); ++i) FieldCodec<E>::Copy(s[i], d[i], map);
    }
};

// vector<bool> has no element addresses; bool lists are read by value.
template <>
struct FieldCodec<std::vector<bool>> {
    static constexpr const char* kName = "list";
    static void Read(const Json& j, std::vector<bool>& v, LoadContext& ctx);
    // The whole list converts in one go, as does the copy below: bools hold no references to
    // remap.
    static Json Write(const std::vector<bool>& v) { return Json(v); }
    static void Copy(const std::vector<bool>& s, std::vector<bool>& d, const CloneMap&) { d = s; }
};

}  // namespace owie

/*
 * Turns JSON values into colours, number lists and bool lists, and words the complaint when a
 * value does not fit. Readers report through LoadContext::Problem, which adds the file, object and
 * field the context currently names, and then return, so one bad field does not end the load.
 * References to objects are queued by Defer with the same place information and bound later.
 */
#include "platform/scene/FieldCodec.h"

#include <cstdlib>

namespace owie {

// With an object and a field this gives "a.json: Canvas/Title size: expected a number"; an empty
// object path shows as "(scene)", and an empty field path is left out with its space.
std::string ProblemLine(const std::string& file, const std::string& objectPath,
                        const std::string& fieldPath, const std::string& what) {
    std::string line = file + ": " + (objectPath.empty() ? std::string("(scene)") : objectPath);
    if (!fieldPath.empty()) line += " " + fieldPath;
    return line + ": " + what;
}

// Without a problem list the message is dropped, so a caller that needs to know about failure must
// get it another way, as ReadFloats does with its result.
void LoadContext::Problem(const std::string& what) const {
    if (problems) problems->push_back(ProblemLine(file, objectPath, fieldPath, what));
}

// The place is recorded now because fieldPath changes as reading moves on. The bind function
// returns the problem text, empty when the reference was bound.
void LoadContext::Defer(std::string path, std::function<std::string(SceneObject*)> bind) {
    pendingRefs.push_back({file, objectPath, fieldPath, holder, std::move(path), std::move(bind)});
}

std::string JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer (" + j.dump() + ")";
        case Json::value_t::number_float:
            return "a number (" + j.dump() + ")";
        case Json::value_t::string:
            return "a string (" + j.dump() + ")";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unusable value";
    }
}

// The out array must have room for maxCount floats. Entries past the end of a shorter list stay
// untouched, so callers preload their defaults; after a failure the earlier entries may already be
// overwritten, so callers pass a local array and use it only on true.
bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, LoadContext& ctx,
                const char* what) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.Problem(std::string("expected ") + what + ", got " + JsonKind(j));
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!JsonToFloat(j[i], out[i])) {
            ctx.Problem(std::string("expected ") + what + " with numbers, got " + JsonKind(j[i]));
            return false;
        }
    }
    return true;
}

void FieldCodec<Color>::Read(const Json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Every digit is checked first, since strtol would quietly turn bad text into 0.
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) {
            ctx.Problem("expected \"#rrggbb\" or \"#rrggbbaa\", got " + JsonKind(j));
            return;
        }
        // Two hex digits at a given offset scaled to 0..1: "80" is 128, about 0.502.
        auto byte = [&s](size_t at) {
            return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
        };
        v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    // Alpha starts at 1 and not at v.a, so three numbers always give an opaque colour.
    float f[4] = {v.r, v.g, v.b, 1.0f};
    if (ReadFloats(j, f, 3, 4, ctx, "[r, g, b, a] or \"#rrggbb\"")) v = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<std::vector<bool>>::Read(const Json& j, std::vector<bool>& v, LoadContext& ctx) {
    if (!j.is_array()) {
        ctx.Problem("expected a list, got " + JsonKind(j));
        return;
    }
    // Emptied only once the value is known to be a list. A bad element then ends the reading:
    // [true, 1, false] leaves just one true in v.
    v.clear();
    for (const auto& e : j) {
        if (!e.is_boolean()) {
            ctx.Problem("expected a list of true or false, got " + JsonKind(e));
            return;
        }
        v.push_back(e.get<bool>());
    }
}

std::string ResolveProblem(SceneObject* target, const std::string& path) {
    return target ? std::string() : "no object '" + path + "'";
}

}  // namespace owie

/*
 * Turns a keyframe track from JSON into writes on a scene object. ReadValue packs each key's
 * value, whatever its kind, into up to four floats. BindTrack follows the track's path and finds
 * the component the property needs, and Apply samples the keys at a clip time and writes the
 * result through that target. Keys have to be read in order and each added to the track after its
 * value was read, because the first one fixes the width for the rest.
 */
#include "platform/animation/AnimationTrack.h"

#include <algorithm>

#include "platform/core/JsonNumbers.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiGroup.h"

namespace owie {
namespace {

struct PropertyEntry {
    AnimProperty property;
    const char* name;
};

// Both lookups use this table, so the names accepted in JSON and those shown in problems can't
// drift apart. A property without an entry can't be found by name and prints as "?".
constexpr PropertyEntry kProperties[] = {
    {AnimProperty::Position, "position"}, {AnimProperty::Scale, "scale"},
    {AnimProperty::Rotation, "rotation"}, {AnimProperty::Alpha, "alpha"},
    {AnimProperty::Color, "color"},       {AnimProperty::Active, "active"},
    {AnimProperty::Sprite, "sprite"},     {AnimProperty::ImageEnabled, "imageEnabled"},
};

// The cast is unchecked. BindAlpha stores this writer only together with an Image, and Apply
// passes it the component from that same target.
void WriteImageAlpha(Component& c, float a) {
    static_cast<Image&>(c).color.a = a;
}

void WriteGroupAlpha(Component& c, float a) {
    static_cast<UiGroup&>(c).alpha = a;
}

// Everything an alpha track may fade, and how loading problems name it: a UI group fades its
// whole subtree, so it goes first. Loading checks and playback both bind here.
constexpr const char* kAlphaTargets = "UI group or Image";
// Storing the writer beside its component lets Apply fade either kind without knowing which it
// holds. On an object with both, the Image's own alpha stays as it is.
TrackTarget BindAlpha(SceneObject& object) {
    if (UiGroup* group = object.GetComponent<UiGroup>()) return {&object, group, &WriteGroupAlpha};
    if (Image* image = object.GetComponent<Image>()) return {&object, image, &WriteImageAlpha};
    return {};
}

bool ReadBool(const Json& j, float& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>() ? 1.0f : 0.0f;
    return true;
}

bool ReadNumber(const Json& j, float& out) {
    return JsonToFloat(j, out);
}

// maxCount may not exceed 4, the size of out. A bad element stops the read with earlier ones
// already stored, so out is only meaningful on true.
bool ReadNumbers(const Json& j, std::array<float, 4>& out, size_t minCount, size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!ReadNumber(j[i], out[i])) return false;
    }
    return true;
}

}  // namespace

const char* PropertyName(AnimProperty property) {
    for (const auto& p : kProperties) {
        if (p.property == property) return p.name;
    }
    return "?";
}

std::optional<AnimProperty> PropertyFromName(std::string_view name) {
    for (const auto& p : kProperties) {
        if (name == p.name) return p.property;
    }
    return std::nullopt;
}

bool IsStepProperty(AnimProperty property) {
    return property == AnimProperty::Active || property == AnimProperty::Sprite ||
           property == AnimProperty::ImageEnabled;
}

std::string AnimationTrack::ReadValue(const Json& j, Keyframe& key) {
    const std::string got = ", got " + JsonKind(j);
    switch (property) {
        case AnimProperty::Position:
        case AnimProperty::Scale: {
            // The first key sets how many axes the track writes; the others must agree.
            bool first = keys.empty();
            size_t want = static_cast<size_t>(width);
            bool ok =
                first ? ReadNumbers(j, key.value, 2, 3) : ReadNumbers(j, key.value, want, want);
            if (!ok) {
                return std::string("expected ") +
                       (first       ? "[x, y] or [x, y, z]"
                        : want == 2 ? "[x, y] like the first key"
                                    : "[x, y, z] like the first key") +
                       got;
            }
            // Set only once the value was accepted, so a rejected first key doesn't decide the
            // width. After [0.6, 0.6] it is 2, and a later [1, 1, 1] is refused.
            if (first) width = static_cast<int>(j.size());
            return "";
        }
        case AnimProperty::Rotation:
        case AnimProperty::Alpha:
            width = 1;
            return ReadNumber(j, key.value[0]) ? "" : "expected a number" + got;
        case AnimProperty::Color: {
            width = 4;
            // The colour codec reports through a context, so a throwaway one catches its
            // complaints. Any entry means failure, and the caller gets this track's own wording
            // instead.
            std::vector<std::string> scratch;
            LoadContext quiet;
            quiet.problems = &scratch;
            Color c;
            FieldCodec<Color>::Read(j, c, quiet);
            if (!scratch.empty()) return "expected [r, g, b], [r, g, b, a] or \"#rrggbb\"" + got;
            key.value = {c.r, c.g, c.b, c.a};
            return "";
        }
        case AnimProperty::Active:
        case AnimProperty::ImageEnabled:
            width = 1;
            return ReadBool(j, key.value[0]) ? "" : "expected true or false" + got;
        case AnimProperty::Sprite: {
            width = 1;
            if (!j.is_string() && !j.is_null()) return "expected a sprite name or null" + got;
            std::string name = j.is_string() ? j.get<std::string>() : std::string();
            if (!name.empty() && !Sprite::Exists(name)) {
                return "no picture '" + name + "' in " + Sprite::Directory();
            }
            // Each name is stored once and the key keeps its index: "a", "b", "a" give 0, 1, 0. A
            // null key becomes the empty name, which skips the picture check above.
            auto it = std::find(sprites.begin(), sprites.end(), name);
            if (it == sprites.end()) it = sprites.insert(sprites.end(), name);
            key.value[0] = static_cast<float>(it - sprites.begin());
            return "";
        }
    }
    return "unknown property";
}

std::array<float, 4> AnimationTrack::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; the one before it is where the segment starts.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // The two range checks above guarantee a key on either side. Where several keys share a time,
    // the last of them starts the segment, so the value jumps there.
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    // Returning before the blend matters for sprite indices: halfway between 0 and 2 would be 1, a
    // different picture.
    if (a.ease == Ease::Step) return a.value;
    float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1.0f;
    if (a.ease == Ease::Smooth) u = u * u * (3 - 2 * u);
    std::array<float, 4> out{};
    for (int i = 0; i < width; ++i) {
        size_t k = static_cast<size_t>(i);
        out[k] = a.value[k] + (b.value[k] - a.value[k]) * u;
    }
    return out;
}

void AnimationTrack::Apply(const TrackTarget& target, float time) const {
    SceneObject* object = target.object.Get();
    if (!object) return;
    std::array<float, 4> v = Sample(time);
    switch (property) {
        case AnimProperty::Position: {
            Vec3 p = object->LocalPosition();
            // A two-number track leaves the object's depth alone.
            object->SetLocalPosition({v[0], v[1], width == 3 ? v[2] : p.z});
            return;
        }
        case AnimProperty::Scale: {
            Vec3 s = object->LocalScale();
            object->SetLocalScale({v[0], v[1], width == 3 ? v[2] : s.z});
            return;
        }
        case AnimProperty::Rotation:
            object->SetLocalRotation(v[0]);
            return;
        case AnimProperty::Active:
            object->SetActive(v[0] > 0.5f);
            return;
        default:
            break;
    }
    Component* c = target.component.Get();
    if (!c) return;
    switch (property) {
        case AnimProperty::Alpha:
            target.writeFloat(*c, v[0]);
            return;
        case AnimProperty::Color:
            static_cast<Image*>(c)->color = {v[0], v[1], v[2], v[3]};
            return;
        case AnimProperty::Sprite: {
            const std::string& name = sprites[static_cast<size_t>(v[0])];
            // Compare first: a held sprite key must not reallocate the name every frame.
            Sprite& sprite = static_cast<Image*>(c)->sprite;
            if (sprite.name != name) sprite.name = name;
            return;
        }
        case AnimProperty::ImageEnabled:
            c->SetEnabled(v[0] > 0.5f);
            return;
        default:
            return;
    }
}

// "Window/Title" looks up Window, then Title below it. Empty parts are skipped too, so doubled or
// trailing slashes do no harm, and the first missing child ends the walk with null.
SceneObject* FindTrackObject(SceneObject& animated, std::string_view path) {
    SceneObject* at = &animated;
    while (at && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (!part.empty() && part != ".") at = at->FindChild(part);
    }
    return at;
}

// On failure the target comes back empty, which Apply skips. The problem may be null and is
// written only on failure, so pass in an empty string to tell the cases apart.
TrackTarget BindTrack(const AnimationTrack& track, SceneObject& animated, std::string* problem) {
    SceneObject* object = FindTrackObject(animated, track.path);
    const char* name = PropertyName(track.property);
    if (!object) {
        if (problem)
            *problem = "no object '" + track.path + "' below this one for its " + name + " track";
        return {};
    }
    TrackTarget target;
    switch (track.property) {
        case AnimProperty::Position:
        case AnimProperty::Scale:
        case AnimProperty::Rotation:
        case AnimProperty::Active:
            target.object = object;
            break;
        case AnimProperty::Alpha:
            target = BindAlpha(*object);
            break;
        case AnimProperty::Color:
        case AnimProperty::Sprite:
        case AnimProperty::ImageEnabled:
            if (Image* image = object->GetComponent<Image>()) target = {object, image, nullptr};
            break;
    }
    if (!target.object && problem) {
        std::string where =
            track.path.empty() ? std::string("this object") : "'" + track.path + "'";
        const char* needs = track.property == AnimProperty::Alpha ? kAlphaTargets : "Image";
        *problem = where + " has no " + needs + " for its " + name + " track";
    }
    return target;
}

}  // namespace owie

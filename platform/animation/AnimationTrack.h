#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/scene/FieldCodec.h"

namespace owie {

// What a track animates on its target object.
enum class AnimProperty {
    Position,      // local [x, y] or [x, y, z]
    Scale,         // local [x, y] or [x, y, z]
    Rotation,      // local degrees
    Alpha,         // the Image colour's alpha
    Color,         // the Image colour, rgba
    Active,        // the object's own active flag (step)
    Sprite,        // the Image's picture by name (step)
    ImageEnabled,  // the Image component's enabled flag (step)
};

// How a key moves on to the next one.
enum class Ease { Linear, Smooth, Step };

const char* PropertyName(AnimProperty property);
std::optional<AnimProperty> PropertyFromName(std::string_view name);
// Bools and sprite names jump from key to key; numbers are blended.
bool IsStepProperty(AnimProperty property);

struct Keyframe {
    float time = 0;
    // Up to four numbers; a bool is 0 or 1, a sprite an index into the track's names.
    std::array<float, 4> value{};
    Ease ease = Ease::Linear;
};

// A track resolved on one animated object. Refs, so a destroyed target is skipped, not touched.
struct TrackTarget {
    Ref<SceneObject> object;
    Ref<Component> component;
    void (*writeFloat)(Component&, float) = nullptr;
};

struct AnimationTrack {
    std::string path;  // below the animated object; "" is the object itself
    AnimProperty property = AnimProperty::Position;
    int width = 1;  // numbers per key: 2 or 3 for vectors, 4 for colours, else 1
    std::vector<Keyframe> keys;
    std::vector<std::string> sprites;

    // Reads one key's value into `key`; on failure returns what is wrong.
    std::string ReadValue(const Json& j, Keyframe& key);
    std::array<float, 4> Sample(float time) const;
    void Apply(const TrackTarget& target, float time) const;
};

// The object a track path names below `animated` ("" is `animated`, "." parts are skipped).
SceneObject* FindTrackObject(SceneObject& animated, std::string_view path);
// Binds the track on `animated`; the problem (or "") says what is missing.
TrackTarget BindTrack(const AnimationTrack& track, SceneObject& animated, std::string* problem);

}  // namespace owie

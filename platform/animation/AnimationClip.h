#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationTrack.h"

namespace owie {

// A call at a point of the clip. The binding is kept as written: its target is relative to
// whichever object plays the clip, so each animator binds it for itself.
struct ClipEvent {
    float time = 0;
    Json call;
};

// Keyframe tracks and timed calls, written inline on an animator state or once in
// animations/NAME.json for every panel that shares it:
//   {"duration": 0.3, "loop": false,
//    "tracks": [{"path": "Window", "property": "scale",
//                "keys": [[0, [0.6, 0.6]], {"time": 0.3, "value": [1, 1], "ease": "smooth"}]}],
//    "events": [{"time": 0.3, "call": {"target": "..", "component": "C", "operation": "Op"}}]}
// A key is [time, value] or {"time", "value", "ease"}; the ease ("linear", "smooth", "step")
// shapes the way to the next key. Without "duration" the clip ends at its last key or event.
class AnimationClip {
public:
    std::string name;  // the file's name, "" for a clip written inline
    float duration = 0;
    // Below this (a millisecond, far under a frame) no duration means anything but 0.
    static constexpr float kShortestDuration = 0.001f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<ClipEvent> events;  // in time order
    Json source;

    // `where` is a path inside the clip ("tracks[1].keys[0]"), "" for the clip as a whole.
    struct Problem {
        std::string where;
        std::string what;
    };
    static std::shared_ptr<AnimationClip> Parse(const Json& j, std::vector<Problem>& problems);

    // A clip file, read once and shared. `clip` is null when there is no such file; the
    // problems stay with the cached entry so every scene that uses a broken file hears of it.
    struct Loaded {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<Problem> problems;
    };
    static const Loaded& Load(const std::string& name);
    // Where clip files live; setting it forgets the clips read so far.
    static void SetDirectory(const std::string& directory);
    static const std::string& Directory();
};

}  // namespace owie

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/scene/OperationBinding.h"

namespace owie {

class TypeRegistry;
class World;

// A named state and the clip it plays. The clip's events are bound here, per object, because
// their targets are relative to the object that plays them.
struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // null: a state that poses nothing
    std::vector<OperationBinding> events;       // one per clip event, same order
};

// Setting `parameter` to `value` moves `layer` from `from` (or from any state) to `to`.
struct AnimatorTransition {
    std::string from = "any";
    std::string to;
    std::string parameter;
    bool value = true;
    int32_t layer = 0;
};

// Bool parameters with their starting values. Parameters named by transitions exist without
// being listed here, starting false.
struct AnimatorParameters {
    std::vector<std::pair<std::string, bool>> values;
};

// The state played when the animator is switched on; "" is the first state.
struct EntryState {
    std::string name;
};

// Plays clips on its object and the objects below it. Scene data:
//   {"type": "Animator", "entry": "Closed",
//    "states": [{"name": "Closed", "clip": "PopUpClosed"}, {"name": "Open", "clip": {...}}],
//    "transitions": [{"to": "Open", "parameter": "IsOpen", "value": true},
//                    {"from": "Open", "to": "Close", "parameter": "IsOpen", "value": false}]}
// A clip is the name of a shared file (see AnimationClip) or written inline.
//
// Each layer plays one state; layers apply in order, so a higher one wins where both animate
// the same property. Switching the animator on (again) starts the entry state on layer 0 and
// clears the other layers, unless a state was played while it was off (a scene still waking
// up): that one goes on. Parameters keep their values.
class Animator : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    AnimatorParameters parameters;
    EntryState entry;

    static constexpr int kMaxLayers = 4;

    // Starts `state` at `normalizedTime` (0 the start, 1 the end) and applies that pose at
    // once. Events at exactly the start time fire with the next advance. An unknown state
    // logs one warning per call and changes nothing.
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
    // Takes the first matching transition of each layer, unless it would re-enter the state
    // playing now. While switched off the value is kept, but nothing plays. A parameter that
    // is neither listed nor named by a transition logs one warning per call, here and in GetBool.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    bool IsInState(const std::string& state, int layer = 0) const;
    // "" when the layer plays nothing.
    const std::string& CurrentStateName(int layer = 0) const;
    // Seconds played over the clip's length, not clamped: past 1 a non-looping state holds its
    // end pose; a looping one reports completed loops in the whole part (2.25 = a quarter into
    // the third). A zero-length state reports 1 plus the seconds since it started.
    float NormalizedTime(int layer = 0) const;

    // Moves time on by `dt`, applies the pose of the new time on every layer, then fires the
    // events that time crossed, in order, each once.
    void Advance(float dt);
    // Every animator that is switched on and on an active object, of `world` or of all worlds.
    static void AdvanceAll(float dt, const World* world = nullptr);

    // Scene operation: Play(state) from the start on layer 0.
    void PlayState(const std::string& state) { Play(state); }

    void OnEnable() override;
    void OnDisable() override;
    ~Animator() override;

private:
    struct Layer {
        int state = -1;
        double time = 0;
        bool fresh = false;  // events at the start time are still due
        uint32_t plays = 0;  // bumped by every Play, so a running event loop sees a restart
        std::vector<TrackTarget> targets;
    };

    int FindState(const std::string& name) const;
    bool HasParameter(const std::string& name) const;
    void Bind(Layer& layer);
    void ApplyPose(size_t layerIndex);
    // False when an event destroyed this animator.
    bool FireEvents(size_t layerIndex, double from, double to);

    std::vector<Layer> layers_;
    std::vector<std::pair<std::string, bool>> values_;
    uint32_t playSerial_ = 0;
    bool playedWhileOff_ = false;
    bool listed_ = false;
};

template <>
struct FieldCodec<AnimatorState> {
    static constexpr const char* kName = "animator state";
    static void Read(const Json& j, AnimatorState& v, LoadContext& ctx);
    static Json Write(const AnimatorState& v);
    static void Copy(const AnimatorState& s, AnimatorState& d, const CloneMap& map);
};

template <>
struct FieldCodec<AnimatorTransition> {
    static constexpr const char* kName = "animator transition";
    static void Read(const Json& j, AnimatorTransition& v, LoadContext& ctx);
    static Json Write(const AnimatorTransition& v);
    static void Copy(const AnimatorTransition& s, AnimatorTransition& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<AnimatorParameters> {
    static constexpr const char* kName = "animator parameters";
    static void Read(const Json& j, AnimatorParameters& v, LoadContext& ctx);
    static Json Write(const AnimatorParameters& v);
    static void Copy(const AnimatorParameters& s, AnimatorParameters& d, const CloneMap&) { d = s; }
};

template <>
struct FieldCodec<EntryState> {
    static constexpr const char* kName = "state name";
    static void Read(const Json& j, EntryState& v, LoadContext& ctx);
    static Json Write(const EntryState& v) { return v.name.empty() ? Json() : Json(v.name); }
    static void Copy(const EntryState& s, EntryState& d, const CloneMap&) { d = s; }
};

}  // namespace owie

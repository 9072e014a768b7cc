/*
 * Runs the keyframe clips of scene objects as small state machines and reads and writes their
 * scene fields. Play picks a state for a layer, binds the clip's tracks and poses at once; SetBool
 * reaches Play through the transitions. Each frame AdvanceAll walks the animators listed in a
 * context, and Advance moves every layer's time and pose before it fires crossed events. Poses and
 * events can call back into the animator, so loops compare a layer's play number and hold a Ref to
 * themselves before going on. The field codecs at the end defer name checks until the holder is
 * known.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/core/ActiveList.h"
#include "platform/core/EngineContext.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

namespace owie {
namespace {

// A frame that jumps over more loops than this fires the events of the last ones only.
constexpr int64_t kMaxLoopsPerAdvance = 16;

// Which round of a looping clip `time` falls in. Counted in whole numbers: a double count past
// 2^53 no longer moves when one is added, and the loop over the rounds would never end.
int64_t Round(double time, double duration) {
    const double round = std::floor(time / duration);
    // Kept well below the int64_t limit of about 9.2e18, so the cast is defined and a loop
    // counting up to the result can still step past it without overflow.
    constexpr double kLast = 4e18;
    return round >= kLast ? static_cast<int64_t>(kLast) : round <= 0 ? 0 : static_cast<int64_t>(round);
}

struct RunningAnimators {
    ActiveList<Animator> list;
};

// The list lives in the context rather than in a static, so animators of separate contexts never
// meet in one walk.
ActiveList<Animator>& Running(EngineContext& context) {
    return context.Service<RunningAnimators>().list;
}

// One joins and leaves the list of its own world's context, whichever is current.
ActiveList<Animator>& Running(const Animator& one) {
    return Running(one.Object().GetWorld().Context());
}

// Used by the deferred scene checks, which need only know that a name exists, not its index.
bool HasState(const Animator& a, const std::string& name) {
    return std::any_of(a.states.begin(), a.states.end(),
                       [&](const AnimatorState& s) { return s.name == name; });
}

// The animator on `holder` that `owns` a field: deferred checks only know the field's address.
template <class Pred>
Animator* OwnerOf(SceneObject* holder, Pred owns) {
    if (!holder) return nullptr;
    for (Animator* a : holder->GetComponents<Animator>()) {
        if (owns(*a)) return a;
    }
    // No match means the field no longer sits at that address in an animator of the holder; the
    // checks then report nothing.
    return nullptr;
}

float ClipTime(const AnimationClip& clip, double time) {
    double d = clip.duration;
    // A one-shot clip holds its end pose, and a looping clip of zero length stays at 0 instead of
    // dividing by zero below.
    if (!clip.loop || d <= 0) return static_cast<float>(std::min(time, d));
    // Cheaper than fmod, which is exact to the last bit at a cost we pay for every animator.
    double t = time - std::floor(time / d) * d;
    // Loop example: 0.75 s into a 0.3 s clip is 0.75 - 2 * 0.3 = 0.15. Rounding can leave t equal
    // to d, which belongs to the next round's start, hence the 0.
    return static_cast<float>(t < d ? t : 0.0);
}

// ApplyPose rechecks itself only after these properties. Another property whose write can run
// callbacks must be added here, or the pose loop may go on with a replayed layer or a destroyed
// animator.
bool MayRunCallbacks(AnimProperty p) {
    return p == AnimProperty::Active || p == AnimProperty::ImageEnabled;
}

}  // namespace

// With duplicate names the first state wins.
int Animator::FindState(const std::string& name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Looks at declared and transition-named parameters, not at values_, which holds just those that
// SetBool has accepted.
bool Animator::HasParameter(const std::string& name) const {
    for (const auto& [n, v] : parameters.values) {
        if (n == name) return true;
    }
    return std::any_of(transitions.begin(), transitions.end(),
                       [&](const AnimatorTransition& t) { return t.parameter == name; });
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    int index = FindState(state);
    if (index < 0) {
        Log::Warning(Object().Path() + ": the Animator has no state '" + state + "'");
        return;
    }
    if (layer < 0 || layer >= kMaxLayers) {
        Log::Warning(Object().Path() + ": the Animator has no layer " + std::to_string(layer));
        return;
    }
    // Grows up to the wanted layer; any layers added below it keep state -1 and are skipped by
    // posing and advancing.
    if (layers_.size() <= static_cast<size_t>(layer))
        layers_.resize(static_cast<size_t>(layer) + 1);
    Layer& l = layers_[static_cast<size_t>(layer)];
    // Played before the animator came on (its scene is still waking up): the switch-on keeps it.
    if (!listed_) playedWhileOff_ = true;
    l.state = index;
    const AnimationClip* clip = states[static_cast<size_t>(index)].clip.get();
    // Infinite, NaN and negative starts become 0, while values above 1 are kept: 2.25 on a looping
    // 0.3 s clip starts at 0.675 s, a quarter into the third round.
    float start = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0f;
    l.time = clip ? static_cast<double>(start) * clip->duration : 0.0;
    l.fresh = true;
    // The serial is shared by all layers and survives layers_.clear(), so a layer that was dropped
    // and made again can't show an old number.
    l.plays = ++playSerial_;
    // Binding must come before posing, since ApplyPose reads targets by track index. Posing comes
    // last because its callbacks may replay or destroy this animator.
    Bind(l);
    ApplyPose(static_cast<size_t>(layer));
}

void Animator::Bind(Layer& layer) {
    layer.targets.clear();
    const AnimatorState& state = states[static_cast<size_t>(layer.state)];
    if (!state.clip) return;
    for (const auto& track : state.clip->tracks) {
        std::string problem;
        // One target is pushed for every track, even one with a problem, to keep targets in step
        // with the clip's tracks.
        layer.targets.push_back(BindTrack(track, Object(), &problem));
        if (!problem.empty())
            Log::Warning(Object().Path() + ": state '" + state.name + "': " + problem);
    }
}

void Animator::ApplyPose(size_t layerIndex) {
    const Layer& first = layers_[layerIndex];
    if (first.state < 0) return;
    const AnimationClip* clip = states[static_cast<size_t>(first.state)].clip.get();
    if (!clip) return;
    float t = ClipTime(*clip, first.time);
    uint32_t plays = first.plays;
    Ref<Animator> self(this);
    for (size_t k = 0; k < clip->tracks.size(); ++k) {
        const AnimationTrack& track = clip->tracks[k];
        // The layer is looked up afresh for each track because a callback may have resized
        // layers_. The test below also stops the loop before it touches a clip that may have gone
        // with the animator, or paints an old pose over the replayed one.
        track.Apply(layers_[layerIndex].targets[k], t);
        // Switching objects or components runs their callbacks, which may replay or remove us.
        if (MayRunCallbacks(track.property) &&
            (!self || layerIndex >= layers_.size() || layers_[layerIndex].plays != plays)) {
            return;
        }
    }
}

bool Animator::FireEvents(size_t layerIndex, double from, double to) {
    Layer& l = layers_[layerIndex];
    bool inclusive = l.fresh;
    // Cleared before any event runs, so an event that calls Play can set it again and the new
    // state keeps its start events.
    l.fresh = false;
    size_t stateIndex = static_cast<size_t>(l.state);
    const AnimationClip* clip = states[stateIndex].clip.get();
    if (!clip || clip->events.empty()) return true;
    uint32_t plays = l.plays;
    Ref<Animator> self(this);
    // The span is open at `from` and closed at `to`: an event exactly on a frame's end fires in
    // that frame and not again in the next. A fresh layer includes `from` too, or an event at time
    // 0 would never fire.
    auto due = [&](double t) { return (inclusive ? t >= from : t > from) && t <= to; };
    // False once the layer was replayed (its old events are over) or we are gone.
    auto fire = [&](size_t e) {
        // The size test covers a state with fewer bindings than its clip has events. After Invoke,
        // self is tested first because the members may be gone.
        if (e < states[stateIndex].events.size()) states[stateIndex].events[e].Invoke();
        return self && layerIndex < layers_.size() && layers_[layerIndex].plays == plays;
    };
    double d = clip->duration;
    if (clip->loop && d > 0) {
        const int64_t last = Round(to, d);
        // Event times are laid out over unwrapped time. With a 0.3 s clip, an event at 0.1 and a
        // step from 0.25 to 0.45, rounds 0 and 1 give 0.1 and 0.4, and only 0.4 is due. A step
        // from round 0 to round 100 starts at round 84.
        for (int64_t k = std::max(Round(from, d), last - kMaxLoopsPerAdvance); k <= last; ++k) {
            for (size_t e = 0; e < clip->events.size(); ++e) {
                if (due(static_cast<double>(k) * d + clip->events[e].time) && !fire(e))
                    return static_cast<bool>(self);
            }
        }
    } else {
        for (size_t e = 0; e < clip->events.size(); ++e) {
            if (due(clip->events[e].time) && !fire(e)) return static_cast<bool>(self);
        }
    }
    return true;
}

void Animator::Advance(float dt) {
    if (layers_.empty()) return;
    // A zero, negative or NaN dt moves nothing, yet the pose is still applied and events due at a
    // fresh start still fire.
    double step = dt > 0 ? dt : 0.0;
    size_t count = std::min(layers_.size(), static_cast<size_t>(kMaxLayers));
    std::array<double, kMaxLayers> from{};
    std::array<uint32_t, kMaxLayers> plays{};
    Ref<Animator> self(this);
    // All layers are posed before any event fires, so event calls see the finished pose of the
    // frame. The old times are kept in `from` for the second pass, and the bounds are tested again
    // each turn because a pose callback may shrink layers_.
    for (size_t i = 0; i < count && self; ++i) {
        if (i >= layers_.size() || layers_[i].state < 0) continue;
        from[i] = layers_[i].time;
        layers_[i].time += step;
        plays[i] = layers_[i].plays;
        ApplyPose(i);
    }
    for (size_t i = 0; i < count && self; ++i) {
        // A layer replayed since it moved starts its events with the next advance.
        if (i >= layers_.size() || layers_[i].state < 0 || layers_[i].plays != plays[i]) continue;
        if (!FireEvents(i, from[i], layers_[i].time)) return;
    }
}

void Animator::AdvanceAll(float dt, const World* world) {
    // A null world means the list of the current context. With a world given, the inner test is
    // still needed because a context's list may hold animators of several worlds.
    Running(world ? world->Context() : EngineContext::Current()).ForEach([&](Animator& a) {
        if (!world || &a.Object().GetWorld() == world) a.Advance(dt);
    });
}

void Animator::SetBool(const std::string& name, bool value) {
    auto it = std::find_if(values_.begin(), values_.end(),
                           [&](const auto& p) { return p.first == name; });
    if (it == values_.end()) {
        if (!HasParameter(name)) {
            Log::Warning(Object().Path() + ": the Animator has no parameter '" + name + "'");
            return;
        }
        values_.emplace_back(name, value);
    } else {
        // An unchanged value doesn't end the call: the transitions are tried again, so setting the
        // same value can still move a layer whose state has changed since.
        it->second = value;
    }
    // Transitions are looked at only inside this call. A value set while off therefore doesn't
    // move any layer when the animator comes back on.
    if (!IsActiveAndEnabled()) return;
    std::array<bool, kMaxLayers> settled{};
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        if (t.parameter != name || t.value != value || t.layer < 0 || t.layer >= kMaxLayers)
            continue;
        size_t layer = static_cast<size_t>(t.layer);
        if (settled[layer]) continue;
        const std::string& current = CurrentStateName(t.layer);
        if (t.from != "any" && t.from != current) continue;
        // The first match uses up the layer even if it leads to the current state. Otherwise, a
        // later transition could leave a state that an earlier one has just entered within the
        // same call.
        settled[layer] = true;
        if (t.to != current) Play(std::string(t.to), t.layer, 0);
    }
}

// A value once set wins over the declared start value; a parameter known only from transitions
// reads false.
bool Animator::GetBool(const std::string& name) const {
    for (const auto& [n, v] : values_) {
        if (n == name) return v;
    }
    for (const auto& [n, v] : parameters.values) {
        if (n == name) return v;
    }
    if (!HasParameter(name))
        Log::Warning(Object().Path() + ": the Animator has no parameter '" + name + "'");
    return false;
}

bool Animator::IsInState(const std::string& state, int layer) const {
    const std::string& current = CurrentStateName(layer);
    // A layer that plays nothing reports "", which must not count as being in a state, even when
    // asked for "".
    return !current.empty() && current == state;
}

const std::string& Animator::CurrentStateName(int layer) const {
    // Static, so that a reference can be returned when there is no state; other results point into
    // `states` and last only as long as that entry.
    static const std::string none;
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return none;
    int s = layers_[static_cast<size_t>(layer)].state;
    return s < 0 ? none : states[static_cast<size_t>(s)].name;
}

float Animator::NormalizedTime(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0;
    const Layer& l = layers_[static_cast<size_t>(layer)];
    if (l.state < 0) return 0;
    const AnimationClip* clip = states[static_cast<size_t>(l.state)].clip.get();
    // Without a length the result starts at 1, so code waiting for a state to reach its end isn't
    // held up by an empty one. Otherwise 0.45 s of a 0.3 s clip gives 1.5.
    if (!clip || clip->duration <= 0) return static_cast<float>(1.0 + l.time);
    return static_cast<float>(l.time / clip->duration);
}

void Animator::OnEnable() {
    // Listing comes before the entry state is played, since Play takes an unlisted animator as
    // switched off and would set playedWhileOff_.
    if (!listed_) {
        Running(*this).Add(this);
        listed_ = true;
    }
    if (playedWhileOff_) {
        playedWhileOff_ = false;
        return;
    }
    layers_.clear();
    if (!states.empty()) Play(entry.name.empty() ? states.front().name : entry.name);
}

void Animator::OnDisable() {
    // Only a Play made after this switch-off may replace the entry state at the next switch-on.
    playedWhileOff_ = false;
    if (listed_) {
        Running(*this).Remove(this);
        listed_ = false;
    }
}

Animator::~Animator() {
    // Covers an animator destroyed while still listed; listed_ keeps one that OnDisable has
    // already removed from being removed twice.
    if (listed_) Running(*this).Remove(this);
}

// Scene fields.

void FieldCodec<AnimatorState>::Read(const Json& j, AnimatorState& v, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() ||
        j["name"].get<std::string>().empty()) {
        ctx.Problem("expected a state {\"name\", \"clip\"} with a non-empty name, got " +
                    JsonKind(j));
        return;
    }
    for (const auto& [key, value] : j.items()) {
        if (key != "name" && key != "clip") ctx.Problem("unknown key '" + key + "' in a state");
    }
    v.name = j["name"].get<std::string>();
    if (!j.contains("clip") || j["clip"].is_null()) return;
    const Json& c = j["clip"];
    // The context's path is changed for each report below, so every way out after a change puts
    // this one back for the fields read next.
    const std::string base = ctx.fieldPath;
    std::string prefix = base + ".clip";
    std::vector<AnimationClip::Problem> inlineProblems;
    const std::vector<AnimationClip::Problem>* problems = &inlineProblems;
    if (c.is_string()) {
        const std::string name = c.get<std::string>();
        const AnimationClip::Loaded& loaded = AnimationClip::Load(name);
        ctx.fieldPath = prefix;
        // No clip and no problems means there is no such file. A null clip with problems goes on,
        // so that those are reported below.
        if (!loaded.clip && loaded.problems.empty()) {
            const std::string& dir = AnimationClip::Directory();
            ctx.Problem("no animation clip '" + name + "' in " +
                        (dir.empty() ? "(no animations folder set)" : dir));
            ctx.fieldPath = base;
            return;
        }
        v.clip = loaded.clip;
        problems = &loaded.problems;
        prefix += "(" + name + ".json)";
    } else if (c.is_object()) {
        v.clip = AnimationClip::Parse(c, inlineProblems);
    } else {
        ctx.fieldPath = prefix;
        ctx.Problem("expected a clip file name or a clip, got " + JsonKind(c));
        ctx.fieldPath = base;
        return;
    }
    for (const auto& p : *problems) {
        // A problem at tracks[1].keys[0] of the file PopUpClosed is reported under
        // .clip(PopUpClosed.json).tracks[1].keys[0], and for an inline clip under
        // .clip.tracks[1].keys[0].
        ctx.fieldPath = p.where.empty() ? prefix : prefix + "." + p.where;
        ctx.Problem(p.what);
    }
    if (v.clip) {
        const auto& clip = v.clip;
        // Sized first: bindings settle later through their addresses.
        v.events.assign(clip->events.size(), OperationBinding{});
        for (size_t i = 0; i < clip->events.size(); ++i) {
            ctx.fieldPath = prefix + ".events[" + std::to_string(i) + "].call";
            FieldCodec<OperationBinding>::Read(clip->events[i].call, v.events[i], ctx);
        }
        for (size_t i = 0; i < clip->tracks.size(); ++i) {
            ctx.fieldPath = prefix + ".tracks[" + std::to_string(i) + "]";
            // Holds the clip by shared pointer, so it outlives this read. The binding made here is
            // thrown away; only its problem counts, as Play binds again for real.
            ctx.Defer(".", [clip, i](SceneObject* holder) -> std::string {
                std::string problem;
                if (holder) BindTrack(clip->tracks[i], *holder, &problem);
                return problem;
            });
        }
    }
    ctx.fieldPath = base;
}

Json FieldCodec<AnimatorState>::Write(const AnimatorState& v) {
    Json clip;
    // A shared clip goes back as its file name and an inline one as its source. No clip writes
    // null, which Read takes as a state without one.
    if (v.clip) clip = v.clip->name.empty() ? v.clip->source : Json(v.clip->name);
    return {{"name", v.name}, {"clip", clip}};
}

void FieldCodec<AnimatorState>::Copy(const AnimatorState& s, AnimatorState& d,
                                     const CloneMap& map) {
    d.name = s.name;
    d.clip = s.clip;
    // The clip is shared with the copy, but each binding is copied through its own codec with the
    // map. Sizing comes first, so the bindings don't move while they are filled.
    d.events.assign(s.events.size(), OperationBinding{});
    for (size_t i = 0; i < s.events.size(); ++i)
        FieldCodec<OperationBinding>::Copy(s.events[i], d.events[i], map);
}

void FieldCodec<AnimatorTransition>::Read(const Json& j, AnimatorTransition& v, LoadContext& ctx) {
    // A missing key and one that isn't a string both give "", so a numeric "to" is refused like an
    // absent one.
    auto text = [&j](const char* key) {
        return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
    };
    if (!j.is_object() || text("to").empty() || text("parameter").empty()) {
        ctx.Problem(
            "expected a transition {\"from\", \"to\", \"parameter\", \"value\"} with \"to\" and "
            "\"parameter\", got " +
            JsonKind(j));
        return;
    }
    for (const auto& [key, value] : j.items()) {
        if (key != "from" && key != "to" && key != "parameter" && key != "value" &&
            key != "layer") {
            ctx.Problem("unknown key '" + key + "' in a transition");
        }
    }
    v.to = text("to");
    v.parameter = text("parameter");
    // Absent keys leave the field as it was, which for a new transition means from "any", value
    // true and layer 0.
    if (j.contains("from")) {
        v.from = text("from");
        if (v.from.empty()) ctx.Problem("\"from\" must name a state or be \"any\"");
    }
    if (j.contains("value")) {
        if (j["value"].is_boolean()) {
            v.value = j["value"].get<bool>();
        } else {
            ctx.Problem("a transition's \"value\" is true or false, got " + JsonKind(j["value"]));
        }
    }
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        // The range is tested at 64 bits before narrowing; 4294967296 cut to 32 bits would pass as
        // layer 0.
        if (l.is_number_integer() && l.get<int64_t>() >= 0 &&
            l.get<int64_t>() < Animator::kMaxLayers) {
            v.layer = l.get<int32_t>();
        } else {
            ctx.Problem("a transition's \"layer\" is 0 to " +
                        std::to_string(Animator::kMaxLayers - 1) + ", got " + JsonKind(l));
        }
    }
    // State names are checked later because `states` may not have been read yet. The owner is
    // found by the address of v, so a transition that has moved since is passed over.
    ctx.Defer(".", [&v](SceneObject* holder) -> std::string {
        Animator* owner = OwnerOf(holder, [&v](Animator& a) {
            return std::any_of(a.transitions.begin(), a.transitions.end(),
                               [&v](const AnimatorTransition& t) { return &t == &v; });
        });
        if (!owner) return "";
        if (v.from != "any" && !HasState(*owner, v.from))
            return "no state '" + v.from + "' to leave";
        if (!HasState(*owner, v.to)) return "no state '" + v.to + "' to enter";
        return "";
    });
}

Json FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& v) {
    return {{"from", v.from},
            {"to", v.to},
            {"parameter", v.parameter},
            {"value", v.value},
            {"layer", v.layer}};
}

void FieldCodec<AnimatorParameters>::Read(const Json& j, AnimatorParameters& v, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Problem("expected {\"Name\": true or false, ...}, got " + JsonKind(j));
        return;
    }
    // A new read replaces the old list; a bad entry is reported and left out while the others
    // stay.
    v.values.clear();
    for (const auto& [name, value] : j.items()) {
        if (!value.is_boolean()) {
            ctx.Problem("parameter '" + name + "' starts true or false, got " + JsonKind(value));
            continue;
        }
        v.values.emplace_back(name, value.get<bool>());
    }
}

Json FieldCodec<AnimatorParameters>::Write(const AnimatorParameters& v) {
    // Starts as an object so that an empty list writes {} and not null, which Read would refuse.
    Json out = Json::object();
    for (const auto& [name, value] : v.values) out[name] = value;
    return out;
}

void FieldCodec<EntryState>::Read(const Json& j, EntryState& v, LoadContext& ctx) {
    // Null stands for the first state and is what Write gives for an empty name.
    if (j.is_null()) {
        v.name.clear();
        return;
    }
    if (!j.is_string()) {
        ctx.Problem("expected a state name, got " + JsonKind(j));
        return;
    }
    v.name = j.get<std::string>();
    ctx.Defer(".", [&v](SceneObject* holder) -> std::string {
        Animator* owner = OwnerOf(holder, [&v](Animator& a) { return &a.entry == &v; });
        if (!owner || v.name.empty() || HasState(*owner, v.name)) return "";
        return "no state '" + v.name + "' to start in";
    });
}

void Animator::RegisterType(TypeRegistry& registry) {
    // These strings are the names scene data uses, so changing one breaks existing scenes.
    // PlayState is bound instead of Play because default arguments don't carry over through a
    // member pointer.
    registry.Add<Animator>("Animator")
        .Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("parameters", &Animator::parameters)
        .Field("entry", &Animator::entry)
        .Operation("Play", &Animator::PlayState);
}

}  // namespace owie

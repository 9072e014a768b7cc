/*
 * Reads animation clips from JSON and keeps them by name. Load looks in the store first, then
 * reads the file from the clip directory and hands it to Parse, which goes down through tracks to
 * single keys and then through events. Mistakes do not stop the reading: each is added to a
 * problem list with the place it was found, and the parts that could be read stay in the clip. The
 * duration is worked out last because it depends on the keys and events that were accepted.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/scene/SceneLoader.h"

namespace owie {
namespace {

// One store serves the whole process. Nothing here locks it, so calls that load clips or change
// the directory must not overlap.
struct ClipStore {
    std::string directory;
    std::map<std::string, AnimationClip::Loaded> clips;
};

ClipStore& Store() {
    static ClipStore store;
    return store;
}

// Builds the place names in problems, which nest into forms such as "tracks[0].keys[2]".
std::string Index(const char* list, size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

// Unknown keys are reported but otherwise ignored, so a misspelt optional key shows up instead of
// silently having no effect.
void CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& where,
               std::vector<AnimationClip::Problem>& problems) {
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        bool known =
            std::any_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; });
        if (!known) problems.push_back({where, "unknown key '" + key + "'"});
    }
}

std::string Seconds(float t) {
    std::ostringstream out;
    out << t << " s";
    return out.str();
}

bool ReadTime(const Json& j, float& time) {
    float t = 0;
    // On failure the caller's time is left as it was.
    if (!JsonToFloat(j, t) || t < 0) return false;
    time = t;
    return true;
}

void ReadKey(const Json& j, AnimationTrack& track, const std::string& where,
             std::vector<AnimationClip::Problem>& problems) {
    Keyframe key;
    const Json* value = nullptr;
    const Json* time = nullptr;
    // The short form [0.5, value] has no room for an ease, so such a key keeps the default unless
    // its property forces steps.
    if (j.is_array() && j.size() == 2) {
        time = &j[0];
        value = &j[1];
    } else if (j.is_object() && j.contains("time") && j.contains("value")) {
        CheckKeys(j, {"time", "value", "ease"}, where, problems);
        time = &j["time"];
        value = &j["value"];
        if (j.contains("ease")) {
            std::string ease = j["ease"].is_string() ? j["ease"].get<std::string>() : "";
            if (ease == "linear") {
                key.ease = Ease::Linear;
            } else if (ease == "smooth") {
                key.ease = Ease::Smooth;
            } else if (ease == "step") {
                key.ease = Ease::Step;
            } else {
                // A wrong ease is reported, but the key goes on to be read with its default ease.
                problems.push_back(
                    {where + ".ease",
                     "expected \"linear\", \"smooth\" or \"step\", got " + JsonKind(j["ease"])});
            }
        }
    } else {
        problems.push_back(
            {where, "expected [time, value] or {\"time\", \"value\"}, got " + JsonKind(j)});
        return;
    }
    if (!ReadTime(*time, key.time)) {
        problems.push_back({where, "expected a time of 0 or more seconds, got " + JsonKind(*time)});
        return;
    }
    // Compared with the last accepted key, since rejected ones are never stored. Equal times pass:
    // after a key at 0.5, another at 0.5 is kept and one at 0.4 is refused.
    if (!track.keys.empty() && key.time < track.keys.back().time) {
        problems.push_back({where, "keys must be in time order"});
        return;
    }
    // Set after the ease was read, so a step property overrides even an explicit "linear" or
    // "smooth".
    if (IsStepProperty(track.property)) key.ease = Ease::Step;
    // The track's property must be known by now, because the track itself reads the value; an
    // empty string means it succeeded.
    std::string problem = track.ReadValue(*value, key);
    if (!problem.empty()) {
        problems.push_back({where, problem});
        return;
    }
    track.keys.push_back(key);
}

void ReadTrack(const Json& j, AnimationTrack& track, const std::string& where,
               std::vector<AnimationClip::Problem>& problems) {
    if (!j.is_object()) {
        problems.push_back(
            {where, "expected {\"path\", \"property\", \"keys\"}, got " + JsonKind(j)});
        return;
    }
    CheckKeys(j, {"path", "property", "keys"}, where, problems);
    if (j.contains("path")) {
        if (!j["path"].is_string()) {
            problems.push_back({where + ".path", "expected a path below the animated object"});
        } else {
            track.path = j["path"].get<std::string>();
            // A track animates its own object or something under it, never a parent.
            bool up = ("/" + track.path + "/").find("/../") != std::string::npos;
            // The slashes added around the path make the search match whole ".." parts only:
            // "Arm/.." is caught, while "Arm..2" is allowed. A bad path is reported, yet the rest
            // of the track is still read.
            if (up || (!track.path.empty() && track.path.front() == '/')) {
                problems.push_back(
                    {where + ".path", "'" + track.path + "' is not below the animated object"});
            }
        }
    }
    std::string name =
        j.contains("property") && j["property"].is_string() ? j["property"].get<std::string>() : "";
    auto property = PropertyFromName(name);
    if (!property) {
        std::string what = !j.contains("property") ? std::string("a track needs a \"property\"")
                           : j["property"].is_string()
                               ? "unknown property '" + name + "'"
                               : "expected a property name, got " + JsonKind(j["property"]);
        problems.push_back({where + ".property", what});
        return;
    }
    // Has to be set before the keys are read, since ReadKey chooses the ease and reads the value
    // by it.
    track.property = *property;
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) {
        problems.push_back({where + ".keys", "a track needs a list of at least one key"});
        return;
    }
    for (size_t i = 0; i < j["keys"].size(); ++i) {
        ReadKey(j["keys"][i], track, where + "." + Index("keys", i), problems);
    }
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Parse(const Json& j, std::vector<Problem>& problems) {
    // The result is never null, even for a broken document, so callers must look at the problems
    // to know whether the clip is sound.
    auto clip = std::make_shared<AnimationClip>();
    clip->source = j;
    if (!j.is_object()) {
        problems.push_back(
            {"", "expected a clip {\"tracks\", \"events\", ...}, got " + JsonKind(j)});
        return clip;
    }
    CheckKeys(j, {"duration", "loop", "tracks", "events"}, "", problems);
    if (j.contains("loop")) {
        if (j["loop"].is_boolean()) {
            clip->loop = j["loop"].get<bool>();
        } else {
            problems.push_back({"loop", "expected true or false, got " + JsonKind(j["loop"])});
        }
    }
    if (j.contains("tracks")) {
        const Json& list = j["tracks"];
        if (!list.is_array()) {
            problems.push_back({"tracks", "expected a list, got " + JsonKind(list)});
        } else {
            // Sized up front, so tracks keep the positions they have in the JSON; one that fails
            // stays in place with no keys.
            clip->tracks.resize(list.size());
            for (size_t i = 0; i < list.size(); ++i)
                ReadTrack(list[i], clip->tracks[i], Index("tracks", i), problems);
        }
    }
    if (j.contains("events")) {
        const Json& list = j["events"];
        if (!list.is_array()) {
            problems.push_back({"events", "expected a list, got " + JsonKind(list)});
        } else {
            for (size_t i = 0; i < list.size(); ++i) {
                const Json& e = list[i];
                std::string where = Index("events", i);
                ClipEvent event;
                if (!e.is_object() || !e.contains("time") || !e.contains("call")) {
                    problems.push_back(
                        {where, "expected {\"time\", \"call\"}, got " + JsonKind(e)});
                    // Unlike a bad track, a bad event is left out altogether, so event positions
                    // can differ from those in the JSON.
                    continue;
                }
                CheckKeys(e, {"time", "call"}, where, problems);
                if (!ReadTime(e["time"], event.time)) {
                    problems.push_back(
                        {where + ".time",
                         "expected a time of 0 or more seconds, got " + JsonKind(e["time"])});
                    continue;
                }
                // Stored as written: only its presence has been checked, not whether it describes
                // a valid call.
                event.call = e["call"];
                clip->events.push_back(std::move(event));
            }
            // Same-time events keep their written order.
            std::stable_sort(
                clip->events.begin(), clip->events.end(),
                [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
        }
    }
    // The latest key or event gives the natural length. With a last key at 0.8 and an event at 1.2
    // it is 1.2; a written duration of 2 then extends it to 2, while 1 is reported and leaves it
    // at 1.2.
    float last = 0;
    for (const auto& t : clip->tracks) {
        if (!t.keys.empty()) last = std::max(last, t.keys.back().time);
    }
    for (const auto& e : clip->events) last = std::max(last, e.time);
    clip->duration = last;
    if (j.contains("duration")) {
        float d = 0;
        if (!ReadTime(j["duration"], d)) {
            problems.push_back(
                {"duration", "expected 0 or more seconds, got " + JsonKind(j["duration"])});
        } else if (d < last) {
            // A key or event past the end would never be reached.
            problems.push_back({"duration", "the clip has keys or events up to " + Seconds(last) +
                                                ", after its end at " + Seconds(d)});
        } else {
            clip->duration = d;
        }
    }
    // Shorter than any frame: a looping clip would go round its events without end.
    if (clip->duration > 0 && clip->duration < kShortestDuration) {
        problems.push_back({"duration", "the clip lasts " + Seconds(clip->duration) +
                                            "; a clip lasts 0 s or at least " +
                                            Seconds(kShortestDuration)});
    }
    return clip;
}

const AnimationClip::Loaded& AnimationClip::Load(const std::string& name) {
    auto& store = Store();
    auto it = store.clips.find(name);
    if (it != store.clips.end()) return it->second;
    // The entry is made before the file is checked, so a missing or broken clip is remembered too
    // and not looked up again until the directory changes. Adding to a std::map leaves references
    // to its other entries valid, so results returned earlier still hold.
    Loaded& loaded = store.clips[name];
    std::string path = store.directory + "/" + name + ".json";
    std::error_code ec;
    // A name is a plain file name, so an empty one or one with a slash counts as not found. The
    // error code keeps the file check from throwing. All these cases return the entry without
    // adding a problem.
    if (name.empty() || name.find('/') != std::string::npos ||
        !std::filesystem::is_regular_file(path, ec)) {
        return loaded;
    }
    std::vector<std::string> syntax;
    auto doc = SceneLoader::ReadFile(path, name + ".json", syntax);
    for (auto& s : syntax) loaded.problems.push_back({"", s});
    if (doc) {
        auto clip = Parse(*doc, loaded.problems);
        // Parse knows nothing of names, so the clip gets its name here.
        clip->name = name;
        loaded.clip = std::move(clip);
    }
    return loaded;
}

void AnimationClip::SetDirectory(const std::string& directory) {
    // Clearing the store ends the life of its entries, so a reference obtained from Load must not
    // be used after this call. The next Load of each name reads from the new directory.
    Store().directory = directory;
    Store().clips.clear();
}

const std::string& AnimationClip::Directory() {
    return Store().directory;
}

}  // namespace owie

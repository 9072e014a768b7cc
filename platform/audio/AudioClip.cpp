/*
 * Looks up sound clips by name and caches them in one process-wide store, backed either by .wav
 * files in a directory or by a maker function. Find checks only that a name is known; the sound is
 * loaded or made later, when Samples or Duration asks for it. Changing the directory or the maker
 * empties the cache, so later lookups give new clips while holders of old ones keep theirs.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "platform/core/Log.h"

namespace owie {
namespace {
struct ClipStore {
    std::string directory;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    std::vector<std::string> madeNames;
    AudioClip::Maker maker;
};
ClipStore& Store() {
    static ClipStore store;
    return store;
}
}  // namespace

void AudioClip::SetDirectory(const std::string& directory) {
    Store().directory = directory;
    Store().clips.clear();
}

void AudioClip::SetMaker(std::vector<std::string> names, Maker maker) {
    // The maker is tested before it is moved from on the next line; without one, no made names are
    // kept.
    Store().madeNames = maker ? std::move(names) : std::vector<std::string>{};
    Store().maker = std::move(maker);
    Store().clips.clear();
}

const std::string& AudioClip::Directory() {
    return Store().directory;
}

std::shared_ptr<AudioClip> AudioClip::Find(const std::string& name) {
    auto& store = Store();
    auto it = store.clips.find(name);
    if (it != store.clips.end()) return it->second;
    std::string path = store.directory + "/" + name + ".wav";
    std::error_code ec;
    // Names with a slash are refused, so a lookup stays directly inside the directory.
    if (name.empty() || name.find('/') != std::string::npos) return nullptr;
    if (store.maker ? std::find(store.madeNames.begin(), store.madeNames.end(), name) ==
                          store.madeNames.end()
                    : !std::filesystem::is_regular_file(path, ec)) {
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = name;
    clip->path_ = path;
    store.clips.emplace(name, clip);
    return clip;
}

double AudioClip::Duration() const {
    // Negative means not measured yet. A failure is stored as 0, so Duration does not try again.
    if (duration_ < 0) {
        auto wav = Samples();
        duration_ = wav ? wav->DurationSeconds() : 0;
    }
    return duration_;
}

std::shared_ptr<const WavFile> AudioClip::Samples() const {
    if (made_) return made_;
    const Maker& maker = Store().maker;
    if (maker) {
        // A clip that failed once is not made again every time it is played.
        if (duration_ >= 0) return nullptr;
        auto wav = maker(name_);
        if (!wav) {
            Log::Error("Sound clip " + name_ + " cannot be made");
            duration_ = 0;
            return nullptr;
        }
        made_ = std::make_shared<const WavFile>(std::move(*wav));
        return made_;
    }
    std::string error;
    auto wav = WavFile::Load(path_, &error);
    if (!wav) {
        Log::Error("Sound clip " + name_ + " cannot be read: " + error);
        return nullptr;
    }
    return std::make_shared<const WavFile>(std::move(*wav));
}

void FieldCodec<AudioClipRef>::Read(const Json& j, AudioClipRef& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) {
        ctx.Problem("expected a sound clip name, got " + JsonKind(j));
        return;
    }
    // The name is kept even when no clip is found, so writing the field back does not lose it.
    v.name = j.get<std::string>();
    v.clip = AudioClip::Find(v.name);
    if (!v.clip) ctx.Problem("no sound clip '" + v.name + "' in " + AudioClip::Directory());
}

}  // namespace owie

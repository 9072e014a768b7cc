#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/core/Log.h"

namespace owie {
namespace {
struct ClipStore {
    std::string directory;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    // Clips made elsewhere, by name, with their lengths once made.
    std::map<std::string, std::optional<double>> made;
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

void AudioClip::ExpectMade(std::vector<std::string> names) {
    Store().made.clear();
    for (auto& name : names) Store().made.emplace(std::move(name), std::nullopt);
    Store().clips.clear();
}

void AudioClip::Made(const std::string& name, double seconds) {
    auto it = Store().made.find(name);
    if (it == Store().made.end()) return;
    if (seconds < 0) Log::Error("Sound clip " + name + " cannot be made");
    it->second = std::max(seconds, 0.0);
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
    if (name.empty() || name.find('/') != std::string::npos) return nullptr;
    if (!store.made.empty() ? !store.made.count(name)
                            : !std::filesystem::is_regular_file(path, ec)) {
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = name;
    clip->path_ = path;
    store.clips.emplace(name, clip);
    return clip;
}

bool AudioClip::Ready() const {
    const auto& made = Store().made;
    auto it = made.find(name_);
    return it == made.end() || it->second.has_value();
}

double AudioClip::Duration() const {
    const auto& made = Store().made;
    if (auto it = made.find(name_); it != made.end()) return it->second.value_or(0);
    if (duration_ < 0) {
        auto wav = Samples();
        duration_ = wav ? wav->DurationSeconds() : 0;
    }
    return duration_;
}

std::shared_ptr<const WavFile> AudioClip::Samples() const {
    if (Store().made.count(name_)) return nullptr;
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
    v.name = j.get<std::string>();
    v.clip = AudioClip::Find(v.name);
    if (!v.clip) ctx.Problem("no sound clip '" + v.name + "' in " + AudioClip::Directory());
}

}  // namespace owie

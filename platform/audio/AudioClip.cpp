#include "platform/audio/AudioClip.h"

#include <filesystem>
#include <map>

#include "platform/audio/wav/WavFile.h"
#include "platform/core/Log.h"

namespace owie {
namespace {
struct ClipStore {
    std::string directory;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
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

const std::string& AudioClip::Directory() {
    return Store().directory;
}

std::shared_ptr<AudioClip> AudioClip::Find(const std::string& name) {
    auto& store = Store();
    auto it = store.clips.find(name);
    if (it != store.clips.end()) return it->second;
    std::string path = store.directory + "/" + name + ".wav";
    std::error_code ec;
    if (name.empty() || name.find('/') != std::string::npos ||
        !std::filesystem::is_regular_file(path, ec)) {
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = name;
    clip->path_ = path;
    store.clips.emplace(name, clip);
    return clip;
}

double AudioClip::Duration() const {
    if (duration_ < 0) {
        std::string error;
        auto wav = WavFile::Load(path_, &error);
        if (wav) {
            duration_ = wav->DurationSeconds();
        } else {
            Log::Error("Sound clip " + name_ + " cannot be read: " + error);
            duration_ = 0;
        }
    }
    return duration_;
}

bool AudioClip::Loaded() const {
    return duration_ >= 0;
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

#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/SceneObject.h"

namespace owie {
namespace {
std::vector<Ref<AudioSource>>& Sources() {
    static std::vector<Ref<AudioSource>> sources;
    return sources;
}
AudioDevice*& Device() {
    static AudioDevice* device = nullptr;
    return device;
}
}  // namespace

void AudioDevice::Set(AudioDevice* device) {
    Device() = device;
}
AudioDevice* AudioDevice::Current() {
    return Device();
}

void AudioSource::OnCreate() {
    Sources().emplace_back(this);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    std::erase_if(Sources(), [this](const Ref<AudioSource>& r) { return !r || r.Get() == this; });
}

void AudioSource::Play() {
    if (!clip.clip) return;
    playing_ = true;
    time_ = 0;
    ++playCount_;
    if (auto* d = AudioDevice::Current()) d->Play(*this);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    time_ = 0;
    if (auto* d = AudioDevice::Current()) d->Stop(*this);
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    if (auto* d = AudioDevice::Current()) d->Changed(*this);
}

void AudioSource::SetMute(bool m) {
    mute = m;
    if (auto* d = AudioDevice::Current()) d->Changed(*this);
}

void AudioSource::SetPlayVariation(float pitch, float gain) {
    pitch_ = std::clamp(pitch, 0.25f, 4.0f);
    playGain_ = std::clamp(gain, 0.0f, 2.0f);
}

void AudioSource::Advance(double seconds) {
    if (!playing_ || !clip.clip) return;
    double length = clip.clip->Duration();
    // A higher play runs through the clip faster.
    time_ += seconds * pitch_;
    if (time_ < length) return;
    if (loop && length > 0) {
        time_ = std::fmod(time_, length);
    } else {
        playing_ = false;
        time_ = 0;
    }
}

void AudioSource::AdvanceAll(double seconds) {
    auto& all = Sources();
    std::erase_if(all, [](const Ref<AudioSource>& r) { return !r; });
    for (auto& r : all) r->Advance(seconds);
}

}  // namespace owie

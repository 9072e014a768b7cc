/*
 * Tracks the playback state of sound sources by time alone and passes starts, stops and changes to
 * an optional device. Each context holds its own sources and device, so a source works the same
 * with no device set. AdvanceAll moves the clock of the current context's sources, and a source
 * ends or loops when its clock reaches the clip's length.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/EngineContext.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/scene/TypeRegistry.h"

namespace owie {
namespace {

struct Sound {
    std::vector<Ref<AudioSource>> sources;
    // Not owned: whoever sets a device must clear it before destroying it.
    AudioDevice* device = nullptr;
};

Sound& S(EngineContext& context) {
    return context.Service<Sound>();
}

// A source is heard on its own world's device, whichever context is current.
Sound& Of(const AudioSource& source) {
    return S(source.Object().GetWorld().Context());
}

}  // namespace

void AudioDevice::Set(AudioDevice* device) {
    S(EngineContext::Current()).device = device;
}
AudioDevice* AudioDevice::Current() {
    return S(EngineContext::Current()).device;
}

void AudioSource::OnCreate() {
    // Sources are listed from creation to destruction, even while disabled; Advance skips those
    // not playing.
    Of(*this).sources.emplace_back(this);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    std::erase_if(Of(*this).sources,
                  [this](const Ref<AudioSource>& r) { return !r || r.Get() == this; });
}

void AudioSource::Play() {
    // Without a clip the call changes nothing, not even a play already under way.
    if (!clip.clip) return;
    playing_ = true;
    time_ = 0;
    ++playCount_;
    if (auto* d = Of(*this).device) d->Play(*this);
}

void AudioSource::Stop() {
    // Disabling and then destroying a source both call Stop; this check keeps the device from
    // being told twice.
    if (!playing_) return;
    playing_ = false;
    time_ = 0;
    if (auto* d = Of(*this).device) d->Stop(*this);
}

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    if (auto* d = Of(*this).device) d->Changed(*this);
}

void AudioSource::SetMute(bool m) {
    mute = m;
    if (auto* d = Of(*this).device) d->Changed(*this);
}

void AudioSource::SetPlayVariation(float pitch, float gain) {
    pitch_ = std::clamp(pitch, 0.25f, 4.0f);
    playGain_ = std::clamp(gain, 0.0f, 2.0f);
}

void AudioSource::Advance(double seconds) {
    // A clip still being made starts when it is: its time has not begun.
    if (!playing_ || !clip.clip || !clip.clip->Ready()) return;
    double length = clip.clip->Duration();
    // A higher play runs through the clip faster.
    time_ += seconds * pitch_;
    if (time_ < length) return;
    // A clip of length 0 ends at once even when looping, as fmod by zero gives NaN.
    if (loop && length > 0) {
        time_ = std::fmod(time_, length);
    } else {
        playing_ = false;
        time_ = 0;
    }
}

void AudioSource::AdvanceAll(double seconds) {
    auto& all = S(EngineContext::Current()).sources;
    // Dead references must go first, because the loop below uses each one unchecked.
    std::erase_if(all, [](const Ref<AudioSource>& r) { return !r; });
    for (auto& r : all) r->Advance(seconds);
}

void AudioSource::RegisterType(TypeRegistry& registry) {
    registry.Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

}  // namespace owie

#include "platform/backend/web/WebAudioDevice.h"

#include <algorithm>

#include "platform/backend/web/WebLibrary.h"
#include "platform/core/Handle.h"

namespace owie {
namespace {

double VoiceOf(const AudioSource& source) {
    ObjectId id = source.Id();
    return static_cast<double>((uint64_t{id.generation} << 32) | id.index);
}

}  // namespace

WebAudioDevice::~WebAudioDevice() {
    if (AudioDevice::Current() == this) AudioDevice::Set(nullptr);
}

float WebAudioDevice::Gain(const AudioSource& source) {
    return source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f) * source.PlayGain();
}

void WebAudioDevice::Play(AudioSource& source) {
    if (!source.clip.clip) return;
    const AudioClip& clip = *source.clip.clip;
    // Until the first touch the browser holds sound back, and a clip may still be being made:
    // a loop (the music) waits for both, a short effect would only come late, so it is left
    // out.
    if (!source.loop && !(clip.Ready() && owie_web_audio_running())) return;
    if (clip.Ready() && clip.Duration() <= 0) return;
    owie_web_audio_play(VoiceOf(source), clip.Name().c_str(), source.loop ? 1 : 0, Gain(source),
                        source.Pitch());
}

void WebAudioDevice::Stop(AudioSource& source) {
    owie_web_audio_stop(VoiceOf(source));
}

void WebAudioDevice::Changed(AudioSource& source) {
    owie_web_audio_gain(VoiceOf(source), Gain(source));
}

}  // namespace owie

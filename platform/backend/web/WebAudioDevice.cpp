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

int WebAudioDevice::Buffer(const AudioClip& clip) {
    auto it = buffers_.find(clip.Name());
    if (it != buffers_.end()) return it->second;
    auto wav = clip.Samples();
    int id = 0;
    if (wav && wav->FrameCount() > 0) {
        id = owie_web_audio_buffer(wav->Samples().data(), static_cast<int>(wav->FrameCount()),
                                   wav->Channels(), wav->SampleRate());
    }
    buffers_.emplace(clip.Name(), id);
    return id;
}

void WebAudioDevice::Play(AudioSource& source) {
    if (!source.clip.clip) return;
    int buffer = Buffer(*source.clip.clip);
    if (buffer == 0) return;
    // Until the first touch the browser holds sound back; a loop (the music) waits for it, a
    // short effect would only come late, all at once, so it is left out.
    if (!source.loop && !owie_web_audio_running()) return;
    owie_web_audio_play(VoiceOf(source), buffer, source.loop ? 1 : 0, Gain(source), source.Pitch());
}

void WebAudioDevice::Stop(AudioSource& source) {
    owie_web_audio_stop(VoiceOf(source));
}

void WebAudioDevice::Changed(AudioSource& source) {
    owie_web_audio_gain(VoiceOf(source), Gain(source));
}

}  // namespace owie

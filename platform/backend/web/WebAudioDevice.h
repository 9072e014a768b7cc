#pragma once

#include "platform/audio/AudioSource.h"

namespace owie {

// Sound sources heard through Web Audio, from the clips the page's worker makes (an audio
// buffer each, kept by the page under the clip's name); each playing source has a voice of its
// own, at its play's pitch. The voices meet in a limiter that holds the mix under -1.5 dBFS, as
// the desktop mixer does.
class WebAudioDevice : public AudioDevice {
public:
    ~WebAudioDevice() override;
    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void Changed(AudioSource& source) override;

    static float Gain(const AudioSource& source);
};

}  // namespace owie

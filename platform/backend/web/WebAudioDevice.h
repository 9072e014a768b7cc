#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioSource.h"

namespace owie {

// Sound sources heard through Web Audio: each clip becomes one audio buffer the first time it
// plays, and each playing source has a voice of its own, at its play's pitch. The voices meet
// in a limiter that holds the mix under -1.5 dBFS, as the desktop mixer does.
class WebAudioDevice : public AudioDevice {
public:
    ~WebAudioDevice() override;
    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void Changed(AudioSource& source) override;

    static float Gain(const AudioSource& source);

private:
    int Buffer(const AudioClip& clip);
    std::unordered_map<std::string, int> buffers_;  // 0: the clip has no sound
};

}  // namespace owie

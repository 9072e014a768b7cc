#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace owie {

class TypeRegistry;

// Plays one clip. Muting silences it without stopping it: it stays "playing" until the clip
// ends (or forever when looping).
class AudioSource : public Component {
public:
    // Its scene-set fields, operations and checks, in the type registry.
    static void RegisterType(TypeRegistry& registry);

    AudioClipRef clip;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    double PlaybackTime() const { return time_; }
    float Volume() const { return volume; }
    void SetVolume(float v);
    bool Mute() const { return mute; }
    void SetMute(bool m);
    int PlayCount() const { return playCount_; }
    // How the next plays sound: a pitch (1 as made; 1.03 a little higher, and shorter) and a
    // gain on top of the volume (at most 2). Whoever varies each play sets it before Play().
    void SetPlayVariation(float pitch, float gain);
    float Pitch() const { return pitch_; }
    float PlayGain() const { return playGain_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Moves every playing source on by the frame time.
    static void AdvanceAll(double seconds);

private:
    void Advance(double seconds);
    bool playing_ = false;
    double time_ = 0;
    int playCount_ = 0;
    float pitch_ = 1;
    float playGain_ = 1;
};

// Where sources are heard: the desktop mixer, or nothing when headless.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void Play(AudioSource& source) = 0;
    virtual void Stop(AudioSource& source) = 0;
    virtual void Changed(AudioSource& source) = 0;

    static void Set(AudioDevice* device);
    static AudioDevice* Current();
};

}  // namespace owie

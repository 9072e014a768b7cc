#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoftLimiter.h"

namespace owie {

// Sound sources heard through SDL's own audio device, mixed here: each playing source has a
// channel of its own, and each clip file is loaded once, as 16-bit mono at 44.1 kHz (clips
// made otherwise are turned into that). A play may run a little higher or lower (its pitch),
// read between the clip's samples. The mix is mono at that rate too, kept under -1.5 dBFS by
// a soft limiter rather than clipped where sounds add up; SDL turns it into what the device
// plays. A small mixer of our own instead of SDL_mixer, whose decoders for formats the game
// never plays brought some twenty libraries into every window start.
class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kMaxVolume = 128;

    // Null, with the reason, when there is no sound device.
    static std::unique_ptr<SdlAudioDevice> Open(std::string* error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void Play(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void Changed(AudioSource& source) override;
    // Holds every channel where it is (the window went to the background) or lets it go on.
    void SetPaused(bool paused);

    // The channel the source plays on, or -1.
    int ChannelOf(const AudioSource& source) const;
    int Channels() const;
    bool Playing(int channel) const;
    int Volume(int channel) const;
    // The samples of the clip on the channel, 0 when none.
    size_t ClipSamples(int channel) const;

    // Volume 0 to kMaxVolume: the source's volume and this play's gain.
    static int MixerVolume(const AudioSource& source);
    // The next `count` samples of the mix, as the device asks for them: every playing channel
    // at its volume and pitch, summed and limited. A channel whose clip ends stops, unless it
    // loops.
    void Mix(int16_t* out, int count);
    // Where the mix is held: about -1.5 dBFS, so that its peaks between samples stay under
    // -1 dBFS too.
    static constexpr double kCeiling = 0.84;
    // Samples the limiter holds back to see a peak coming.
    int Latency() const { return limiter_.Latency(); }

private:
    using Clip = std::vector<int16_t>;
    // Where a channel is in its clip, in samples with 32 bits of fraction.
    static constexpr int kFractionBits = 32;
    struct Channel {
        std::shared_ptr<const Clip> clip;
        uint64_t at = 0;
        uint64_t step = uint64_t{1} << kFractionBits;
        int volume = kMaxVolume;
        bool loop = false;
    };

    explicit SdlAudioDevice(SDL_AudioDeviceID device);
    static void Callback(void* self, Uint8* stream, int bytes);
    static uint64_t KeyOf(const AudioSource& source);
    std::shared_ptr<const Clip> Load(const std::string& path);
    int TakeChannel();
    void Release(uint64_t key);

    SDL_AudioDeviceID device_;
    // Read by the device's thread while it mixes: changed only with the device locked.
    std::vector<Channel> channels_;
    SoftLimiter limiter_{kSampleRate, kCeiling};
    std::unordered_map<uint64_t, int> sources_;  // source -> channel
    std::vector<int> free_;
    std::unordered_map<std::string, std::shared_ptr<const Clip>> clips_;  // null: will not load
};

}  // namespace owie

#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace owie {

// Sound sources heard through SDL's own audio device, mixed here: each playing source has a
// channel of its own, and each clip file is loaded once, as 16-bit mono at 44.1 kHz (the
// clips are made so). The mix is mono at that rate too; SDL turns it into what the device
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

    // Volume 0 to kMaxVolume.
    static int MixerVolume(const AudioSource& source);
    // The next `count` samples of the mix, as the device asks for them: every playing channel
    // at its volume, summed and clipped. A channel whose clip ends stops, unless it loops.
    void Mix(int16_t* out, int count);

private:
    using Clip = std::vector<int16_t>;
    struct Channel {
        std::shared_ptr<const Clip> clip;
        size_t at = 0;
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
    std::unordered_map<uint64_t, int> sources_;  // source -> channel
    std::vector<int> free_;
    std::unordered_map<std::string, std::shared_ptr<const Clip>> clips_;  // null: will not load
};

}  // namespace owie

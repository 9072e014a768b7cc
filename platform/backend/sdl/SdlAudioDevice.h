#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace owie {

// Sound sources heard through SDL_mixer: each playing source has a mixer channel of its own, and
// each clip file is loaded once.
class SdlAudioDevice : public AudioDevice {
public:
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

    // The mixer channel the source plays on, or -1.
    int ChannelOf(const AudioSource& source) const;
    int Channels() const { return allocated_; }

    static int MixerVolume(const AudioSource& source);

private:
    SdlAudioDevice();
    static uint64_t KeyOf(const AudioSource& source);
    Mix_Chunk* Chunk(const std::string& path);
    int TakeChannel();
    void Release(uint64_t key);

    std::unordered_map<uint64_t, int> channels_;  // source -> channel
    std::vector<int> free_;
    int allocated_ = 0;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: the file would not load
};

}  // namespace owie

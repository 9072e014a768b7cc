#include "platform/backend/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Handle.h"
#include "platform/core/Log.h"

namespace owie {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // The clips are made mono at 44.1 kHz: mixed as they are, each is held once at its own
    // size (the music is 2.7 MB a tune), and SDL turns the mix into what the device plays.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        if (error) *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
}

SdlAudioDevice::SdlAudioDevice() {
    allocated_ = Mix_AllocateChannels(-1);
    for (int c = allocated_ - 1; c >= 0; --c) free_.push_back(c);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (AudioDevice::Current() == this) AudioDevice::Set(nullptr);
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uint64_t SdlAudioDevice::KeyOf(const AudioSource& source) {
    ObjectId id = source.Id();
    return (uint64_t{id.generation} << 32) | id.index;
}

int SdlAudioDevice::MixerVolume(const AudioSource& source) {
    if (source.mute) return 0;
    return static_cast<int>(std::lround(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

int SdlAudioDevice::ChannelOf(const AudioSource& source) const {
    auto it = channels_.find(KeyOf(source));
    return it == channels_.end() ? -1 : it->second;
}

Mix_Chunk* SdlAudioDevice::Chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) Log::Warning("Sound " + path + " cannot be played: " + Mix_GetError());
    chunks_.emplace(path, chunk);
    return chunk;
}

void SdlAudioDevice::Release(uint64_t key) {
    auto it = channels_.find(key);
    if (it == channels_.end()) return;
    free_.push_back(it->second);
    channels_.erase(it);
}

int SdlAudioDevice::TakeChannel() {
    if (free_.empty()) {
        // Channels of sources that finished or are gone go back to the pool first.
        std::erase_if(channels_, [&](const auto& entry) {
            ObjectId id{static_cast<uint32_t>(entry.first),
                        static_cast<uint32_t>(entry.first >> 32)};
            if (HandleTable::Lookup(id) && Mix_Playing(entry.second)) return false;
            free_.push_back(entry.second);
            return true;
        });
    }
    if (free_.empty()) {
        int before = allocated_;
        allocated_ = Mix_AllocateChannels(allocated_ + 8);
        for (int c = allocated_ - 1; c >= before; --c) free_.push_back(c);
        if (free_.empty()) return -1;
    }
    int c = free_.back();
    free_.pop_back();
    return c;
}

void SdlAudioDevice::Play(AudioSource& source) {
    if (!source.clip.clip) return;
    Mix_Chunk* chunk = Chunk(source.clip.clip->Path());
    if (!chunk) return;
    uint64_t key = KeyOf(source);
    auto it = channels_.find(key);
    int channel = it != channels_.end() ? it->second : TakeChannel();
    if (channel < 0) return;
    channels_[key] = channel;
    Mix_Volume(channel, MixerVolume(source));
    Mix_PlayChannel(channel, chunk, source.loop ? -1 : 0);
}

void SdlAudioDevice::Stop(AudioSource& source) {
    int channel = ChannelOf(source);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    Release(KeyOf(source));
}

void SdlAudioDevice::Changed(AudioSource& source) {
    int channel = ChannelOf(source);
    if (channel >= 0) Mix_Volume(channel, MixerVolume(source));
}

}  // namespace owie

namespace owie {

void SdlAudioDevice::SetPaused(bool paused) {
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

}  // namespace owie

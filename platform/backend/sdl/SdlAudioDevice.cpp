/*
 * Plays sources by mixing their clips into the buffer SDL's device thread asks for. The main
 * thread turns a source into a channel entry (clip, position, step, volume, loop), and Mix reads
 * these entries, moves them on and clears the clip of one that has ended. Channel contents are
 * shared by both threads and touched under the device lock, while the source map, the free list
 * and the clip cache belong to the main thread alone. A finished channel stays mapped to its
 * source until Stop, or until TakeChannel runs short and collects it.
 */
#include "platform/backend/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "platform/core/Handle.h"
#include "platform/core/Log.h"

namespace owie {
namespace {

constexpr int kFirstChannels = 8;
constexpr int kMoreChannels = 8;
// Samples the device asks for at a time: about 23 ms.
constexpr Uint16 kDeviceSamples = 1024;

// Holds the device's thread off the channels while the main thread changes them.
class Locked {
public:
    explicit Locked(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~Locked() { SDL_UnlockAudioDevice(device_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string* error) {
    // SDL counts these starts, and the destructor gives back exactly one. On failure no object
    // exists yet, so there is nothing to undo.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // Made before the device, which calls back into it; its destructor lets the sound
    // system go again should the opening fail.
    std::unique_ptr<SdlAudioDevice> made(new SdlAudioDevice(0));
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kDeviceSamples;
    wanted.callback = &SdlAudioDevice::Callback;
    wanted.userdata = made.get();
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts the mix to whatever the device plays.
    made->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (made->device_ == 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // SDL opens a device paused and makes no callbacks until this call, so device_ is already set
    // when Mix first locks it.
    SDL_PauseAudioDevice(made->device_, 0);
    return made;
}

SdlAudioDevice::SdlAudioDevice(SDL_AudioDeviceID device) : device_(device) {
    channels_.resize(kFirstChannels);
    // Pushed highest first because TakeChannel pops from the back: channel 0 is handed out first,
    // then 1.
    for (int c = kFirstChannels - 1; c >= 0; --c) free_.push_back(c);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (AudioDevice::Current() == this) AudioDevice::Set(nullptr);
    // Closing waits for the device's thread to finish, so no callback can still be reading
    // channels_ or limiter_ when the members are destroyed after this body.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    // SDL holds the device's lock around this call, and hands over a buffer aligned for any
    // sample type.
    static_cast<SdlAudioDevice*>(self)->Mix(static_cast<int16_t*>(static_cast<void*>(stream)),
                                            bytes / static_cast<int>(sizeof(int16_t)));
}

void SdlAudioDevice::Mix(int16_t* out, int count) {
    // Inside a callback this thread already holds the lock; SDL's lock is recursive, so taking it
    // again does not hang. For a direct call to Mix it is the only protection.
    Locked hold(device_);
    // Wide enough to add channels without overflow: a full-scale sample at volume 128 comes to
    // 2^15 * 2^16 * 2^7 = 2^38.
    std::array<int64_t, 256> sum;
    constexpr uint64_t kOne = uint64_t{1} << kFractionBits;
    for (int from = 0; from < count; from += static_cast<int>(sum.size())) {
        const int n = std::min(count - from, static_cast<int>(sum.size()));
        std::fill_n(sum.begin(), n, 0);
        for (Channel& c : channels_) {
            if (!c.clip) continue;
            const Clip& clip = *c.clip;
            const uint64_t end = uint64_t{clip.size()} << kFractionBits;
            for (int i = 0; i < n; ++i) {
                // Between two samples when the play runs higher or lower than made.
                const size_t k = static_cast<size_t>(c.at >> kFractionBits);
                // Keeps the top 16 of the 32 fraction bits, so frac runs from 0 to 65535. At
                // position 10.5 frac is 32768; between samples 100 and 200 that gives 100 * 65536
                // + 100 * 32768, which is 150 * 65536.
                const int64_t frac = static_cast<int64_t>((c.at & (kOne - 1)) >> 16);
                const int64_t a = clip[k];
                // After the last sample a loop leans towards its first one, which avoids a jump at
                // the seam; a single play leans towards silence.
                const int64_t b = k + 1 < clip.size() ? clip[k + 1] : (c.loop ? clip[0] : 0);
                sum[static_cast<size_t>(i)] += (a * 65536 + (b - a) * frac) * c.volume;
                c.at += c.step;
                if (c.at < end) continue;
                if (!c.loop) {
                    // Frees no memory on the device's thread, since clips_ still holds the clip.
                    // The break must follow, as c.clip is now null and the channel has nothing
                    // more to add.
                    c.clip.reset();
                    c.at = 0;
                    break;
                }
                // Carries the overshoot into the next round instead of restarting at 0: in a clip
                // of 100 samples, 100.5 becomes 0.5.
                c.at -= end;
            }
        }
        // Undoes the three scales in the sum (sample, fraction, volume), so one full-scale channel
        // at full volume comes out as 1.0.
        constexpr double kFullScale = 32768.0 * 65536.0 * kMaxVolume;
        for (int i = 0; i < n; ++i) {
            const float x =
                static_cast<float>(static_cast<double>(sum[static_cast<size_t>(i)]) / kFullScale);
            // Runs for silent samples too, because the limiter holds samples back and the end of a
            // sound comes out only as later ones go in.
            const float y = limiter_.Process(x);
            out[from + i] =
                static_cast<int16_t>(std::clamp(std::lround(y * 32768.0f), -32768L, 32767L));
        }
    }
}

uint64_t SdlAudioDevice::KeyOf(const AudioSource& source) {
    ObjectId id = source.Id();
    // Generation 2 with index 5 gives 0x0000000200000005. TakeChannel splits the key the same way,
    // so both must change together.
    return (uint64_t{id.generation} << 32) | id.index;
}

int SdlAudioDevice::MixerVolume(const AudioSource& source) {
    if (source.mute) return 0;
    const float level = std::clamp(source.volume, 0.0f, 1.0f) * source.PlayGain();
    return static_cast<int>(std::lround(level * kMaxVolume));
}

int SdlAudioDevice::ChannelOf(const AudioSource& source) const {
    // A source whose clip ran out by itself may still be found here; Playing tells whether the
    // channel sounds.
    auto it = sources_.find(KeyOf(source));
    return it == sources_.end() ? -1 : it->second;
}

// The channel list grows only on this thread, so its size needs no lock here.
int SdlAudioDevice::Channels() const {
    return static_cast<int>(channels_.size());
}

bool SdlAudioDevice::Playing(int channel) const {
    if (channel < 0 || channel >= Channels()) return false;
    // The device's thread clears the clip when a play ends, so even this read needs the lock.
    Locked hold(device_);
    return channels_[static_cast<size_t>(channel)].clip != nullptr;
}

int SdlAudioDevice::Volume(int channel) const {
    if (channel < 0 || channel >= Channels()) return 0;
    Locked hold(device_);
    return channels_[static_cast<size_t>(channel)].volume;
}

size_t SdlAudioDevice::ClipSamples(int channel) const {
    if (channel < 0 || channel >= Channels()) return 0;
    Locked hold(device_);
    const auto& clip = channels_[static_cast<size_t>(channel)].clip;
    return clip ? clip->size() : 0;
}

std::shared_ptr<const SdlAudioDevice::Clip> SdlAudioDevice::Load(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second;
    std::shared_ptr<const Clip> loaded;
    SDL_AudioSpec spec{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    std::string why;
    if (!SDL_LoadWAV(path.c_str(), &spec, &bytes, &length)) {
        why = SDL_GetError();
    } else {
        // A clip made otherwise is turned into what the mix is made of, once.
        SDL_AudioCVT cvt;
        int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                      1, kSampleRate);
        if (built < 0) {
            why = SDL_GetError();
        } else {
            // SDL converts in place and may need len_mult times the room on the way; len_cvt then
            // tells how much is left. 1000 bytes of 8-bit mono at 44.1 kHz become 2000 bytes, a
            // clip of 1000 samples.
            std::vector<Uint8> work(static_cast<size_t>(length) *
                                    static_cast<size_t>(built ? cvt.len_mult : 1));
            std::memcpy(work.data(), bytes, length);
            size_t made = length;
            if (built) {
                cvt.buf = work.data();
                cvt.len = static_cast<int>(length);
                if (SDL_ConvertAudio(&cvt) != 0) {
                    why = SDL_GetError();
                    made = 0;
                } else {
                    made = static_cast<size_t>(cvt.len_cvt);
                }
            }
            if (why.empty()) {
                auto clip = std::make_shared<Clip>(made / sizeof(int16_t));
                std::memcpy(clip->data(), work.data(), clip->size() * sizeof(int16_t));
                loaded = std::move(clip);
            }
        }
        SDL_FreeWAV(bytes);
    }
    if (!loaded) Log::Warning("Sound " + path + " cannot be played: " + why);
    // Failures are stored as null as well, so a bad file is read and warned about only once.
    clips_.emplace(path, loaded);
    return loaded;
}

void SdlAudioDevice::Release(uint64_t key) {
    auto it = sources_.find(key);
    if (it == sources_.end()) return;
    // Leaves the channel's clip alone; Stop clears it beforehand so that a freed channel is
    // silent.
    free_.push_back(it->second);
    sources_.erase(it);
}

int SdlAudioDevice::TakeChannel() {
    if (free_.empty()) {
        // Channels of sources that finished or are gone go back to the pool first.
        std::erase_if(sources_, [&](const auto& entry) {
            ObjectId id{static_cast<uint32_t>(entry.first),
                        static_cast<uint32_t>(entry.first >> 32)};
            if (HandleTable::Lookup(id) && Playing(entry.second)) return false;
            free_.push_back(entry.second);
            return true;
        });
    }
    if (free_.empty()) {
        int before = Channels();
        {
            Locked hold(device_);
            // Growing may move every channel in memory, which must not happen while Mix walks over
            // them.
            channels_.resize(channels_.size() + kMoreChannels);
        }
        for (int c = Channels() - 1; c >= before; --c) free_.push_back(c);
    }
    int c = free_.back();
    free_.pop_back();
    return c;
}

void SdlAudioDevice::Play(AudioSource& source) {
    if (!source.clip.clip) return;
    // Loaded before the lock is taken, so reading a file does not hold up the device's thread.
    std::shared_ptr<const Clip> clip = Load(source.clip.clip->Path());
    if (!clip || clip->empty()) return;
    uint64_t key = KeyOf(source);
    auto it = sources_.find(key);
    // A source that plays again keeps its channel and starts over from the first sample, cutting
    // off its earlier play.
    int channel = it != sources_.end() ? it->second : TakeChannel();
    sources_[key] = channel;
    Locked hold(device_);
    // Pitch 1.0 gives 2^32, one clip sample per output sample; 1.5 gives 6442450944, one and a
    // half.
    const auto step = static_cast<uint64_t>(std::llround(
        static_cast<double>(source.Pitch()) * static_cast<double>(uint64_t{1} << kFractionBits)));
    channels_[static_cast<size_t>(channel)] = {std::move(clip), 0, step, MixerVolume(source),
                                               source.loop};
}

void SdlAudioDevice::Stop(AudioSource& source) {
    int channel = ChannelOf(source);
    if (channel < 0) return;
    {
        Locked hold(device_);
        channels_[static_cast<size_t>(channel)].clip.reset();
    }
    Release(KeyOf(source));
}

void SdlAudioDevice::Changed(AudioSource& source) {
    int channel = ChannelOf(source);
    if (channel < 0) return;
    Locked hold(device_);
    // Only the volume follows the source during a play; pitch and loop stay as Play set them.
    channels_[static_cast<size_t>(channel)].volume = MixerVolume(source);
}

void SdlAudioDevice::SetPaused(bool paused) {
    // While paused SDL does not call Callback, so no channel's position moves.
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace owie

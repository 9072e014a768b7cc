#pragma once

#include <future>
#include <memory>
#include <string>

#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlBackend.h"

namespace owie {

// Opens the sound device on a thread of its own, beside the frames, and hands it over on the
// frame that finds it open. No device warns once and is not a failure; a device plugged in
// later is tried again.
class SdlAudioStarter {
public:
    SdlAudioStarter() = default;
    ~SdlAudioStarter() { Close(); }
    SdlAudioStarter(const SdlAudioStarter&) = delete;
    SdlAudioStarter& operator=(const SdlAudioStarter&) = delete;

    // The first opening; a second call does nothing.
    void Start(SdlBackend::AudioOpener opener);
    // Once a frame, after its events: `pluggedIn` starts another opening, and the result is
    // true when an opening has just handed over a device. `paused`: it then stays quiet.
    bool Collect(bool pluggedIn, bool paused);
    // No device, though one was looked for: one plugged in is worth trying.
    bool AwaitingDevice() const { return !device_ && tried_; }
    SdlAudioDevice* Device() const { return device_.get(); }
    bool Pending() const { return opening_.valid(); }
    // Waits for an opening under way, closes the device and lets go of the sound system.
    void Close();

private:
    // Openings hand over the device or the reason there is none, and whether they took hold
    // of the sound system to hear of devices that appear.
    struct Opened {
        std::unique_ptr<SdlAudioDevice> device;
        std::string why;
        bool watching = false;
    };
    void Begin(bool retry);

    std::unique_ptr<SdlAudioDevice> device_;
    std::future<Opened> opening_;
    SdlBackend::AudioOpener opener_;
    bool started_ = false, retry_ = false, tried_ = false;
    // Held while there is no sound device, so SDL reports one that appears.
    bool watch_ = false;
};

}  // namespace owie

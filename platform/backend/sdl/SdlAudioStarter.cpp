#include "platform/backend/sdl/SdlAudioStarter.h"

#include <SDL.h>

#include <chrono>

#include "platform/core/Log.h"

namespace owie {

void SdlAudioStarter::Start(SdlBackend::AudioOpener opener) {
    if (started_) return;
    started_ = true;
    opener_ =
        opener ? std::move(opener) : [](std::string* error) { return SdlAudioDevice::Open(error); };
    Begin(false);
}

void SdlAudioStarter::Begin(bool retry) {
    retry_ = retry;
    bool watched = watch_;
    opening_ = std::async(std::launch::async, [opener = opener_, watched] {
        Opened opened;
        // Taken first, so that a failed opening does not shut the sound system down, which
        // waits for its hot-plug thread.
        if (!watched) opened.watching = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        opened.device = opener(&opened.why);
        // SDL keeps its error text per thread; threads it did not make must give it back.
        SDL_TLSCleanup();
        return opened;
    });
}

bool SdlAudioStarter::Collect(bool pluggedIn, bool paused) {
    // A device appeared after there was none: try again, beside the frames like the first time.
    if (pluggedIn && !opening_.valid()) Begin(true);
    if (!opening_.valid() ||
        opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    Opened opened = opening_.get();
    tried_ = true;
    watch_ = watch_ || opened.watching;
    device_ = std::move(opened.device);
    if (!device_) {
        if (!retry_)
            Log::Warning("No sound device: " + opened.why + "; playing silently until one appears");
        return false;
    }
    if (retry_) Log::Info("Sound device found: playing sound");
    // A device that comes while the window is away stays quiet until it is back.
    if (paused) device_->SetPaused(true);
    return true;
}

void SdlAudioStarter::Close() {
    // A device still being opened is waited for and closed with the rest.
    if (opening_.valid()) {
        Opened opened = opening_.get();
        watch_ = watch_ || opened.watching;
        opened.device.reset();
    }
    device_.reset();
    if (watch_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    watch_ = false;
}

}  // namespace owie

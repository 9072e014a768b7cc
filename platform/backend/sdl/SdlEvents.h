#pragma once

#include <SDL.h>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlOutput.h"

namespace owie {

// The window's events: mouse and the first finger become the one pointer in game pixels, Escape
// and Android's back the back key, losing focus or being minimised a pause; F11 and Alt+Enter
// switch full screen.
class SdlEvents {
public:
    explicit SdlEvents(SdlOutput& output) : output_(output) {}

    // Call after Input::BeginFrame(). `awaitingAudio`: a device plugged in now is news.
    FrameEvents Pump(bool awaitingAudio);
    bool Paused() const { return paused_; }

private:
    SdlOutput& output_;
    bool paused_ = false;
    bool touching_ = false;
    SDL_FingerID finger_ = 0;
};

bool IsFullScreen(SDL_Window* window);

}  // namespace owie

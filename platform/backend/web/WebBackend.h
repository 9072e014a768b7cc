#pragma once

#include <memory>
#include <string>

#include "platform/backend/render/RenderList.h"

namespace owie {

class AudioDevice;

// The page's canvas: draws render lists with WebGL over the whole canvas at the device's pixel
// ratio, keeps controls out of what the browser's safe-area insets say is covered, turns pointer
// events (touch and mouse alike), Escape and the browser's back into Input, and plays sound through
// Web Audio. Art and text are rasterised by the browser; art that is still being decoded is drawn
// at a size already made, or not yet at all.
class WebBackend {
public:
    WebBackend();
    ~WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    // The canvas and its WebGL context; false with a reason when the page has neither.
    bool Open(std::string* error);
    // Call after Input::BeginFrame(): feeds the frame's queued pointer and back events.
    void PumpEvents();
    void Draw(const RenderList& list);
    AudioDevice* Audio();
    // A point of the game's screen (pixels, origin bottom left) in the page's CSS pixels.
    Vec2 ToPage(Vec2 screen) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace owie

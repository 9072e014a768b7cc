#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backend/render/RenderList.h"

namespace owie {

class AudioDevice;
class SdlAudioDevice;

struct SdlConfig {
    int windowWidth = 450, windowHeight = 800;
    bool fullScreen = false;
    bool hidden = false;  // no visible window (tests)
    // Presenting waits for the display; where it cannot, SDL waits out a refresh itself.
    bool vsync = true;
    std::string title = "Owie Clinic";
    std::string fontDirectory = "/usr/share/fonts/truetype/quicksand";
};

// What happened to the window since the last pump. Pause and resume come once per change.
struct FrameEvents {
    bool quit = false;
    bool paused = false;
    bool resumed = false;
};

// Counters for checking that nothing is rasterised again while the picture stays the same.
struct SdlCacheStats {
    int spritesRasterised = 0, spriteTextures = 0;
    double spriteRasterSeconds = 0;
    int64_t spriteTextureBytes = 0;
    int textsRasterised = 0, textLayouts = 0;
};

// The desktop window: draws render lists into a letterboxed portrait game area, turns mouse,
// touch and keys into Input, and plays sound through SDL_mixer. While it is open it reports the
// game area to Screen and carries out the game's resolution requests.
class SdlBackend {
public:
    SdlBackend();
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Window, renderer and fonts; without them it fails with a one-line reason. No sound
    // device is not a failure: it warns once and Audio() stays null.
    bool Open(const SdlConfig& config, std::string* error);
    void Close();
    bool IsOpen() const;

    // Call after Input::BeginFrame(): feeds the pointer and the back key.
    FrameEvents PumpEvents();
    // Clears, draws the list and presents.
    void Draw(const RenderList& list);
    // The window as last drawn (bars included), as PNG.
    bool SaveScreenshot(const std::string& pngPath, std::string* error);

    // Looking for a sound card, and giving up on one, can take a tenth of a second, so the
    // device is opened on a thread of its own while frames go on. A second call does nothing.
    using AudioOpener = std::function<std::unique_ptr<SdlAudioDevice>(std::string* error)>;
    void StartAudio(AudioOpener opener = nullptr);
    // The sound device once it is open; null before, and for good when there is none (which
    // warns once and is not a failure). Never waits for the opening.
    AudioDevice* Audio();
    SdlCacheStats CacheStats() const;

private:
    FrameEvents PumpWindowEvents();
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace owie

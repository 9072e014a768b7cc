#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/render/RenderList.h"

namespace owie {

class AudioDevice;
class SdlAudioDevice;

// Where the window was and how big, in screen coordinates, to open it there again.
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullScreen = false;
};

struct SdlConfig {
    // The window's size, asked for. 0 x 0: where the family left it, or else the largest
    // portrait window that fits the screen's usable area.
    int windowWidth = 0, windowHeight = 0;
    // A size asked for that no screen shows whole, or below the game's smallest, fails the
    // opening with the reason (the player's --window) rather than open a window cut off.
    bool sizeMustFit = false;
    // Where the family left the window last time; used when it still fits a screen.
    std::optional<WindowPlacement> placement;
    bool fullScreen = false;
    bool hidden = false;  // no visible window (tests)
    // Presenting waits for the display; where it cannot, SDL waits out a refresh itself.
    bool vsync = true;
    std::string title = "Owie Clinic";
    std::string fontDirectory;
    // A PNG for the window's icon; none is fine.
    std::string iconPath;
    // Asked, once the window's size is known, for what the first frame will show, so that its
    // art is rasterised while the renderer is made; false with the reason fails the opening.
    std::function<bool(RenderList& first, std::string* error)> firstFrame;
};

// What happened to the window since the last pump. Pause and resume come once per change.
struct FrameEvents {
    bool quit = false;
    bool paused = false;
    bool resumed = false;
    // The sound device is open, the first time or after there was none: Audio() has changed.
    bool audioArrived = false;
};

// Counters for checking that nothing is rasterised again while the picture stays the same.
struct SdlCacheStats {
    int spritesRasterised = 0, spriteTextures = 0;
    double spriteRasterSeconds = 0;
    int64_t spriteTextureBytes = 0;
    // Art made ahead, kept packed while its scene lasts.
    int spritePacks = 0;
    int64_t spritePackedBytes = 0;
    int textsRasterised = 0, textLayouts = 0;
};

// The desktop window: draws render lists over the whole window, whatever its shape, turns mouse,
// touch and keys into Input, and plays sound through SdlAudioDevice. While it is open it reports
// the window's pixels to Screen. F11 and Alt+Enter switch full screen.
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
    // The window as last drawn, as PNG.
    bool SaveScreenshot(const std::string& pngPath, std::string* error);

    // Looking for a sound card, and giving up on one, can take a tenth of a second, so the
    // device is opened on a thread of its own while frames go on. A second call does nothing.
    using AudioOpener = std::function<std::unique_ptr<SdlAudioDevice>(std::string* error)>;
    void StartAudio(AudioOpener opener = nullptr);
    // The sound device once PumpEvents has seen it open; null before, and while there is none
    // (which warns once and is not a failure; a device that appears later is tried again).
    AudioDevice* Audio();
    // An opening is under way.
    bool AudioPending() const;
    SdlCacheStats CacheStats() const;
    // Where the window is now, to be remembered.
    WindowPlacement Placement() const;
    bool FullScreen() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace owie

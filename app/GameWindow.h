#pragma once

#include <memory>
#include <string>

#include "platform/backend/sdl/SdlBackend.h"

namespace owie {

class AudioDevice;

// The player's view of its desktop window (SdlBackend, which see). The program reaches it
// through this interface so that a headless run never loads SDL and the libraries behind it:
// they are most of what starting a process costs.
class GameWindow {
public:
    virtual ~GameWindow() = default;
    virtual bool Open(const SdlConfig& config, std::string* error) = 0;
    virtual FrameEvents PumpEvents() = 0;
    virtual void Draw(const RenderList& list) = 0;
    virtual bool SaveScreenshot(const std::string& pngPath, std::string* error) = 0;
    // The sound device, looked for on a thread of its own.
    virtual void StartAudio() = 0;
    virtual AudioDevice* Audio() = 0;
    virtual SdlCacheStats CacheStats() const = 0;
    virtual WindowPlacement Placement() const = 0;
};

// A window not yet open; null with the reason when the window code cannot be had. The game's
// program loads it from its window module; tests link it in.
std::unique_ptr<GameWindow> MakeGameWindow(std::string* error);
// Starts loading the window code on a thread of its own, while the start does other work.
void PreloadGameWindow();

// The SDL window itself (app/SdlWindow.cpp).
std::unique_ptr<GameWindow> MakeSdlWindow();

}  // namespace owie

// The window module's one entry point, found by name.
extern "C" owie::GameWindow* OwieMakeWindow();

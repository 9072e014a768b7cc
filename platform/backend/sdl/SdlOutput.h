#pragma once

#include <SDL.h>

#include "platform/backend/render/ScreenMap.h"
#include "platform/core/Math.h"

namespace owie {

// The window's output pixels, all of them the game's screen, told to Screen whenever they
// change. Sizes are polled rather than taken from events: not every driver sends
// them.
struct SdlOutput {
    static constexpr float kUnknownDpi = 160;

    SDL_Window* window = nullptr;
    // Null until made: the window's own pixels stand in for the renderer's until then.
    SDL_Renderer* renderer = nullptr;
    int width = 0, height = 0;
    ScreenMap area;
    float dpi = kUnknownDpi;

    // Takes in a new output size, if there is one.
    void Refresh();
    // The screen for `w` x `h` output pixels on `display`.
    void Resize(int w, int h, int display);
    // A point in the window's coordinates in game pixels (origin bottom left).
    Vec2 WindowToGame(float windowX, float windowY) const;
};

}  // namespace owie

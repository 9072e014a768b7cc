/*
 * Polls the output size and, when it changes, rebuilds the screen area and tells Screen; pointer
 * positions are then scaled by that same stored size.
 */
#include "platform/backend/sdl/SdlOutput.h"

#include "platform/core/Screen.h"

namespace owie {

void SdlOutput::Refresh() {
    int w = 0, h = 0;
    // Before the renderer, the window's pixels: what it will draw to.
    if (!renderer) {
        SDL_GetWindowSizeInPixels(window, &w, &h);
    } else if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
        return;
    }
    // An empty size leaves the previous area and dpi in force.
    if (w <= 0 || h <= 0) return;
    if (w == width && h == height) return;
    Resize(w, h, SDL_GetWindowDisplayIndex(window));
}

void SdlOutput::Resize(int w, int h, int display) {
    width = w;
    height = h;
    area = ScreenMap::Whole(w, h);
    float ddpi = 0;
    // A negative display index, a failed query or a zero density gives kUnknownDpi.
    dpi = display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0
              ? ddpi
              : kUnknownDpi;
    Screen::SetSize(area.width, area.height, dpi);
}

Vec2 SdlOutput::WindowToGame(float windowX, float windowY) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    // An 800-wide window with 1600 output pixels gives sx = 2, so windowX 100 becomes 200 before
    // ToGame.
    float sx = ww > 0 ? static_cast<float>(width) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(height) / static_cast<float>(wh) : 1.0f;
    return area.ToGame({windowX * sx, windowY * sy});
}

}  // namespace owie

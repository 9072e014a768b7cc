#include "platform/backend/sdl/WindowPlace.h"

#include <algorithm>

#include "platform/backend/render/Letterbox.h"

namespace owie {
namespace {

// Room for a title bar and frame that cannot be measured before the window is up.
constexpr int kGuessedTitleBar = 40, kGuessedFrame = 4;

SDL_Rect UsableArea(int display) {
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) {
        if (SDL_GetDisplayBounds(display, &r) != 0) r = {0, 0, 0, 0};
    }
    return r;
}

}  // namespace

WindowPlace PlaceWindow(const SdlConfig& config) {
    WindowPlace place;
    if (const auto& last = config.placement) {
        SDL_Point centre{last->x + last->width / 2, last->y + last->height / 2};
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            SDL_Rect room = UsableArea(d);
            if (last->width < kMinimumWindowWidth || last->height < kMinimumWindowHeight ||
                !SDL_PointInRect(&centre, &room))
                continue;
            place.width = std::min(last->width, room.w);
            place.height = std::min(last->height, room.h);
            place.x = std::clamp(last->x, room.x, room.x + room.w - place.width);
            place.y = std::clamp(last->y, room.y, room.y + room.h - place.height);
            return place;
        }
    }
    if (config.windowWidth > 0 && config.windowHeight > 0) {
        place.width = config.windowWidth;
        place.height = config.windowHeight;
        return place;
    }
    SDL_Rect room = UsableArea(0);
    if (room.w <= 0) room = {0, 0, 450, 800};
    Letterbox fit = Letterbox::Fit(std::max(1, room.w - 2 * kGuessedFrame),
                                   std::max(1, room.h - kGuessedTitleBar - kGuessedFrame));
    place.width = std::max(fit.width, kMinimumWindowWidth);
    place.height = std::max(fit.height, kMinimumWindowHeight);
    place.x = room.x + (room.w - place.width) / 2;
    place.y = room.y + kGuessedTitleBar + (room.h - kGuessedTitleBar - place.height) / 2;
    place.fit = true;
    return place;
}

std::string FirstRenderDriver() {
    if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return asked;
    SDL_RendererInfo info;
    return SDL_GetNumRenderDrivers() > 0 && SDL_GetRenderDriverInfo(0, &info) == 0 ? info.name : "";
}

void FitToUsableArea(SDL_Window* window) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    SDL_Rect room = UsableArea(display);
    if (room.w <= 0 || room.h <= 0) return;
    Letterbox fit =
        Letterbox::Fit(std::max(1, room.w - left - right), std::max(1, room.h - top - bottom));
    int w = std::max(fit.width, kMinimumWindowWidth), h = std::max(fit.height, kMinimumWindowHeight);
    SDL_SetWindowSize(window, w, h);
    SDL_SetWindowPosition(window, room.x + left + (room.w - left - right - w) / 2,
                          room.y + top + (room.h - top - bottom - h) / 2);
}

}  // namespace owie

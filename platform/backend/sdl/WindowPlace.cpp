/*
 * Decides where the window opens and how large it is, and says why a requested size is impossible.
 * PlaceWindow tries the requested size, then the remembered placement, then a portrait fit that
 * allows for a guessed frame. Only that last case sets fit, for which FitToUsableArea repeats the
 * sum with the measured borders once the window exists. Both fits share UsableArea for the room
 * and LargestPortrait for the shape.
 */
#include "platform/backend/sdl/WindowPlace.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Screen.h"

namespace owie {
namespace {

// Room for a title bar and frame that cannot be measured before the window is up.
constexpr int kGuessedTitleBar = 40, kGuessedFrame = 4;

// The largest window of the reference area's portrait shape inside `w` x `h`.
SDL_Point LargestPortrait(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    // Compared in integers so an exact fit stays exact.
    int64_t wide = int64_t{w} * Screen::kReferenceHeight,
            tall = int64_t{h} * Screen::kReferenceWidth;
    // Here the height is the limit and the width follows from it, rounded to nearest by the added
    // half. With a 9:16 reference, 1358 x 724 gives 407 x 724.
    if (wide >= tall)
        return {static_cast<int>((tall + Screen::kReferenceHeight / 2) / Screen::kReferenceHeight),
                h};
    return {w, static_cast<int>((wide + Screen::kReferenceWidth / 2) / Screen::kReferenceWidth)};
}

// Falls back to the full bounds when the usable ones are missing or empty. If those fail too, the
// result has no width, which callers test for.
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
    // A size asked for wins over the remembered one: it is for a screenshot or a test.
    if (config.windowWidth > 0 && config.windowHeight > 0) {
        place.width = config.windowWidth;
        place.height = config.windowHeight;
        return place;
    }
    if (const auto& last = config.placement) {
        // The centre decides which screen the window belongs to, so one hanging partly over an
        // edge is still restored.
        SDL_Point centre{last->x + last->width / 2, last->y + last->height / 2};
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            SDL_Rect room = UsableArea(d);
            if (last->width < kMinimumWindowWidth || last->height < kMinimumWindowHeight ||
                !SDL_PointInRect(&centre, &room))
                continue;
            // Shrinking comes first, so that the clamp below has a valid range. On a 1920 wide
            // screen starting at 0, a 600 wide window left at 1500 moves to 1320.
            place.width = std::min(last->width, room.w);
            place.height = std::min(last->height, room.h);
            place.x = std::clamp(last->x, room.x, room.x + room.w - place.width);
            place.y = std::clamp(last->y, room.y, room.y + room.h - place.height);
            return place;
        }
    }
    SDL_Rect room = UsableArea(0);
    if (room.w <= 0) room = {0, 0, 450, 800};
    SDL_Point fit =
        LargestPortrait(room.w - 2 * kGuessedFrame, room.h - kGuessedTitleBar - kGuessedFrame);
    place.width = std::max(fit.x, kMinimumWindowWidth);
    place.height = std::max(fit.y, kMinimumWindowHeight);
    place.x = room.x + (room.w - place.width) / 2;
    // Centred in what remains under the title bar: for a 1366 x 768 area and a 407 x 724 window, x
    // is 479 and y is 40 + 4 / 2 = 42.
    place.y = room.y + kGuessedTitleBar + (room.h - kGuessedTitleBar - place.height) / 2;
    place.fit = true;
    return place;
}

std::string WindowSizeProblem(int width, int height) {
    auto size = [](int w, int h) { return std::to_string(w) + " x " + std::to_string(h); };
    if (width < kMinimumWindowWidth || height < kMinimumWindowHeight) {
        return "the window cannot be " + size(width, height) + ": the game's smallest is " +
               size(kMinimumWindowWidth, kMinimumWindowHeight);
    }
    std::string screens;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect r{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(d, &r) != 0) continue;
        // Both sides must fit the same screen, measured by its full bounds.
        if (width <= r.w && height <= r.h) return "";
        screens += (screens.empty() ? "" : ", ") + size(r.w, r.h);
    }
    return "the window cannot be " + size(width, height) + ": it does not fit the screen (" +
           (screens.empty() ? std::string("no screen found") : screens) + ")";
}

std::string FirstRenderDriver() {
    // A requested name is returned as it stands, without a look at whether such a driver exists.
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
    SDL_Point fit = LargestPortrait(room.w - left - right, room.h - top - bottom);
    int w = std::max(fit.x, kMinimumWindowWidth), h = std::max(fit.y, kMinimumWindowHeight);
    SDL_SetWindowSize(window, w, h);
    // The borders are added to the position so that window and frame together are centred, not the
    // content alone.
    SDL_SetWindowPosition(window, room.x + left + (room.w - left - right - w) / 2,
                          room.y + top + (room.h - top - bottom - h) / 2);
}

}  // namespace owie

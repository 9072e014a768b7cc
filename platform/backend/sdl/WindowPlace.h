#pragma once

#include <SDL.h>

#include <string>

#include "platform/backend/sdl/SdlBackend.h"

namespace owie {

// The smallest window: the reference area at a quarter of its size. A mouse is finer than a
// finger; a phone too small for one is asked, on the page, to be turned instead.
constexpr int kMinimumWindowWidth = 180, kMinimumWindowHeight = 320;

struct WindowPlace {
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = 0, height = 0;
    bool fit = false;  // the largest that fits: measure the frame once the window is up
};

// Where the window opens: at the size asked for, else where it was left when that is still on
// a screen, else a portrait window as large as fits the first screen's usable area (never above
// its top: a 1366 x 768 laptop screen gets a window it can show whole).
WindowPlace PlaceWindow(const SdlConfig& config);
// Why a window of the size asked for cannot open (smaller than the game's smallest, larger than
// every screen), as a sentence for the user, or "" when it can.
std::string WindowSizeProblem(int width, int height);
// Once the window is up its frame can be measured: the window then takes the largest size that
// fits with it. No frame to measure means no window manager, and so no title bar either.
void FitToUsableArea(SDL_Window* window);
// The renderer SDL_CreateRenderer will try first: the one asked for by name, else its own first.
std::string FirstRenderDriver();

}  // namespace owie

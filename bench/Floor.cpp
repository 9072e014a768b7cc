// The floor for the window figures: what any SDL2 program pays to open the game's window and
// show one picture in it. It opens a window of the game's size with the game's renderer
// choice, draws one SVG at the window's size, and quits, printing as JSON the steady-clock
// time at which the picture was presented and its peak resident memory.
// Usage: floor_bench PICTURE.svg [WIDTH HEIGHT]   (the game's window size; 450 x 800)
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

int Fail(const char* what) {
    std::fprintf(stderr, "floor_bench: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: floor_bench PICTURE.svg [WIDTH HEIGHT]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("no display");
    const int width = argc == 4 ? std::atoi(argv[2]) : 450;
    const int height = argc == 4 ? std::atoi(argv[3]) : 800;
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "floor_bench: the window size must be positive\n");
        return 2;
    }
    SDL_Window* window =
        SDL_CreateWindow("Owie Clinic", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                         height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) return Fail("no window");
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer)
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) return Fail("no renderer");
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* picture = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!picture) return Fail("no picture");
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_FreeSurface(picture);
    if (!texture) return Fail("no texture");
    SDL_PumpEvents();
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    double shown = std::chrono::duration<double, std::milli>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count();
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::printf("{\"firstFrameMonotonicMs\": %.3f, \"peakResidentKb\": %ld}\n", shown,
                PeakResidentKb());
    return 0;
}

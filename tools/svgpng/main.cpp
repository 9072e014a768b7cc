// Draws an SVG into a PNG of the given size, as the game's own art is drawn: the desktop icons
// are made from the one scalable icon at build time.
//   owie-svgpng WIDTH HEIGHT IN.svg OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: owie-svgpng WIDTH HEIGHT IN.svg OUT.png\n");
        return 2;
    }
    int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    SDL_RWops* in = SDL_RWFromFile(argv[3], "rb");
    if (!in) {
        std::fprintf(stderr, "owie-svgpng: cannot read %s: %s\n", argv[3], SDL_GetError());
        return 1;
    }
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, width, height);
    SDL_RWclose(in);
    if (!picture) {
        std::fprintf(stderr, "owie-svgpng: cannot draw %s: %s\n", argv[3], IMG_GetError());
        return 1;
    }
    int saved = IMG_SavePNG(picture, argv[4]);
    SDL_FreeSurface(picture);
    if (saved != 0) {
        std::fprintf(stderr, "owie-svgpng: cannot write %s: %s\n", argv[4], IMG_GetError());
        return 1;
    }
    return 0;
}

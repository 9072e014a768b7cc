/* Preview helper: rasterises SVG files the way the game does (SDL2_image / nanosvg).
 *   cc tools/artgen/sdl_render.c $(pkg-config --cflags --libs sdl2 SDL2_image) -o /tmp/sdl_render
 *   /tmp/sdl_render WIDTH HEIGHT IN.svg OUT.png   (WIDTH/HEIGHT 0 = the picture's own size)
 */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: %s WIDTH HEIGHT IN.svg OUT.png\n", argv[0]);
        return 2;
    }
    SDL_RWops* rw = SDL_RWFromFile(argv[3], "rb");
    if (!rw) {
        fprintf(stderr, "cannot open %s: %s\n", argv[3], SDL_GetError());
        return 1;
    }
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, atoi(argv[1]), atoi(argv[2]));
    SDL_RWclose(rw);
    if (!s) {
        fprintf(stderr, "cannot rasterise %s: %s\n", argv[3], IMG_GetError());
        return 1;
    }
    if (IMG_SavePNG(s, argv[4]) != 0) {
        fprintf(stderr, "cannot save %s: %s\n", argv[4], IMG_GetError());
        return 1;
    }
    printf("%s: %dx%d\n", argv[4], s->w, s->h);
    SDL_FreeSurface(s);
    return 0;
}

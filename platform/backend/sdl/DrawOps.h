#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace owie {

// How much of a picture hides what lies under it: none of it, all but a ring at its edges
// (art filling its box, whose edges the rasteriser softens), or every pixel.
enum class Opacity : uint8_t { None, Inside, Whole };

// One call to the renderer, resolved to a texture and output pixels (y down): what a frame
// draws, in the order it draws it, so that two frames can be compared and only what differs
// drawn again.
struct DrawOp {
    enum class Kind : uint8_t { Copy, Fill, Triangles };
    Kind kind = Kind::Copy;
    // Every pixel it draws is opaque: it needs no blending.
    bool opaque = false;
    uint8_t flip = SDL_FLIP_NONE;  // of a copy
    SDL_Color color{255, 255, 255, 255};
    SDL_Texture* texture = nullptr;  // copies and triangles
    SDL_Rect src{};                  // copies
    SDL_FRect dst{};                 // copies and fills
    uint32_t first = 0, count = 0;   // triangles: vertices of the frame's list
    SDL_Rect clip{};
    // Every pixel the op may touch, inside the clip.
    SDL_Rect bounds{};
    // Pixels it surely paints over with its own colour, whatever lies under them, inside the
    // clip; empty for ops that let anything show through.
    SDL_Rect cover{};
};

// A frame's draw calls, and the output they were made for. Textures are compared by address:
// the caches never change a texture's pixels, and a texture a frame drew stays alive for
// frames after it, so one address is one picture from a frame to the next.
struct DrawFrame {
    std::vector<DrawOp> ops;
    std::vector<SDL_Vertex> vertices;
    int width = 0, height = 0;  // output pixels
    SDL_Rect area{};            // the game area inside them

    void Begin(int outputWidth, int outputHeight, const SDL_Rect& gameArea);
    void AddCopy(SDL_Texture* texture, Opacity opacity, SDL_Color color, const SDL_Rect& src,
                 const SDL_FRect& dst, int flip, const SDL_Rect& clip);
    void AddFill(SDL_Color color, const SDL_FRect& dst, const SDL_Rect& clip);
    // `count` vertices, three to a triangle, tinted by their own colours.
    void AddTriangles(SDL_Texture* texture, const SDL_Vertex* first, size_t count,
                      const SDL_Rect& clip);
};

// Where a frame drawn from one list may differ from the frame drawn from another.
struct Damage {
    bool whole = false;
    std::vector<SDL_Rect> rects;  // inside the game area, apart from each other
    // The leading ops both frames draw alike: the layers under every change.
    size_t same = 0;

    int64_t Pixels(const DrawFrame& frame) const;
    bool Empty() const { return !whole && rects.empty(); }
};

// At most this many rectangles: nearby ones are joined, and the closest pairs beyond that.
constexpr size_t kMaxDamageRects = 8;

// The ops of each frame that the other lacks, matched in order, their bounds joined; the whole
// area when the output changed. Pixels outside it are drawn by the same ops in the same order
// in both frames, so they are the same.
Damage FindDamage(const DrawFrame& last, const DrawFrame& next);

// Where ops [from, to) of the frame draw, as damage: what drawing the frame without them changes.
Damage BoundsOf(const DrawFrame& frame, size_t from, size_t to);

// Marks the ops before `end` that leave `rect` alone or lie wholly under an opaque op drawn
// after them there, before `end`: drawing them would change no pixel of it.
void FindHidden(const DrawFrame& frame, const SDL_Rect& rect, size_t end,
                std::vector<char>& hidden);

// Pixels of the intersection; 0 when there is none.
int64_t OverlapPixels(const SDL_Rect& a, const SDL_Rect& b);

}  // namespace owie

/*
 * Records a frame's renderer calls as ops with pixel rectangles, then works out which parts of the
 * output must be drawn again and which ops matter there. Begin resets a frame and sets its size
 * and area; the Add calls then append ops in draw order. FindDamage compares two such frames and
 * gives a short list of rectangles, and BoundsOf gives the same for a range of ops. FindHidden
 * takes one rectangle and marks ops that need no drawing in it. Bounds err on the large side and
 * covers on the small side, so rounding costs extra drawing instead of wrong pixels.
 */
#include "platform/backend/sdl/DrawOps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace owie {
namespace {

// Ops matched out of step are looked for this far ahead: a popup's items come in together,
// a particle leaves its place in the list to the next one.
constexpr size_t kLookAhead = 24;
// Two rectangles become one when that adds no more than this many pixels.
constexpr int64_t kJoinSlack = int64_t{64} * 64;

// Counts in 64 bits, and an empty or inverted rectangle counts as 0, which callers use as the test
// for nothing to draw.
int64_t Pixels(const SDL_Rect& r) {
    return r.w > 0 && r.h > 0 ? int64_t{r.w} * r.h : 0;
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out)) return {};
    return out;
}

SDL_Rect Join(const SDL_Rect& a, const SDL_Rect& b) {
    // Both must be non-empty: an empty {0, 0, 0, 0} would stretch the result to the origin.
    // Callers drop empty rectangles first.
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

int Floor(float v) {
    // Clamped first because casting a float that int can't hold is undefined; 1e8 leaves room for
    // the additions that follow.
    return static_cast<int>(std::floor(std::clamp(v, -1e8f, 1e8f)));
}
int Ceil(float v) {
    return static_cast<int>(std::ceil(std::clamp(v, -1e8f, 1e8f)));
}

// A pixel is drawn when its centre is inside; one more all round for whatever a renderer
// rounds differently.
SDL_Rect Outer(float x0, float y0, float x1, float y1, const SDL_Rect& clip) {
    // From 10.4 to 20.6 this gives 9 up to 22, a width of 13.
    SDL_Rect r{Floor(x0) - 1, Floor(y0) - 1, 0, 0};
    r.w = Ceil(x1) + 1 - r.x;
    r.h = Ceil(y1) + 1 - r.y;
    return Intersect(r, clip);
}

// The pixels wholly inside, less `inset` all round.
SDL_Rect Inner(const SDL_FRect& d, int inset, const SDL_Rect& clip) {
    // From 10.4 to 20.6 with an inset of 1 this gives 12 up to 19, a width of 7.
    SDL_Rect r{Ceil(d.x) + inset, Ceil(d.y) + inset, 0, 0};
    r.w = Floor(d.x + d.w) - inset - r.x;
    r.h = Floor(d.y + d.h) - inset - r.y;
    if (r.w <= 0 || r.h <= 0) return {};
    return Intersect(r, clip);
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool SameRect(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
bool SameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SameDrawing(const DrawFrame& fa, const DrawOp& a, const DrawFrame& fb, const DrawOp& b) {
    if (a.kind != b.kind || a.texture != b.texture || !SameColor(a.color, b.color) ||
        !SameRect(a.clip, b.clip))
        return false;
    switch (a.kind) {
        case DrawOp::Kind::Copy:
            return a.flip == b.flip && SameRect(a.src, b.src) && SameRect(a.dst, b.dst);
        case DrawOp::Kind::Fill:
            return SameRect(a.dst, b.dst);
        case DrawOp::Kind::Triangles:
            // Vertices are compared by content, since the same triangles may start at another
            // index in each frame. Bytes that differ for equal values only cost a redraw.
            return a.count == b.count && std::memcmp(&fa.vertices[a.first], &fb.vertices[b.first],
                                                     sizeof(SDL_Vertex) * a.count) == 0;
    }
    return false;
}

// Joins rectangles that overlap or lie close, then the pairs that cost least until few are
// left.
void Merge(std::vector<SDL_Rect>& rects) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size() && !joined; ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                SDL_Rect both = Join(rects[i], rects[j]);
                // Two 10x10 squares side by side with a gap of 40 join, as 600 is within 200 +
                // 4096; two 100x100 squares offset by 200 both ways stay apart, as 90000 exceeds
                // 20000 + 4096. Each join removes one rectangle, so the restarts come to an end.
                if (Pixels(both) <= Pixels(rects[i]) + Pixels(rects[j]) + kJoinSlack) {
                    rects[i] = both;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
    while (rects.size() > kMaxDamageRects) {
        size_t bi = 0, bj = 1;
        int64_t least = std::numeric_limits<int64_t>::max();
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                int64_t grows =
                    Pixels(Join(rects[i], rects[j])) - Pixels(rects[i]) - Pixels(rects[j]);
                if (grows < least) {
                    least = grows;
                    bi = i;
                    bj = j;
                }
            }
        }
        rects[bi] = Join(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
        // A join may now touch another.
        Merge(rects);
    }
}

}  // namespace

void DrawFrame::Begin(int outputWidth, int outputHeight, const SDL_Rect& gameArea) {
    ops.clear();
    vertices.clear();
    width = outputWidth;
    height = outputHeight;
    area = gameArea;
}

void DrawFrame::AddCopy(SDL_Texture* texture, Opacity opacity, SDL_Color color, const SDL_Rect& src,
                        const SDL_FRect& dst, int flip, const SDL_Rect& clip) {
    DrawOp op;
    op.kind = DrawOp::Kind::Copy;
    op.texture = texture;
    op.opaque = opacity == Opacity::Whole && color.a == 255;
    op.color = color;
    op.src = src;
    op.dst = dst;
    op.flip = static_cast<uint8_t>(flip);
    op.clip = clip;
    op.bounds = Outer(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, clip);
    if (op.opaque) {
        op.cover = Inner(dst, 1, clip);
    } else if (opacity == Opacity::Inside && color.a == 255 && src.w > 0 && src.h > 0) {
        // Filtering reaches a texel and a half in from the soft ring, each texel this wide.
        float texel =
            std::max(dst.w / static_cast<float>(src.w), dst.h / static_cast<float>(src.h));
        // A 100-texel source drawn 200 pixels wide at an even scale has texels of 2 pixels, so the
        // inset is 1 + 3 = 4. The op still isn't marked opaque, as its ring needs blending.
        op.cover = Inner(dst, 1 + Ceil(1.5f * texel), clip);
    }
    // Ops with no pixel inside the clip are dropped, so op indexes count what was kept, not the
    // calls made.
    if (Pixels(op.bounds) > 0) ops.push_back(op);
}

void DrawFrame::AddFill(SDL_Color color, const SDL_FRect& dst, const SDL_Rect& clip) {
    DrawOp op;
    op.kind = DrawOp::Kind::Fill;
    op.opaque = color.a == 255;
    op.color = color;
    op.dst = dst;
    op.clip = clip;
    op.bounds = Outer(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h, clip);
    if (op.opaque) op.cover = Inner(dst, 1, clip);
    if (Pixels(op.bounds) > 0) ops.push_back(op);
}

void DrawFrame::AddTriangles(SDL_Texture* texture, const SDL_Vertex* first, size_t count,
                             const SDL_Rect& clip) {
    if (count < 3) return;
    float x0 = first->position.x, y0 = first->position.y, x1 = x0, y1 = y0;
    for (size_t i = 1; i < count; ++i) {
        x0 = std::min(x0, first[i].position.x);
        y0 = std::min(y0, first[i].position.y);
        x1 = std::max(x1, first[i].position.x);
        y1 = std::max(y1, first[i].position.y);
    }
    DrawOp op;
    op.kind = DrawOp::Kind::Triangles;
    op.texture = texture;
    op.color = first->color;
    // An index and not a pointer, because the vector may move its storage as it grows.
    op.first = static_cast<uint32_t>(vertices.size());
    op.count = static_cast<uint32_t>(count);
    op.clip = clip;
    op.bounds = Outer(x0, y0, x1, y1, clip);
    // Tested before the vertices are stored, so a dropped op leaves none behind. Triangles keep an
    // empty cover and so hide nothing.
    if (Pixels(op.bounds) == 0) return;
    vertices.insert(vertices.end(), first, first + count);
    ops.push_back(op);
}

int64_t Damage::Pixels(const DrawFrame& frame) const {
    if (whole) return owie::Pixels(frame.area);
    int64_t n = 0;
    for (const SDL_Rect& r : rects) n += owie::Pixels(r);
    return n;
}

int64_t OverlapPixels(const SDL_Rect& a, const SDL_Rect& b) {
    return Pixels(Intersect(a, b));
}

Damage FindDamage(const DrawFrame& last, const DrawFrame& next) {
    Damage damage;
    if (last.width != next.width || last.height != next.height || !SameRect(last.area, next.area)) {
        damage.whole = true;
        return damage;
    }
    auto add = [&](const DrawOp& op) {
        SDL_Rect r = Intersect(op.bounds, next.area);
        if (Pixels(r) > 0) damage.rects.push_back(r);
    };
    const auto& a = last.ops;
    const auto& b = next.ops;
    size_t i = 0, j = 0;
    while (i < a.size() && i < b.size() && SameDrawing(last, a[i], next, b[i])) ++i;
    damage.same = j = i;
    while (i < a.size() && j < b.size()) {
        if (SameDrawing(last, a[i], next, b[j])) {
            ++i;
            ++j;
            continue;
        }
        // New ops before a known one, or old ones gone before it: the nearer match wins.
        size_t added = 0, removed = 0;
        // Last A B C against next A X B C: B is found one op ahead, so X alone is damage, and B
        // and C match again.
        for (size_t k = 1; k < kLookAhead && !added && j + k < b.size(); ++k) {
            if (SameDrawing(last, a[i], next, b[j + k])) added = k;
        }
        for (size_t k = 1; k < kLookAhead && !removed && i + k < a.size(); ++k) {
            if (SameDrawing(last, a[i + k], next, b[j])) removed = k;
        }
        // On a tie the new ops win. When A B becomes B A, B is added as new, A matches, and the
        // old B is added by the loops after this one, so the swapped op's area is drawn again.
        if (added && (!removed || added <= removed)) {
            for (size_t k = 0; k < added; ++k) add(b[j + k]);
            j += added;
        } else if (removed) {
            for (size_t k = 0; k < removed; ++k) add(a[i + k]);
            i += removed;
        } else {
            // Neither op turns up near by, as when a sprite has moved: the old place must be
            // repainted and the new one painted.
            add(a[i++]);
            add(b[j++]);
        }
    }
    for (; i < a.size(); ++i) add(a[i]);
    for (; j < b.size(); ++j) add(b[j]);
    Merge(damage.rects);
    return damage;
}

Damage BoundsOf(const DrawFrame& frame, size_t from, size_t to) {
    Damage damage;
    for (size_t i = from; i < std::min(to, frame.ops.size()); ++i) {
        SDL_Rect r = Intersect(frame.ops[i].bounds, frame.area);
        if (Pixels(r) > 0) damage.rects.push_back(r);
    }
    Merge(damage.rects);
    return damage;
}

void FindHidden(const DrawFrame& frame, const SDL_Rect& rect, size_t end,
                std::vector<char>& hidden) {
    const auto& ops = frame.ops;
    end = std::min(end, ops.size());
    hidden.assign(ops.size(), 0);
    // The covers met so far, from the top down; a few large ones hide nearly everything.
    constexpr size_t kCovers = 8;
    SDL_Rect covers[kCovers];
    size_t count = 0;
    for (size_t n = end; n-- > 0;) {
        const DrawOp& op = ops[n];
        SDL_Rect shown = Intersect(op.bounds, rect);
        bool under = Pixels(shown) == 0;
        // One cover must contain the op by itself; an op hidden only by two together is still
        // drawn, which costs time but changes no pixel.
        for (size_t c = 0; c < count && !under; ++c) under = Contains(covers[c], shown);
        if (under) {
            hidden[n] = 1;
            continue;
        }
        // Cut to the rectangle, so an opaque background larger than it becomes a cover equal to it
        // and hides everything beneath.
        SDL_Rect cover = Intersect(op.cover, rect);
        if (Pixels(cover) == 0) continue;
        if (count < kCovers) {
            covers[count++] = cover;
        } else {
            auto smallest = std::min_element(
                covers, covers + kCovers,
                [](const SDL_Rect& x, const SDL_Rect& y) { return Pixels(x) < Pixels(y); });
            // Losing a small cover only means that fewer ops are marked, so the result stays
            // correct.
            if (Pixels(*smallest) < Pixels(cover)) *smallest = cover;
        }
    }
}

}  // namespace owie

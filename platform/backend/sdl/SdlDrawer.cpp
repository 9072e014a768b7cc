/*
 * Turns each render list into a flat run of draw operations and issues only those that the change
 * since the last shown frame calls for. Draw leads: it gathers the art in view, has the sprite
 * cache prepare it, lets Resolve fill next_, and compares that with last_ to find the damage.
 * DrawThroughFrame then picks the cheapest way by way of the frame texture, or Render draws
 * straight to the window. held_ and heldLayers_ say what the texture holds relative to last_, so
 * whatever draws into the texture or bypasses it must update them before the two frames are
 * swapped.
 */
#include "platform/backend/sdl/SdlDrawer.h"

#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/backend/sdl/ColorByte.h"

namespace owie {
namespace {

// Counted in calls to Draw. A held frame returns before the sweep, so if frame 60 is held the
// caches are next swept at frame 120.
constexpr uint64_t kSweepEvery = 60;

// A quad the builder made from two triangles over an axis-aligned rectangle, with uv running
// linearly across it: such quads take the renderer's rectangle copy, which in software is many
// times faster than its triangle filler.
struct Upright {
    // The y axis points up here, so the top edge is max.y and uvTopLeft belongs to the corner
    // (min.x, max.y).
    Rect screen;  // game pixels
    Vec2 uvTopLeft, uvBottomRight;
};

// Sorts the six vertices into the corners of their bounds and gives up at the first that lies
// elsewhere. For a square cut as (0,0) (10,0) (10,10) and (0,0) (10,10) (0,10), the first triangle
// sees corners 0, 1 and 3 and misses 2, the second sees 0, 3 and 2 and misses 1; 2 ^ 1 is 3, so
// the two cover the square.
std::optional<Upright> AsUpright(const std::vector<RenderVertex>& v) {
    if (v.size() != 6) return std::nullopt;
    const auto [lo, hi] = Bounds(v, &RenderVertex::position);
    // Written as a negated test so that NaN bounds are refused along with empty ones. Past it lo
    // and hi differ on both axes, so no vertex counts as left and right at once.
    if (!(hi.x > lo.x && hi.y > lo.y)) return std::nullopt;
    // Corners by index: bit 0 set on the right, bit 1 set at the top.
    std::optional<Vec2> uv[4];
    int missing[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        int seen = 0;
        for (int i = 0; i < 3; ++i) {
            const RenderVertex& p = v[static_cast<size_t>(t) * 3 + static_cast<size_t>(i)];
            bool left = p.position.x == lo.x, right = p.position.x == hi.x;
            bool bottom = p.position.y == lo.y, top = p.position.y == hi.y;
            if (!(left || right) || !(bottom || top)) return std::nullopt;
            int corner = (right ? 1 : 0) | (top ? 2 : 0);
            // A corner both triangles use must carry the same uv in each, or a single rectangle
            // copy could not show what the triangles do.
            if (uv[corner] && !(*uv[corner] == p.uv)) return std::nullopt;
            uv[corner] = p.uv;
            seen |= 1 << corner;
        }
        // Three vertices on fewer than three corners make a triangle without area, which leaves
        // part of the rectangle uncovered.
        if (std::popcount(static_cast<unsigned>(seen)) != 3) return std::nullopt;
        missing[t] = std::countr_zero(static_cast<unsigned>(~seen & 15));
    }
    // The two triangles cover the rectangle only when they leave out opposite corners.
    if ((missing[0] ^ missing[1]) != 3) return std::nullopt;
    for (auto& c : uv) {
        if (!c) return std::nullopt;
    }
    // Index 2 is top without right, 3 is both, 0 is neither and 1 is right alone.
    Vec2 tl = *uv[2], tr = *uv[3], bl = *uv[0], br = *uv[1];
    // Linear across the rectangle: u changes only with x, v only with y.
    if (tl.x != bl.x || tr.x != br.x || tl.y != tr.y || bl.y != br.y) return std::nullopt;
    return Upright{{lo, hi}, tl, br};
}

// The sprite's whole size on screen.
Vec2 ShownSize(const RenderQuad& quad) {
    if (quad.pixelSize.x > 0 && quad.pixelSize.y > 0) return quad.pixelSize;
    // No size given: the bounds of the triangles will do.
    return Bounds(quad.vertices, &RenderVertex::position).Size();
}

// Art waiting off screen (a loading cover above it, a panel slid away) needs no texture until it
// comes in.
bool InView(const RenderQuad& quad, const ScreenMap& area) {
    // Tests bounding boxes in game pixels with strict comparisons: a quad that merely touches the
    // edge is out, while a turned one counts as in when only its box overlaps the view.
    Rect view{{0, 0}, {static_cast<float>(area.width), static_cast<float>(area.height)}};
    if (quad.clip) view = Intersection(view, *quad.clip);
    const auto [lo, hi] = Bounds(quad.vertices, &RenderVertex::position);
    return hi.x > view.min.x && lo.x < view.max.x && hi.y > view.min.y && lo.y < view.max.y;
}

}  // namespace

// Leaves out the same quads that ResolveQuad drops at its start, namely those without a triangle,
// without alpha or out of view, so no art is made for something that will not be drawn. The
// entries are pointers into the list, which must stay unchanged while they are in use.
void ArtWanted(const RenderList& list, const ScreenMap& area,
               std::vector<SpriteCache::Wanted>& wanted) {
    wanted.clear();
    for (const auto& item : list.items) {
        const auto* q = std::get_if<RenderQuad>(&item);
        if (q && !q->sprite.empty() && q->color.a > 0 && q->vertices.size() >= 3 &&
            InView(*q, area))
            wanted.push_back({&q->sprite, ShownSize(*q), &q->objectPath});
    }
}

SdlDrawer::SdlDrawer(SdlOutput& output, std::unique_ptr<TextRenderer> text, bool leaveOutHidden)
    : output_(output),
      renderer_(output.renderer),
      text_(std::move(text)),
      sprites_(std::make_unique<SpriteCache>(output.renderer)),
      leaveOutHidden_(leaveOutHidden) {
    SDL_RendererInfo info;
    // If the query fails, exactClip_ stays false and every changed frame is drawn whole, which
    // costs time but does not depend on how the renderer clips.
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // OpenGL clips by its scissor test, which leaves the pixels inside alone; SDL's own
        // software renderer moves a scaled picture's source to the clip and so samples it
        // differently.
        std::string name = info.name ? info.name : "";
        exactClip_ = name == "opengl" || name == "opengles2";
    }
}

// The renderer belongs to the output and must still exist here, since the frame texture is
// destroyed through it.
SdlDrawer::~SdlDrawer() {
    text_.reset();
    sprites_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
}

void SdlDrawer::Adopt(SpriteCache::Early& early) {
    sprites_->Adopt(early);
}

void SdlDrawer::Draw(const RenderList& list) {
    ++frameCount_;
    ArtWanted(list, output_.area, wanted_);
    // The plan is handed over only when its number changes, so whoever edits the upcoming art must
    // also change the version. The count starts at 0, so a list that stays at version 0 is never
    // planned.
    if (list.upcomingVersion != upcomingVersion_) {
        upcomingVersion_ = list.upcomingVersion;
        std::vector<SpriteCache::Wanted> upcoming;
        upcoming.reserve(list.upcoming.size());
        for (const auto& u : list.upcoming)
            upcoming.push_back({&u.sprite, u.pixelSize, &u.objectPath});
        sprites_->Plan(upcoming);
    }
    // While its art is not ready a new frame may be held back, with the old one left on screen.
    // That needs an old frame to leave there and ends after kMostFramesHeld: with 15, the
    // sixteenth call in a row goes to Prepare and is drawn.
    if (holdForArt_ && !last_.ops.empty() && heldFor_ < kMostFramesHeld) {
        if (!sprites_->PrepareAhead(wanted_, frameCount_)) {
            ++heldFor_;
            ++framesHeld_;
            // Starting at the end of the ops adds nothing over the texture, which already holds
            // the whole of last_.
            if (showAgain_ && held_ == Held::Picture) Show(last_, last_.ops.size());
            showAgain_ = false;
            return;
        }
    } else {
        sprites_->Prepare(wanted_, frameCount_);
    }
    heldFor_ = 0;
    Resolve(list, next_);
    // Taken from next_ once Resolve has set its area; the shares below and the statistics are
    // measured against it.
    areaPixels_ = int64_t{next_.area.w} * next_.area.h;
    const size_t end = next_.ops.size();
    pixelsWhole_ += Pixels(next_, 0, end);

    Damage damage = FindDamage(last_, next_);
    const std::vector<SDL_Rect> all{next_.area};
    const double area = static_cast<double>(areaPixels_);
    // On an area of 1000 x 2000, damage of more than 1,000,000 pixels is large; exactly half is
    // not.
    bool large = damage.whole || static_cast<double>(damage.Pixels(next_)) > kLargeShare * area;
    // Layers held under a change that leaves them alone.
    bool layersStill = held_ == Held::Layers && heldLayers_ <= damage.same;
    // Neither drawn nor presented, so the window keeps showing the last frame. The swap below
    // still happens, which is harmless as both frames hold the same picture.
    if (damage.Empty() && !showAgain_) {
        ++framesUnchanged_;
    } else if (!exactClip_ || !DrawThroughFrame(damage, large, layersStill)) {
        pixelsDrawn_ += Render(next_, all, 0, end, nullptr, true);
        SDL_RenderPresent(renderer_);
        // The texture was bypassed and now lags behind the frame that is about to become last_, so
        // later damage could not be applied to it.
        held_ = Held::Nothing;
    }
    if (!damage.Empty() || showAgain_) ++framesDrawn_;
    showAgain_ = false;
    // What was just shown becomes the base for the next comparison and for screenshots. Swapping
    // rather than copying lets next_ reuse the older frame's storage.
    std::swap(last_, next_);
    if (frameCount_ % kSweepEvery == 0) {
        sprites_->Sweep(frameCount_);
        text_->Sweep(frameCount_);
    }
}

// The branches are tried in order of cost: show the texture as it is, patch it for small damage,
// draw moving ops over held layers, collect such layers, and last draw everything into it for a
// screenshot. Each branch that draws into the texture sets held_ and then calls Show, which
// presents. On false nothing has been presented and the caller must do it.
bool SdlDrawer::DrawThroughFrame(const Damage& damage, bool large, bool layersStill) {
    const size_t end = next_.ops.size();
    const std::vector<SDL_Rect> all{next_.area};
    const double area = static_cast<double>(areaPixels_);
    // Draw comes here without damage only when the window has to be shown again, so copying what
    // is held is enough.
    if (damage.Empty() && held_ != Held::Nothing) {
        Show(next_, held_ == Held::Layers ? heldLayers_ : end);
    } else if (!large && EnsureFrame()) {
        // The picture in the frame texture, the damage drawn again.
        if (held_ == Held::Picture) {
            // Needs no clearing: inside each damaged rectangle the ops are replayed from the
            // opaque background up, which covers the old pixels.
            pixelsDrawn_ += Render(next_, damage.rects, 0, end, frame_, false);
        } else if (layersStill) {
            // The texture already has the ops before heldLayers_, so only those above them are
            // added, and the layers become a whole picture.
            pixelsDrawn_ += Render(next_, all, heldLayers_, end, frame_, false);
        } else {
            pixelsDrawn_ += Render(next_, all, 0, end, frame_, true);
        }
        held_ = Held::Picture;
        Show(next_, end);
    } else if (!readBack_ && layersStill) {
        // The texture stays untouched and the changing ops go straight to the window over it. This
        // is barred once readBack_ is set, because the texture must then hold everything shown.
        Show(next_, heldLayers_);
    } else if (!readBack_ && damage.same > 0 &&
               static_cast<double>(Pixels(next_, 0, damage.same)) >= kLayersWorthKeeping * area &&
               EnsureFrame()) {
        // What lies under the change is kept for the frames of the change that follow. The
        // frame texture holds the last frame's layers and more above them: where the more lay,
        // the layers alone are drawn again.
        size_t heldEnd = held_ == Held::Picture  ? last_.ops.size()
                         : held_ == Held::Layers ? heldLayers_
                                                 : 0;
        // Say the texture holds a picture of 50 ops and 40 are unchanged: the bounds of ops 40 to
        // 49 of last_ are where something has to be taken off the layers. With only 30 layers
        // held, heldEnd is below 40, some layers are missing from the texture, and all are drawn
        // afresh.
        Damage above = BoundsOf(last_, damage.same, heldEnd);
        if (heldEnd >= damage.same &&
            static_cast<double>(above.Pixels(next_)) <= kLargeShare * area) {
            pixelsDrawn_ += Render(next_, above.rects, 0, damage.same, frame_, false);
        } else {
            pixelsDrawn_ += Render(next_, all, 0, damage.same, frame_, true);
        }
        held_ = Held::Layers;
        heldLayers_ = damage.same;
        Show(next_, heldLayers_);
    } else if (readBack_ && EnsureFrame()) {
        pixelsDrawn_ += Render(next_, all, 0, end, frame_, true);
        held_ = Held::Picture;
        Show(next_, end);
    } else {
        return false;
    }
    return true;
}

// The frame texture must exist and match the window's size. Its blend mode is none, so the copy
// replaces every pixel and the window needs no clearing first.
void SdlDrawer::Show(const DrawFrame& frame, size_t from) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    if (from < frame.ops.size())
        pixelsDrawn_ += Render(frame, {frame.area}, from, frame.ops.size(), nullptr, false);
    SDL_RenderPresent(renderer_);
}

// Ops that overlap are each counted in full, so the sum can exceed the area; it measures drawing
// work, not coverage.
int64_t SdlDrawer::Pixels(const DrawFrame& frame, size_t from, size_t to) const {
    int64_t pixels = 0;
    for (size_t i = from; i < to; ++i) pixels += OverlapPixels(frame.ops[i].bounds, frame.area);
    return pixels;
}

// The order of the ops is the order of painting, with the background first. It is opaque and
// covers the whole area, which is what lets Render redraw a rectangle without clearing it.
void SdlDrawer::Resolve(const RenderList& list, DrawFrame& frame) {
    const ScreenMap& area = output_.area;
    SDL_Rect whole{0, 0, area.width, area.height};
    frame.Begin(output_.width, output_.height, whole);
    // The background is the white texture tinted, drawn the way art is: llvmpipe makes its
    // drawing code for each kind of drawing the first time it meets one (about 2.5 ms in that
    // frame), and the first frame, mostly art on the background, then needs only one kind.
    const Color& bg = list.background;
    SDL_FRect all{static_cast<float>(whole.x), static_cast<float>(whole.y),
                  static_cast<float>(whole.w), static_cast<float>(whole.h)};
    frame.AddCopy(sprites_->White(), Opacity::Whole,
                  {ColorByte(bg.r), ColorByte(bg.g), ColorByte(bg.b), 255}, {0, 0, 1, 1}, all,
                  SDL_FLIP_NONE, whole);
    for (const auto& item : list.items) {
        if (const auto* q = std::get_if<RenderQuad>(&item)) {
            ResolveQuad(*q, frame);
        } else {
            // Whatever is not a quad is taken as text; an item of another kind would make std::get
            // throw.
            ResolveText(std::get<RenderText>(item), frame);
        }
    }
}

// An empty result means that nothing can show, while no wanted clip gives the whole area. Edges
// are rounded rather than sizes, so clips that meet stay joined: an edge at 20.4 becomes 20 both
// for the clip ending there and for the one starting there.
std::optional<SDL_Rect> SdlDrawer::ClipOf(const std::optional<Rect>& wanted) const {
    const ScreenMap& area = output_.area;
    SDL_Rect r{0, 0, area.width, area.height};
    if (wanted) {
        Vec2 tl = area.ToOutput({wanted->min.x, wanted->max.y});
        Vec2 br = area.ToOutput({wanted->max.x, wanted->min.y});
        int x0 = static_cast<int>(std::lround(tl.x)), y0 = static_cast<int>(std::lround(tl.y));
        int x1 = static_cast<int>(std::lround(br.x)), y1 = static_cast<int>(std::lround(br.y));
        SDL_Rect c{x0, y0, x1 - x0, y1 - y0};
        SDL_Rect both;
        if (c.w <= 0 || c.h <= 0 || !SDL_IntersectRect(&r, &c, &both)) return std::nullopt;
        r = both;
    }
    return r;
}

void SdlDrawer::ResolveQuad(const RenderQuad& quad, DrawFrame& frame) {
    const ScreenMap& area = output_.area;
    // Vertices left over after the last full triangle are dropped: 7 give 6.
    size_t count = quad.vertices.size() / 3 * 3;
    if (count == 0 || quad.color.a <= 0 || !InView(quad, area)) return;
    auto clip = ClipOf(quad.clip);
    if (!clip) return;
    SpriteCache::Shown texture{sprites_->White(), Opacity::Whole};
    if (!quad.sprite.empty())
        texture = sprites_->Get(quad.sprite, ShownSize(quad), quad.objectPath);
    SDL_Color c{ColorByte(quad.color.r), ColorByte(quad.color.g), ColorByte(quad.color.b),
                ColorByte(quad.color.a)};
    if (c.a == 0) return;
    if (auto up = AsUpright(quad.vertices)) {
        Vec2 tl = area.ToOutput({up->screen.min.x, up->screen.max.y});
        // Sizes pass over unchanged, since ToOutput moves and flips points but a game pixel is as
        // large as an output pixel.
        SDL_FRect dst{tl.x, tl.y, up->screen.Size().x, up->screen.Size().y};
        if (quad.sprite.empty()) {
            frame.AddFill(c, dst, *clip);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(texture.texture, nullptr, nullptr, &tw, &th);
        Vec2 a = up->uvTopLeft, b = up->uvBottomRight;
        // Uv running backwards means a mirrored picture. SDL wants a source rectangle of positive
        // size, so the smaller and larger values make the rectangle and the direction goes into
        // the flip: u from 1 to 0 on a texture 64 wide gives columns 0 to 64, flipped.
        int flip = (a.x > b.x ? SDL_FLIP_HORIZONTAL : 0) | (a.y > b.y ? SDL_FLIP_VERTICAL : 0);
        float u0 = std::min(a.x, b.x), u1 = std::max(a.x, b.x);
        float v0 = std::min(a.y, b.y), v1 = std::max(a.y, b.y);
        int x0 = static_cast<int>(std::lround(u0 * static_cast<float>(tw)));
        int y0 = static_cast<int>(std::lround(v0 * static_cast<float>(th)));
        SDL_Rect src{x0, y0, static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - x0,
                     static_cast<int>(std::lround(v1 * static_cast<float>(th))) - y0};
        // Both edges of a very thin slice can round to the same texel: u from 0.5 to 0.505 of 64
        // gives 32 and 32. If the texture could not be queried, tw and th are still 0 and the quad
        // ends here too.
        if (src.w <= 0 || src.h <= 0) return;
        frame.AddCopy(texture.texture, texture.opacity, c, src, dst, flip, *clip);
        return;
    }
    // Triangles take their tint from the vertices alone.
    vertices_.clear();
    for (size_t i = 0; i < count; ++i) {
        const RenderVertex& v = quad.vertices[i];
        Vec2 p = area.ToOutput(v.position);
        vertices_.push_back({{p.x, p.y}, c, {v.uv.x, v.uv.y}});
    }
    frame.AddTriangles(texture.texture, vertices_.data(), count, *clip);
}

void SdlDrawer::ResolveText(const RenderText& t, DrawFrame& frame) {
    if (t.color.a <= 0) return;
    auto clip = ClipOf(t.clip);
    if (!clip) return;
    Vec2 topLeft = output_.area.ToOutput({t.box.min.x, t.box.max.y});
    // Scratch storage, emptied for each text and kept between calls to save allocations.
    pieces_.clear();
    // Run sizes arrive in pixels, like the font size.
    text_->Place(t, topLeft, 1.0f, frameCount_, pieces_);
    for (const auto& p : pieces_) {
        // The source has the size of the destination and both sit on whole pixels, so text is
        // copied one to one without resampling.
        SDL_FRect dst{static_cast<float>(p.dst.x), static_cast<float>(p.dst.y),
                      static_cast<float>(p.dst.w), static_cast<float>(p.dst.h)};
        frame.AddCopy(p.texture, Opacity::None, p.color, {0, 0, p.dst.w, p.dst.h}, dst,
                      SDL_FLIP_NONE, *clip);
    }
}

// Goes through the ops once per rectangle, with each op's clip narrowed to that rectangle. With
// `clear` false the target's old pixels stay wherever nothing is drawn over them. The target
// remains set on return, so whoever presents or reads next must choose its own.
int64_t SdlDrawer::Render(const DrawFrame& frame, const std::vector<SDL_Rect>& rects, size_t from,
                          size_t to, SDL_Texture* target, bool clear) {
    SDL_SetRenderTarget(renderer_, target);
    if (clear) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // A size that no real intersection has, so the first SetClip always reaches SDL; clip_ may be
    // out of date by now, as the clip is also changed without it.
    clip_ = {0, 0, -1, -1};
    int64_t pixels = 0;
    for (const SDL_Rect& rect : rects) {
        // Only ops before `to` may hide others, because a later one is not drawn into this target
        // and would leave a hole. A limit of 0 lets none hide anything.
        FindHidden(frame, rect, leaveOutHidden_ ? to : 0, hidden_);
        for (size_t i = from; i < to; ++i) {
            if (hidden_[i]) continue;
            const DrawOp& op = frame.ops[i];
            SDL_Rect clip;
            if (!SDL_IntersectRect(&op.clip, &rect, &clip)) continue;
            SetClip(clip);
            Issue(frame, op);
            pixels += OverlapPixels(op.bounds, rect);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    return pixels;
}

void SdlDrawer::SetClip(const SDL_Rect& clip) {
    if (SDL_RectEquals(&clip, &clip_)) return;
    clip_ = clip;
    SDL_RenderSetClipRect(renderer_, &clip_);
}

// Blend mode, tint and alpha belong to the texture, and several ops may share one, so they are set
// for each op rather than trusted from the last.
void SdlDrawer::Issue(const DrawFrame& frame, const DrawOp& op) {
    const SDL_Color& c = op.color;
    SDL_BlendMode blend = op.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    switch (op.kind) {
        case DrawOp::Kind::Copy:
            SDL_SetTextureBlendMode(op.texture, blend);
            SDL_SetTextureColorMod(op.texture, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(op.texture, c.a);
            if (op.flip == SDL_FLIP_NONE) {
                SDL_RenderCopyF(renderer_, op.texture, &op.src, &op.dst);
            } else {
                SDL_RenderCopyExF(renderer_, op.texture, &op.src, &op.dst, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(op.flip));
            }
            break;
        case DrawOp::Kind::Fill:
            SDL_SetRenderDrawBlendMode(renderer_, blend);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &op.dst);
            break;
        case DrawOp::Kind::Triangles:
            SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(op.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(op.texture, 255);
            // Without an index list SDL takes the vertices three by three in order, starting at
            // the op's first one in the frame's shared array.
            SDL_RenderGeometry(renderer_, op.texture, &frame.vertices[op.first],
                               static_cast<int>(op.count), nullptr, 0);
            break;
    }
}

bool SdlDrawer::EnsureFrame() {
    output_.Refresh();
    int w = output_.width, h = output_.height;
    if (frame_ && frameWidth_ == w && frameHeight_ == h) return true;
    if (frame_) SDL_DestroyTexture(frame_);
    // A new texture has no defined content, so the claim is dropped before creating it and stays
    // dropped if that fails; the next call then tries again.
    held_ = Held::Nothing;
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               std::max(w, 1), std::max(h, 1));
    if (!frame_) return false;
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    frameWidth_ = w;
    frameHeight_ = h;
    return true;
}

bool SdlDrawer::SaveScreenshot(const std::string& pngPath, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // Until a screenshot is wanted the frame texture may hold only some of the picture: the one
    // shown last is drawn again there, and from then on every frame is drawn there first.
    readBack_ = true;
    // Draws the last frame into the texture without presenting it, so the window does not change.
    if (held_ != Held::Picture && !last_.ops.empty() && EnsureFrame()) {
        Render(last_, {last_.area}, 0, last_.ops.size(), frame_, true);
        SDL_SetRenderTarget(renderer_, nullptr);
        held_ = Held::Picture;
    }
    int w = frame_ ? frameWidth_ : output_.width, h = frame_ ? frameHeight_ : output_.height;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) return fail(std::string("Cannot make a screenshot: ") + SDL_GetError());
    // With no texture, the pixels are read from the current target instead.
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    int read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch);
    if (frame_) SDL_SetRenderTarget(renderer_, nullptr);
    // The message is copied at once, because later SDL calls may replace it; it also serves as the
    // failure flag once the surface is freed.
    std::string why = read != 0 ? SDL_GetError() : "";
    if (read == 0 && IMG_SavePNG(shot, pngPath.c_str()) != 0) why = IMG_GetError();
    SDL_FreeSurface(shot);
    if (!why.empty()) return fail("Cannot save a screenshot to " + pngPath + ": " + why);
    return true;
}

SdlCacheStats SdlDrawer::CacheStats() const {
    SdlCacheStats stats;
    stats.spritesRasterised = sprites_->Rasterised();
    stats.spriteTextures = sprites_->Live();
    stats.spriteRasterSeconds = sprites_->RasterSeconds();
    stats.spriteTextureBytes = sprites_->TextureBytes();
    stats.spritePacks = sprites_->Packs();
    stats.spritePackedBytes = sprites_->PackedBytes();
    stats.textsRasterised = text_->Rasterised();
    stats.textLayouts = text_->Live();
    stats.framesDrawn = framesDrawn_;
    stats.framesUnchanged = framesUnchanged_;
    stats.framesHeld = framesHeld_;
    // Held frames count in neither the frames nor the pixels. Ten frames on an area of 1000 pixels
    // with 5000 drawn give an overdraw of 0.5; if drawing all of them whole came to 20000,
    // wholeOverdraw is 2.
    double frames = static_cast<double>(framesDrawn_ + framesUnchanged_);
    if (frames > 0 && areaPixels_ > 0) {
        double perFrame = frames * static_cast<double>(areaPixels_);
        stats.overdraw = static_cast<double>(pixelsDrawn_) / perFrame;
        stats.wholeOverdraw = static_cast<double>(pixelsWhole_) / perFrame;
    }
    return stats;
}

}  // namespace owie

#include "platform/backend/sdl/SdlDrawer.h"

#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/backend/sdl/ColorByte.h"

namespace owie {
namespace {

constexpr uint64_t kSweepEvery = 60;

// A quad the builder made from two triangles over an axis-aligned rectangle, with uv running
// linearly across it: such quads take the renderer's rectangle copy, which in software is many
// times faster than its triangle filler.
struct Upright {
    Rect screen;  // game pixels
    Vec2 uvTopLeft, uvBottomRight;
};

std::optional<Upright> AsUpright(const std::vector<RenderVertex>& v) {
    if (v.size() != 6) return std::nullopt;
    const auto [lo, hi] = Bounds(v, &RenderVertex::position);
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
            if (uv[corner] && !(*uv[corner] == p.uv)) return std::nullopt;
            uv[corner] = p.uv;
            seen |= 1 << corner;
        }
        if (std::popcount(static_cast<unsigned>(seen)) != 3) return std::nullopt;
        missing[t] = std::countr_zero(static_cast<unsigned>(~seen & 15));
    }
    // The two triangles cover the rectangle only when they leave out opposite corners.
    if ((missing[0] ^ missing[1]) != 3) return std::nullopt;
    for (auto& c : uv) {
        if (!c) return std::nullopt;
    }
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
    Rect view{{0, 0}, {static_cast<float>(area.width), static_cast<float>(area.height)}};
    if (quad.clip) view = Intersection(view, *quad.clip);
    const auto [lo, hi] = Bounds(quad.vertices, &RenderVertex::position);
    return hi.x > view.min.x && lo.x < view.max.x && hi.y > view.min.y && lo.y < view.max.y;
}

}  // namespace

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

SdlDrawer::SdlDrawer(SdlOutput& output, std::unique_ptr<TextRenderer> text)
    : output_(output),
      renderer_(output.renderer),
      text_(std::move(text)),
      sprites_(std::make_unique<SpriteCache>(output.renderer)) {}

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
    if (list.upcomingVersion != upcomingVersion_) {
        upcomingVersion_ = list.upcomingVersion;
        std::vector<SpriteCache::Wanted> upcoming;
        upcoming.reserve(list.upcoming.size());
        for (const auto& u : list.upcoming)
            upcoming.push_back({&u.sprite, u.pixelSize, &u.objectPath});
        sprites_->Plan(upcoming);
    }
    sprites_->Prepare(wanted_, frameCount_);
    bool toFrame = readBack_ && EnsureFrame();
    Render(list, toFrame);
    if (toFrame) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
    if (!readBack_) {
        last_.background = list.background;
        last_.items = list.items;
        drawn_ = true;
    }
    if (frameCount_ % kSweepEvery == 0) {
        sprites_->Sweep(frameCount_);
        text_->Sweep(frameCount_);
    }
}

void SdlDrawer::Render(const RenderList& list, bool toFrame) {
    const ScreenMap& area = output_.area;
    SDL_SetRenderTarget(renderer_, toFrame ? frame_ : nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const Color& bg = list.background;
    SDL_Rect whole{0, 0, area.width, area.height};
    // The background is the white texture tinted, drawn the way art is: llvmpipe makes its
    // drawing code for each kind of drawing the first time it meets one (about 2.5 ms in that
    // frame), and the first frame, mostly art on the background, then needs only one kind.
    SDL_Texture* white = sprites_->White();
    SDL_SetTextureColorMod(white, ColorByte(bg.r), ColorByte(bg.g), ColorByte(bg.b));
    SDL_SetTextureAlphaMod(white, 255);
    SDL_RenderCopy(renderer_, white, nullptr, &whole);
    clip_ = whole;
    SDL_RenderSetClipRect(renderer_, &clip_);
    for (const auto& item : list.items) {
        if (const auto* q = std::get_if<RenderQuad>(&item)) {
            DrawQuad(*q);
        } else {
            DrawText(std::get<RenderText>(item));
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

bool SdlDrawer::EnsureFrame() {
    output_.Refresh();
    int w = output_.width, h = output_.height;
    if (frame_ && frameWidth_ == w && frameHeight_ == h) return true;
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               std::max(w, 1), std::max(h, 1));
    if (!frame_) return false;
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    frameWidth_ = w;
    frameHeight_ = h;
    return true;
}

bool SdlDrawer::SetClip(const std::optional<Rect>& wanted) {
    const ScreenMap& area = output_.area;
    SDL_Rect r{0, 0, area.width, area.height};
    if (wanted) {
        Vec2 tl = area.ToOutput({wanted->min.x, wanted->max.y});
        Vec2 br = area.ToOutput({wanted->max.x, wanted->min.y});
        int x0 = static_cast<int>(std::lround(tl.x)), y0 = static_cast<int>(std::lround(tl.y));
        int x1 = static_cast<int>(std::lround(br.x)), y1 = static_cast<int>(std::lround(br.y));
        SDL_Rect c{x0, y0, x1 - x0, y1 - y0};
        SDL_Rect both;
        if (c.w <= 0 || c.h <= 0 || !SDL_IntersectRect(&r, &c, &both)) return false;
        r = both;
    }
    if (!SDL_RectEquals(&r, &clip_)) {
        clip_ = r;
        SDL_RenderSetClipRect(renderer_, &clip_);
    }
    return true;
}

void SdlDrawer::DrawQuad(const RenderQuad& quad) {
    const ScreenMap& area = output_.area;
    size_t count = quad.vertices.size() / 3 * 3;
    if (count == 0 || quad.color.a <= 0 || !InView(quad, area)) return;
    if (!SetClip(quad.clip)) return;
    SDL_Texture* texture = sprites_->White();
    if (!quad.sprite.empty())
        texture = sprites_->Get(quad.sprite, ShownSize(quad), quad.objectPath);
    SDL_Color c{ColorByte(quad.color.r), ColorByte(quad.color.g), ColorByte(quad.color.b),
                ColorByte(quad.color.a)};
    if (auto up = AsUpright(quad.vertices)) {
        Vec2 tl = area.ToOutput({up->screen.min.x, up->screen.max.y});
        SDL_FRect dst{tl.x, tl.y, up->screen.Size().x, up->screen.Size().y};
        if (quad.sprite.empty()) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        Vec2 a = up->uvTopLeft, b = up->uvBottomRight;
        int flip = (a.x > b.x ? SDL_FLIP_HORIZONTAL : 0) | (a.y > b.y ? SDL_FLIP_VERTICAL : 0);
        float u0 = std::min(a.x, b.x), u1 = std::max(a.x, b.x);
        float v0 = std::min(a.y, b.y), v1 = std::max(a.y, b.y);
        int x0 = static_cast<int>(std::lround(u0 * static_cast<float>(tw)));
        int y0 = static_cast<int>(std::lround(v0 * static_cast<float>(th)));
        SDL_Rect src{x0, y0, static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - x0,
                     static_cast<int>(std::lround(v1 * static_cast<float>(th))) - y0};
        if (src.w <= 0 || src.h <= 0) return;
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        if (flip == 0) {
            SDL_RenderCopyF(renderer_, texture, &src, &dst);
        } else {
            SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    // Triangles take their tint from the vertices alone.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    vertices_.clear();
    for (size_t i = 0; i < count; ++i) {
        const RenderVertex& v = quad.vertices[i];
        Vec2 p = area.ToOutput(v.position);
        vertices_.push_back({{p.x, p.y}, c, {v.uv.x, v.uv.y}});
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(count), nullptr, 0);
}

void SdlDrawer::DrawText(const RenderText& t) {
    if (t.color.a <= 0 || !SetClip(t.clip)) return;
    Vec2 topLeft = output_.area.ToOutput({t.box.min.x, t.box.max.y});
    // Run sizes arrive in pixels, like the font size.
    text_->Draw(t, topLeft, 1.0f, frameCount_);
}

bool SdlDrawer::SaveScreenshot(const std::string& pngPath, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // Frames go straight to the window until a screenshot is wanted: the one shown last is
    // drawn again where it can be read, and from then on every frame is drawn there first.
    if (!readBack_) {
        readBack_ = true;
        if (drawn_ && EnsureFrame()) {
            Render(last_, true);
            SDL_SetRenderTarget(renderer_, nullptr);
        }
        last_ = {};
    }
    int w = frame_ ? frameWidth_ : output_.width, h = frame_ ? frameHeight_ : output_.height;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) return fail(std::string("Cannot make a screenshot: ") + SDL_GetError());
    if (frame_) SDL_SetRenderTarget(renderer_, frame_);
    int read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch);
    if (frame_) SDL_SetRenderTarget(renderer_, nullptr);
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
    return stats;
}

}  // namespace owie

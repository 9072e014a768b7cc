#include "platform/backend/sdl/SpriteCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/backend/render/ArtSize.h"
#include "platform/core/Log.h"
#include "platform/ui/Sprite.h"

namespace owie {
namespace {

SDL_Texture* TextureFromPixels(SDL_Renderer* renderer, int width, int height,
                               const uint32_t* pixels, SDL_ScaleMode scale) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       width, height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels, width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, scale);
    return t;
}

std::string ArtPath(const std::string& name) {
    const std::string& dir = Sprite::Directory();
    return dir.empty() ? name + ".svg" : dir + "/" + name + ".svg";
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {
    uint32_t white = 0xffffffffu;
    white_ = TextureFromPixels(renderer, 1, 1, &white, SDL_ScaleModeNearest);
    // 4 x 4 cells, loud enough that nobody mistakes it for real art.
    uint32_t checker[8 * 8];
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            checker[y * 8 + x] = ((x / 2 + y / 2) % 2 == 0) ? 0xffff00ffu : 0xffffffffu;
        }
    }
    checker_ = TextureFromPixels(renderer, 8, 8, checker, SDL_ScaleModeNearest);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0) {
        maxSide_ = std::min({kMaxSide, info.max_texture_width, info.max_texture_height});
    }
}

SpriteCache::~SpriteCache() {
    for (auto& [name, art] : art_) {
        for (auto& s : art.sizes) SDL_DestroyTexture(s.texture);
    }
    if (white_) SDL_DestroyTexture(white_);
    if (checker_) SDL_DestroyTexture(checker_);
}

int SpriteCache::Quantise(float pixels) {
    return QuantiseArtPixels(pixels, kMaxSide);
}

int SpriteCache::Live() const {
    int n = 0;
    for (const auto& [name, art] : art_) n += static_cast<int>(art.sizes.size());
    return n;
}

SDL_Texture* SpriteCache::Get(const std::string& name, Vec2 pixelSize,
                              const std::string& objectPath, uint64_t frame) {
    Art& art = art_[name];
    if (!art.loaded && !Load(name, art, objectPath)) return checker_;
    if (art.failed) return checker_;
    int w = Quantise(pixelSize.x), h = Quantise(pixelSize.y);
    if (w > maxSide_ || h > maxSide_) {
        float k = static_cast<float>(maxSide_) / static_cast<float>(std::max(w, h));
        w = std::min(maxSide_, Quantise(static_cast<float>(w) * k));
        h = std::min(maxSide_, Quantise(static_cast<float>(h) * k));
    }
    for (auto& s : art.sizes) {
        if (s.width == w && s.height == h) {
            s.lastUsed = frame;
            return s.texture;
        }
    }
    SDL_Texture* t = Rasterise(name, art, w, h, objectPath);
    if (!t) return checker_;
    art.sizes.push_back({w, h, t, frame});
    return t;
}

bool SpriteCache::Load(const std::string& name, Art& art, const std::string& objectPath) {
    art.loaded = true;
    std::string path = ArtPath(name);
    std::ifstream in(path, std::ios::binary);
    if (name.empty() || name.find('/') != std::string::npos || !in) {
        art.failed = true;
        Log::Warning("Art '" + name + "' is missing (" + path + "), shown by " + objectPath +
                     ": drawing a checker instead");
        return false;
    }
    art.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // SDL_image leaks a little on input it cannot parse; what is plainly no SVG never gets there.
    if (art.bytes.find("<svg") == std::string::npos) {
        art.failed = true;
        art.bytes.clear();
        Log::Warning("Art '" + name + "' is not an SVG file (" + path + "), shown by " +
                     objectPath + ": drawing a checker instead");
        return false;
    }
    return true;
}

SDL_Texture* SpriteCache::Rasterise(const std::string& name, Art& art, int width, int height,
                                    const std::string& objectPath) {
    SDL_RWops* rw = SDL_RWFromConstMem(art.bytes.data(), static_cast<int>(art.bytes.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
    SDL_Texture* t = nullptr;
    if (surface && surface->w > 0 && surface->h > 0) {
        t = SDL_CreateTextureFromSurface(renderer_, surface);
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
    }
    std::string why = t ? "" : (surface ? SDL_GetError() : IMG_GetError());
    if (surface) SDL_FreeSurface(surface);
    if (t) {
        ++rasterised_;
        return t;
    }
    // Decoding is deterministic, so one failure means every size fails: stop trying.
    art.failed = true;
    art.bytes.clear();
    Log::Warning("Art '" + name + "' cannot be decoded (" + ArtPath(name) + ": " + why +
                 "), shown by " + objectPath + ": drawing a checker instead");
    return nullptr;
}

void SpriteCache::Sweep(uint64_t frame) {
    for (auto& [name, art] : art_) {
        std::erase_if(art.sizes, [&](const Sized& s) {
            if (frame - s.lastUsed <= kKeepFrames) return false;
            SDL_DestroyTexture(s.texture);
            return true;
        });
    }
}

}  // namespace owie

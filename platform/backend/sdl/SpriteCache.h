#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace owie {

// Textures for the game's SVG art, each rasterised once at the size it is shown. Art that is
// missing or does not decode shows as a magenta checker, with one warning per sprite name.
class SpriteCache {
public:
    explicit SpriteCache(SDL_Renderer* renderer);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    SDL_Texture* Get(const std::string& name, Vec2 pixelSize, const std::string& objectPath,
                     uint64_t frame);
    // For plain colour: a white pixel the vertex colours tint.
    SDL_Texture* White() const { return white_; }
    // Drops sizes that have not been shown for a while (animated sizes would pile up).
    void Sweep(uint64_t frame);

    int Rasterised() const { return rasterised_; }
    int Live() const;
    // Sizes step by 4 pixels so a slowly growing sprite is not redrawn every frame.
    static int Quantise(float pixels);

    static constexpr uint64_t kKeepFrames = 120;
    static constexpr int kMaxSide = 4096;

private:
    struct Sized {
        int width, height;
        SDL_Texture* texture;
        uint64_t lastUsed;
    };
    struct Art {
        bool loaded = false, failed = false;
        std::string bytes;
        std::vector<Sized> sizes;
    };
    bool Load(const std::string& name, Art& art, const std::string& objectPath);
    SDL_Texture* Rasterise(const std::string& name, Art& art, int width, int height,
                           const std::string& objectPath);

    SDL_Renderer* renderer_;
    SDL_Texture* white_ = nullptr;
    SDL_Texture* checker_ = nullptr;
    std::unordered_map<std::string, Art> art_;
    int rasterised_ = 0;
    int maxSide_ = kMaxSide;
};

}  // namespace owie
